// GTSObserver: a named value computed from the state by an expression, which it owns.
// A Symbol-typed observer whose type name is "event" observes events.
#pragma once

#include "gtscore/GTSTypedElement.h"

class GTSExpression;

class GTSObserver : public GTSTypedElement {
public:
  // Takes the expression (may be null while a model is read).
  GTSObserver(UTString const& name, UTVariant::Type const& type, UTString const& typeName, int id,
              GTSExpression* expression);
  ~GTSObserver() override;

  GTSExpression* GetExpression() const { return m_Expression; }
  // Deletes the current expression and takes the new one (which must not be the current one).
  void SetExpression(GTSExpression& expression);

  static void Free(void* observer);

private:
  GTSExpression* m_Expression;
};
