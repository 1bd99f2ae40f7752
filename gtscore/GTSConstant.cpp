// GTSConstant: constant expression node.
#include "gtscore/GTSConstant.h"

#include "gtscore/GTSExpressionVisitor.h"

// Holds a literal value as a leaf of an expression. A copy gets the value but starts with
// expression type 0, whatever SetType stored in the source.
GTSConstant::GTSConstant(UTVariant const& value) : GTSExpression(0), m_Value(value) {}

GTSConstant::~GTSConstant() {}

int GTSConstant::Copy(GTSExpression*& copy) {
  copy = new GTSConstant(m_Value);
  return 0;
}

int GTSConstant::Accept(GTSExpressionVisitor& visitor) { return visitor.VisitConstant(*this); }

void GTSConstant::Free(void* constant) { delete static_cast<GTSConstant*>(constant); }
