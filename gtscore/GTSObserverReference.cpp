// GTSObserverReference: reference expression node.
#include "gtscore/GTSObserverReference.h"

#include "gtscore/GTSExpressionVisitor.h"

// Makes an observer usable as an expression node: each copy is a new node on the same observer,
// and Accept passes the node to the visitor's VisitObserverReference.
GTSObserverReference::GTSObserverReference(GTSObserver& element) : GTSExpression(0), m_Element(&element) {}

// Deletes nothing, since several references may share one observer.
GTSObserverReference::~GTSObserverReference() {}

int GTSObserverReference::Copy(GTSExpression*& copy) {
  copy = new GTSObserverReference(*m_Element);
  return 0;
}

int GTSObserverReference::Accept(GTSExpressionVisitor& visitor) { return visitor.VisitObserverReference(*this); }

void GTSObserverReference::Free(void* reference) { delete static_cast<GTSObserverReference*>(reference); }
