// GTSParameterReference: reference expression node.
#include "gtscore/GTSParameterReference.h"

#include "gtscore/GTSExpressionVisitor.h"

// Wraps a borrowed parameter as an expression node: copying makes a second node on the same
// parameter, and destroying a node leaves the parameter alone.
GTSParameterReference::GTSParameterReference(GTSParameter& element) : GTSExpression(0), m_Element(&element) {}

GTSParameterReference::~GTSParameterReference() {}

int GTSParameterReference::Copy(GTSExpression*& copy) {
  copy = new GTSParameterReference(*m_Element);
  return 0;
}

int GTSParameterReference::Accept(GTSExpressionVisitor& visitor) { return visitor.VisitParameterReference(*this); }

void GTSParameterReference::Free(void* reference) { delete static_cast<GTSParameterReference*>(reference); }
