// GTSExpressionVariableFinder: a visitor that inserts the read variables into result trees.
#include "gtsengine/GTSExpressionVariableFinder.h"

#include "gtscore/GTSExpression.h"
#include "gtscore/GTSOperator.h"
#include "gtscore/GTSResultCode.h"
#include "gtscore/GTSVariable.h"
#include "gtscore/GTSVariableReference.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"

// Collects variables by sending itself through an expression tree: operators pass it on to their
// arguments, variable references insert into the target trees, and the other leaves succeed
// without adding anything. The two entry methods set the targets and the flow-only flag before the
// walk starts, because the visit methods read them from members. The code 0 means success, and the
// first failure ends the walk, leaving in the tree what was inserted until then.
GTSExpressionVariableFinder::GTSExpressionVariableFinder()
    : m_FlowVariables(nullptr), m_StateVariables(nullptr), m_FlowOnly(false) {}

GTSExpressionVariableFinder::~GTSExpressionVariableFinder() {}

int GTSExpressionVariableFinder::Find(GTSExpression& expression, UTAVLTree& variables) {
  m_FlowVariables = &variables;
  m_StateVariables = &variables;
  m_FlowOnly = false;
  return expression.Accept(static_cast<GTSExpressionVisitor&>(*this));
}

int GTSExpressionVariableFinder::FindResetVariables(GTSExpression& expression,
                                                    UTAVLTree& variables) {
  m_FlowVariables = &variables;
  // The state tree need not be set here, since state variables are skipped before it is read.
  m_FlowOnly = true;
  return expression.Accept(static_cast<GTSExpressionVisitor&>(*this));
}

int GTSExpressionVariableFinder::VisitOperator(GTSOperator& node) {
  UTList* arguments = node.GetArguments();
  if (!arguments) return 1;
  int code = 0;
  for (UTListCell* cell = arguments->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSExpression* argument = static_cast<GTSExpression*>(cell->GetItem());
    if (!argument) return 1;
    code = argument->Accept(static_cast<GTSExpressionVisitor&>(*this));
    if (!GTSResultCode::IsSuccess(code)) return code;
  }
  return code;
}

int GTSExpressionVariableFinder::VisitVariableReference(GTSVariableReference& node) {
  if (!m_FlowVariables) return 1;
  GTSVariable* variable = node.GetVariable();
  if (!variable) return 1;
  UTAVLTree* target = m_FlowVariables;
  if (variable->IsStateVariable()) {
    // Success rather than an error, so that the remaining arguments are still visited.
    if (m_FlowOnly) return 0;
    if (!m_StateVariables) return 1;
    target = m_StateVariables;
  }
  // For an expression such as x or x, the second visit finds the variable and inserts nothing.
  if (!target->Contains(variable)) target->InsertItem(variable);
  return 0;
}

int GTSExpressionVariableFinder::VisitParameterReference(GTSParameterReference&) { return 0; }

int GTSExpressionVariableFinder::VisitObserverReference(GTSObserverReference&) { return 0; }

int GTSExpressionVariableFinder::VisitEventReference(GTSEventReference&) { return 0; }

int GTSExpressionVariableFinder::VisitConstant(GTSConstant&) { return 0; }

void GTSExpressionVariableFinder::Free(void* finder) {
  delete static_cast<GTSExpressionVariableFinder*>(finder);
}
