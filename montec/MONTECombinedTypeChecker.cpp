// MONTECombinedTypeChecker: integer and real operands of min and max.
#include "montec/MONTECombinedTypeChecker.h"

#include "gtscore/GTSConstant.h"
#include "gtscore/GTSExpression.h"
#include "gtscore/GTSObserver.h"
#include "gtscore/GTSObserverReference.h"
#include "gtscore/GTSOperator.h"
#include "gtscore/GTSParameter.h"
#include "gtscore/GTSParameterReference.h"
#include "gtscore/GTSResultCode.h"
#include "gtscore/GTSVariable.h"
#include "gtscore/GTSVariableReference.h"
#include "montec/MONTEDataMemory.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"

// Walks the argument expressions as a visitor and raises one flag for integers and one for reals;
// the list is mixed when both are up and the walk succeeded. Operators pass the walk on to their
// arguments through VisitList, references are typed by name in the data memory, and constants by
// their own value. The flags are never lowered, so each list needs a fresh checker.
int MONTECombinedTypeChecker::CheckIntAndReal(UTList& arguments, bool& mixed) {
  int result = VisitList(arguments);
  if (GTSResultCode::IsSuccess(result) && m_Integer && m_Real) mixed = true;
  return result;
}

int MONTECombinedTypeChecker::VisitList(UTList& arguments) {
  int result = 0;
  for (UTListCell* cell = arguments.GetNthCell(1); cell && GTSResultCode::IsSuccess(result);
       cell = cell->GetNextCell()) {
    // A missing argument is the printer's to report.
    if (cell->GetItem()) result = static_cast<GTSExpression*>(cell->GetItem())->Accept(*this);
  }
  return result;
}

// Any other code leaves both flags alone. For max(n, 2.5) with n of code 1, n raises m_Integer
// here and the constant raises m_Real in VisitConstant, so the list is mixed.
void MONTECombinedTypeChecker::CountType(int dataMemoryType) {
  if (dataMemoryType == 1) m_Integer = true;
  if (dataMemoryType == 2) m_Real = true;
}

// The operator itself counts for nothing, only its operands do, however deep they lie.
int MONTECombinedTypeChecker::VisitOperator(GTSOperator& node) {
  return node.GetArguments() ? VisitList(*node.GetArguments()) : 0;
}

int MONTECombinedTypeChecker::VisitVariableReference(GTSVariableReference& node) {
  if (node.GetVariable()) CountType(m_Memory.getVariableTypeFromName(node.GetVariable()->GetName()));
  return 0;
}

int MONTECombinedTypeChecker::VisitParameterReference(GTSParameterReference& node) {
  if (node.GetParameter()) {
    CountType(m_Memory.getParameterTypeFromName(node.GetParameter()->GetName()));
  }
  return 0;
}

int MONTECombinedTypeChecker::VisitObserverReference(GTSObserverReference& node) {
  if (node.GetObserver()) CountType(m_Memory.getVariableTypeFromName(node.GetObserver()->GetName()));
  return 0;
}

int MONTECombinedTypeChecker::VisitConstant(GTSConstant& node) {
  if (node.GetConstant().IsInt()) m_Integer = true;
  if (node.GetConstant().IsDouble()) m_Real = true;
  return 0;
}
