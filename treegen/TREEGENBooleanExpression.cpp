// TREEGENBooleanExpression: the Boolean formulas of the equation route.
#include "treegen/TREEGENBooleanExpression.h"

#include "treegen/TREEGENBooleanExpressionVisitor.h"
#include "utility/UTList.h"

void TREEGENBooleanExpression::Free(void* expression) {
  delete static_cast<TREEGENBooleanExpression*>(expression);
}

// Each Accept picks the visit by the node's dynamic type and returns the visitor's code unchanged,
// so a visitor's failure reaches the caller.
int TREEGENBooleanConstant::Accept(TREEGENBooleanExpressionVisitor& visitor) {
  return visitor.VisitBooleanConstant(*this);
}

int TREEGENBooleanLiteral::Accept(TREEGENBooleanExpressionVisitor& visitor) {
  return visitor.VisitBooleanLiteral(*this);
}

int TREEGENBooleanVariableReference::Accept(TREEGENBooleanExpressionVisitor& visitor) {
  return visitor.VisitBooleanVariableReference(*this);
}

TREEGENBooleanOperator::~TREEGENBooleanOperator() {
  // Free deletes through the virtual destructor, so nested operators release their own arguments
  // in turn and the whole formula goes with its root. A formula must therefore sit in one argument
  // list only, or it would be deleted twice.
  if (_arguments != nullptr) _arguments->DeleteWithItems(TREEGENBooleanExpression::Free);
}

int TREEGENBooleanOperator::Accept(TREEGENBooleanExpressionVisitor& visitor) {
  return visitor.VisitBooleanOperator(*this);
}

// Takes a plain int, so a value outside the enumeration can arrive and gets the default branch.
UTString TREEGENBooleanOperator::OperatorNameToString(int identifier) {
  switch (identifier) {
    case AND:
      return UTString("&");
    case OR:
      return UTString("|");
    case NOT:
      return UTString("-");
    default:
      return UTString("");
  }
}

UTString TREEGENBooleanOperator::OperatorNameToOPSAString(int identifier) {
  switch (identifier) {
    case AND:
      return UTString("and");
    case OR:
      return UTString("or");
    case NOT:
      return UTString("not");
    default:
      return UTString("");
  }
}
