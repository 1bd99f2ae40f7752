// GTSVariableReference: an expression reading a variable (not owned: it belongs to the model's
// tree); also the assigned variable of an assignment.
#pragma once

#include "gtscore/GTSExpression.h"

class GTSVariable;

class GTSVariableReference : public GTSExpression {
public:
  explicit GTSVariableReference(GTSVariable& variable);
  ~GTSVariableReference() override;

  GTSVariable* GetVariable() const { return m_Variable; }
  // Overwrites the referenced variable with the other reference's variable: name, id, value
  // type, type name, attribute-tree pointer and state flag. The two variables then share one
  // attribute tree, so one of them must give it up before either is freed. Returns 0.
  int SetVariable(GTSVariableReference& other);

  using GTSExpression::Accept;
  // A new reference to the same variable.
  int Copy(GTSExpression*& copy) override;
  int Copy(GTSVariableReference*& copy);
  int Accept(GTSExpressionVisitor& visitor) override;

  static void Free(void* reference);

private:
  GTSVariable* m_Variable;
};
