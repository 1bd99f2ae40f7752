// MONTEAffectedExpressionVisitor: dependency entries of one assignment.
#include "montec/MONTEAffectedExpressionVisitor.h"

#include "gtscore/GTSExpression.h"
#include "gtscore/GTSVariable.h"
#include "gtscore/GTSVariableReference.h"
#include "montec/MONTEAffectedGuardsVisitor.h"
#include "montec/MONTEAffectedMap.h"

// Walks an assigned expression by double dispatch: operators recurse into their arguments, and
// each bound variable reference reached becomes a map entry saying that the assigned variable
// depends on it.
int MONTEAffectedExpressionVisitor::VisitExpression(GTSExpression& expression) {
  return expression.Accept(*this);
}

int MONTEAffectedExpressionVisitor::VisitOperator(GTSOperator& node) {
  return MONTEAffectedGuardsVisitor::VisitArguments(node, *this);
}

int MONTEAffectedExpressionVisitor::VisitVariableReference(GTSVariableReference& node) {
  // 1 is no success code, so a reference without variable also ends the enclosing argument walk.
  if (!node.GetVariable()) return 1;
  return m_Map->InsertAffected(m_Assigned, node.GetVariable()->GetId());
}
