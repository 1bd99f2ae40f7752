// GTSUsedVariableFinder: walks an instruction and lets the expression finder collect reads.
#include "gtsengine/GTSUsedVariableFinder.h"

#include "gtscore/GTSInstruction.h"
#include "gtscore/GTSResultCode.h"
#include "gtsengine/GTSExpressionVariableFinder.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"

// Collects into a caller's tree the variables that an instruction reads. The two public methods
// set the target tree and the kind of search, then start the same recursive visit, which descends
// through blocks and fixpoints and passes the expressions of assignments to an expression finder.
// Both settings are members overwritten by each call, so one finder cannot run two searches at
// once.
GTSUsedVariableFinder::GTSUsedVariableFinder() : m_Variables(nullptr), m_FlowOnly(false) {}

GTSUsedVariableFinder::~GTSUsedVariableFinder() {}

int GTSUsedVariableFinder::Find(GTSInstruction& instruction, UTAVLTree& variables) {
  m_Variables = &variables;
  m_FlowOnly = false;
  return Visit(instruction, 0);
}

int GTSUsedVariableFinder::FindUsedResetVariables(GTSInstruction& instruction,
                                                  UTAVLTree& variables) {
  m_Variables = &variables;
  m_FlowOnly = true;
  return Visit(instruction, 0);
}

// Stops at the first item whose code is not a success; variables collected up to then stay in the
// tree.
int GTSUsedVariableFinder::Visit(GTSInstruction& instruction, int depth) {
  if (instruction.IsBlock() || instruction.IsFixPoint()) {
    UTList* list = instruction.GetInstructions();
    if (!list || !m_Variables) return 1;
    // Instructions read from files nest a few levels; a cycle of procedures would not end.
    if (depth > 10000) return 1;
    // An empty list therefore gives 0, the same as a skip; otherwise the code of the last item
    // visited is returned.
    int code = 0;
    for (UTListCell* cell = list->GetNthCell(1); cell; cell = cell->GetNextCell()) {
      GTSInstruction* item = static_cast<GTSInstruction*>(cell->GetItem());
      if (!item) continue;
      code = Visit(*item, depth + 1);
      if (!GTSResultCode::IsSuccess(code)) return code;
    }
    return code;
  }
  if (instruction.IsAssignment()) {
    GTSExpression* expression = instruction.GetExpression();
    if (!expression || !m_Variables) return 1;
    // Only what is read gets collected: the assigned variable is not asked for here.
    GTSExpressionVariableFinder finder;
    int code = m_FlowOnly ? finder.FindResetVariables(*expression, *m_Variables)
                          : finder.Find(*expression, *m_Variables);
    GTSExpression* condition = instruction.GetCondition();
    // The condition is optional, and is searched only once the expression has succeeded.
    if (GTSResultCode::IsSuccess(code) && condition) {
      code = m_FlowOnly ? finder.FindResetVariables(*condition, *m_Variables)
                        : finder.Find(*condition, *m_Variables);
    }
    return code;
  }
  if (instruction.IsSkip()) return 0;
  return 1;
}

void GTSUsedVariableFinder::Free(void* finder) {
  delete static_cast<GTSUsedVariableFinder*>(finder);
}
