// GTSParameterReference: an expression reading a parameter; the parameter belongs to the model.
#pragma once

#include "gtscore/GTSExpression.h"

class GTSParameter;

class GTSParameterReference : public GTSExpression {
public:
  explicit GTSParameterReference(GTSParameter& element);
  ~GTSParameterReference() override;

  GTSParameter* GetParameter() const { return m_Element; }

  using GTSExpression::Accept;
  // A new reference to the same element.
  int Copy(GTSExpression*& copy) override;
  int Accept(GTSExpressionVisitor& visitor) override;

  static void Free(void* reference);

private:
  GTSParameter* m_Element;
};
