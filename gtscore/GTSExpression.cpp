// GTSExpression: base of expression nodes.
#include "gtscore/GTSExpression.h"

#include "gtscore/GTSDistributionVisitor.h"

// Lets an expression serve as a distribution: the Accept overload for distribution visitors
// reports any subclass as a plain expression.
GTSExpression::GTSExpression(int type) : m_Type(type) {}

GTSExpression::~GTSExpression() {}

int GTSExpression::Accept(GTSDistributionVisitor& visitor) {
  return visitor.VisitExpression(*this);
}

void GTSExpression::Free(void* expression) {
  delete static_cast<GTSExpression*>(expression);
}
