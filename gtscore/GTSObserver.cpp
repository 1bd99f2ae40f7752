// GTSObserver: observers of a GTS model.
#include "gtscore/GTSObserver.h"

#include "gtscore/GTSExpression.h"

// Ties an observer to one expression at a time: the destructor deletes the expression held, and
// SetExpression deletes the old one before storing the next.
GTSObserver::GTSObserver(UTString const& name, UTVariant::Type const& type,
                         UTString const& typeName, int id, GTSExpression* expression)
    : GTSTypedElement(name, type, typeName, id), m_Expression(expression) {}

GTSObserver::~GTSObserver() { delete m_Expression; }

void GTSObserver::SetExpression(GTSExpression& expression) {
  // Otherwise the expression would be deleted and then stored again.
  if (m_Expression == &expression) return;
  delete m_Expression;
  m_Expression = &expression;
}

void GTSObserver::Free(void* observer) { delete static_cast<GTSObserver*>(observer); }
