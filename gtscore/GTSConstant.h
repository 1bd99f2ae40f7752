// GTSConstant: an expression holding one value (Boolean, Integer, Real, Symbol, String or nil).
#pragma once

#include "gtscore/GTSExpression.h"
#include "utility/UTVariant.h"

class GTSConstant : public GTSExpression {
public:
  // Keeps a private copy of the value.
  explicit GTSConstant(UTVariant const& value);
  ~GTSConstant() override;

  UTVariant& GetConstant() { return m_Value; }

  using GTSExpression::Accept;
  int Copy(GTSExpression*& copy) override;
  int Accept(GTSExpressionVisitor& visitor) override;

  static void Free(void* constant);

private:
  UTVariant m_Value;
};
