// GTSExpression: a term of guards, assignments and parameter or observer definitions.
// Every expression can be deep-copied and visited; it is also a distribution.
#pragma once

#include "gtscore/GTSDistribution.h"

class GTSExpressionVisitor;

class GTSExpression : public GTSDistribution {
public:
  // Slot for the type computed by the compiler's type synthesis; nothing else reads it.
  enum Type { TypeNone = 0, TypeBoolean = 2, TypeInteger = 3, TypeReal = 4, TypeSymbol = 5 };

  explicit GTSExpression(int type);
  ~GTSExpression() override;

  int GetType() const { return m_Type; }
  void SetType(int type) { m_Type = type; }

  // Distribution visitors receive a plain expression through VisitExpression.
  int Accept(GTSDistributionVisitor& visitor) override;
  // Deep copy with expression type 0; out is set only on success (0, 3 or 5).
  virtual int Copy(GTSExpression*& copy) = 0;
  virtual int Accept(GTSExpressionVisitor& visitor) = 0;

  // Null-safe free callback.
  static void Free(void* expression);

private:
  int m_Type;
};
