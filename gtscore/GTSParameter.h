// GTSParameter: a named constant of the model defined by an expression, which it owns.
#pragma once

#include "gtscore/GTSTypedElement.h"

class GTSExpression;

class GTSParameter : public GTSTypedElement {
public:
  // Type 0 (none), empty type name. Takes the expression (may be null while a model is read).
  GTSParameter(UTString const& name, GTSExpression* expression);
  GTSParameter(UTString const& name, UTVariant::Type const& type, GTSExpression* expression,
               UTString const& typeName);
  ~GTSParameter() override;

  GTSExpression* GetExpression() const { return m_Expression; }
  // Deletes the current expression and takes the new one (which must not be the current one).
  void SetExpression(GTSExpression& expression);

  static void Free(void* parameter);

private:
  GTSExpression* m_Expression;
};
