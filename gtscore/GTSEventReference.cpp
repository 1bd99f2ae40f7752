// GTSEventReference: reference expression node.
#include "gtscore/GTSEventReference.h"

#include "gtscore/GTSExpressionVisitor.h"

// Refers to an event without owning it, so the event must outlive the reference and its copies.
// Copy makes a new node that points to the same event.
GTSEventReference::GTSEventReference(GTSEvent& element) : GTSExpression(0), m_Element(&element) {}

GTSEventReference::~GTSEventReference() {}

int GTSEventReference::Copy(GTSExpression*& copy) {
  copy = new GTSEventReference(*m_Element);
  return 0;
}

int GTSEventReference::Accept(GTSExpressionVisitor& visitor) { return visitor.VisitEventReference(*this); }

void GTSEventReference::Free(void* reference) { delete static_cast<GTSEventReference*>(reference); }
