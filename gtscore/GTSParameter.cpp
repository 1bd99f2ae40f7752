// GTSParameter: parameters of a GTS model.
#include "gtscore/GTSParameter.h"

#include "gtscore/GTSExpression.h"

// Keeps a parameter's defining expression under sole ownership: it is deleted with the parameter,
// or as soon as another expression takes its place.
GTSParameter::GTSParameter(UTString const& name, GTSExpression* expression)
    : GTSTypedElement(name, static_cast<UTVariant::Type>(0)), m_Expression(expression) {}

GTSParameter::GTSParameter(UTString const& name, UTVariant::Type const& type,
                           GTSExpression* expression, UTString const& typeName)
    : GTSTypedElement(name, type, typeName), m_Expression(expression) {}

GTSParameter::~GTSParameter() { delete m_Expression; }

void GTSParameter::SetExpression(GTSExpression& expression) {
  // Given the current expression again, the delete below would leave the member pointing at freed
  // memory.
  if (m_Expression == &expression) return;
  delete m_Expression;
  m_Expression = &expression;
}

void GTSParameter::Free(void* parameter) { delete static_cast<GTSParameter*>(parameter); }
