// MONTEAffectedGuardsVisitor: collection of the variables an expression reads.
#include "montec/MONTEAffectedGuardsVisitor.h"

#include "gtscore/GTSExpression.h"
#include "gtscore/GTSOperator.h"
#include "gtscore/GTSResultCode.h"
#include "gtscore/GTSVariableReference.h"
#include "utility/UTListCell.h"

// Collects variables by double dispatch: references append to m_Variables and operators recurse
// into their arguments. The static walk takes the visitor as a parameter, so another analysis can
// reuse the argument rule with its own action at the leaves. The list is not cleared between
// calls, so one visitor gathers over several expressions.
int MONTEAffectedGuardsVisitor::ExploreExpression(GTSExpression& expression) {
  return expression.Accept(*this);
}

int MONTEAffectedGuardsVisitor::VisitOperator(GTSOperator& node) {
  return VisitArguments(node, *this);
}

int MONTEAffectedGuardsVisitor::VisitVariableReference(GTSVariableReference& node) {
  if (!node.GetVariable()) return 1;
  m_Variables.InsertItemLast(node.GetVariable());
  return 0;
}

int MONTEAffectedGuardsVisitor::VisitArguments(GTSOperator& node, GTSExpressionVisitor& visitor) {
  UTList* arguments = node.GetArguments();
  if (!arguments) return 1;
  int result = 0;
  for (UTListCell* cell = arguments->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSExpression* argument = static_cast<GTSExpression*>(cell->GetItem());
    if (!argument) return 1;
    // An earlier 3 or 5 lets the walk go on but is overwritten: arguments giving 3 then 0 return
    // 0.
    result = argument->Accept(visitor);
    if (!GTSResultCode::IsSuccess(result)) return result;
  }
  return result;
}
