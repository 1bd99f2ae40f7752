// MONTESymbolExpressionVisitor: symbol collection over one expression.
#include "montec/MONTESymbolExpressionVisitor.h"

#include "gtscore/GTSConstant.h"
#include "gtscore/GTSExpression.h"
#include "gtscore/GTSOperator.h"
#include "gtscore/GTSResultCode.h"
#include "montec/MONTEDataMemory.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"

// Walks an expression depth first: Accept picks the visit method for the node, operators pass the
// walk on to their arguments in list order, and symbol constants are entered into the data memory
// on the way.
int MONTESymbolExpressionVisitor::VisitSymbolExpression(GTSExpression& expression) {
  return expression.Accept(*this);
}

int MONTESymbolExpressionVisitor::VisitOperator(GTSOperator& node) {
  UTList* arguments = node.GetArguments();
  if (!arguments) return 3;
  // Stays 0 for an empty argument list.
  int result = 0;
  for (UTListCell* cell = arguments->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSExpression* argument = static_cast<GTSExpression*>(cell->GetItem());
    if (!argument) return 3;
    result = argument->Accept(*this);
    // Stops at the first failure; symbols entered from earlier arguments stay in the memory.
    if (!GTSResultCode::IsSuccess(result)) return result;
  }
  return result;
}

int MONTESymbolExpressionVisitor::VisitConstant(GTSConstant& node) {
  UTVariant& value = node.GetConstant();
  if (value.GetType() != 5) return 3;
  m_Memory->insertSymbol(value.ToString());
  return 0;
}
