// MONTEExpressionExplorer: variables read by an expression.
#include "montec/MONTEExpressionExplorer.h"

#include "gtscore/GTSExpression.h"
#include "gtscore/GTSOperator.h"
#include "gtscore/GTSVariable.h"
#include "gtscore/GTSVariableReference.h"
#include "utility/UTFreePrimitiveType.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"

// Walks an expression tree and gathers the identifiers of its variables. ExploreExpression starts
// a new list, the operator visits recurse into their arguments, and each variable reference
// appends to that shared list. The destructor frees a list that was not handed over.
MONTEExpressionExplorer::~MONTEExpressionExplorer() {
  if (m_List) m_List->DeleteWithItems(UTFreePrimitiveType::FreeInt);
}

int MONTEExpressionExplorer::ExploreExpression(GTSExpression& expression, UTList*& identifiers) {
  if (m_List) m_List->DeleteWithItems(UTFreePrimitiveType::FreeInt);
  m_List = new UTList();
  int result = expression.Accept(*this);
  if (result == 0) {
    identifiers = m_List;
  } else {
    // A failed walk may have gathered some identifiers already; they are freed here, so the caller
    // never gets a partial list.
    m_List->DeleteWithItems(UTFreePrimitiveType::FreeInt);
  }
  // Ownership has passed to the caller or the list is gone, so the destructor must not free it
  // again.
  m_List = nullptr;
  return result;
}

int MONTEExpressionExplorer::VisitOperator(GTSOperator& node) {
  UTList* arguments = node.GetArguments();
  // An operator without an argument list reads no variable, which is a success.
  if (!arguments) return 0;
  for (UTListCell* cell = arguments->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSExpression* argument = static_cast<GTSExpression*>(cell->GetItem());
    if (!argument) return 1;
    int result = argument->Accept(*this);
    if (result != 0) return result;
  }
  return 0;
}

int MONTEExpressionExplorer::VisitVariableReference(GTSVariableReference& node) {
  if (!node.GetVariable() || !m_List) return 1;
  m_List->InsertItemLast(new int(node.GetVariable()->GetId()));
  return 0;
}
