// GTSAssignedVariableFinder: walks blocks and fixpoints to any depth, collecting targets.
#include "gtsengine/GTSAssignedVariableFinder.h"

#include <vector>

#include "gtscore/GTSInstruction.h"
#include "gtscore/GTSResultCode.h"
#include "gtscore/GTSVariableReference.h"
#include "gtsengine/GTSExpressionEvaluator.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTVariant.h"

// Gathers the targets of all assignments inside an instruction into a tree supplied by the caller.
// The entry method stores the tree and the optional context in the members, then the walk hands
// each assignment it meets to one routine that decides whether its target counts. The first error
// ends the walk, leaving in the tree what was found so far.
GTSAssignedVariableFinder::GTSAssignedVariableFinder() : m_Variables(nullptr), m_Context(nullptr) {}

GTSAssignedVariableFinder::~GTSAssignedVariableFinder() {}

// The tree is not emptied first, so several calls can accumulate into one tree.
int GTSAssignedVariableFinder::FindAssignedVariables(GTSInstruction& instruction,
                                                     UTAVLTree& variables,
                                                     GTSInterpretationContext* context) {
  m_Variables = &variables;
  m_Context = context;
  return Visit(instruction);
}

int GTSAssignedVariableFinder::Visit(GTSInstruction& instruction) {
  if (instruction.IsAssignment()) return VisitAssignment(instruction);
  // Any other kind of instruction assigns nothing here and counts as success.
  if (!instruction.IsBlock() && !instruction.IsFixPoint()) return 0;
  // Nested lists are walked with an explicit stack: nesting depth is not bounded by the model.
  UTList* list = instruction.GetInstructions();
  if (!list) return 1;
  std::vector<UTListCell*> stack;
  stack.push_back(list->GetNthCell(1));
  int code = 0;
  while (!stack.empty()) {
    UTListCell* cell = stack.back();
    // A null cell is the end of a list, or an empty list from the start; the walk then resumes in
    // the enclosing list.
    if (!cell) {
      stack.pop_back();
      continue;
    }
    // Advancing before descending makes the walk resume after the nested list: {a, {b, c}, d} is
    // visited as a, b, c, d.
    stack.back() = cell->GetNextCell();
    GTSInstruction* item = static_cast<GTSInstruction*>(cell->GetItem());
    if (!item) continue;
    if (item->IsBlock() || item->IsFixPoint()) {
      UTList* inner = item->GetInstructions();
      if (!inner) return 1;
      stack.push_back(inner->GetNthCell(1));
    } else if (item->IsAssignment()) {
      code = VisitAssignment(*item);
      if (!GTSResultCode::IsSuccess(code)) return code;
    }
  }
  return code;
}

int GTSAssignedVariableFinder::VisitAssignment(GTSInstruction& assignment) {
  GTSVariableReference* reference = assignment.GetVariableReference();
  if (!m_Variables || !reference) return 1;
  void* variable = reference->GetVariable();
  GTSExpression* condition = assignment.GetCondition();
  // Without a context no condition can be evaluated, so the target is counted as possibly
  // assigned.
  if (!condition || !m_Context) {
    if (!m_Variables->Contains(variable)) m_Variables->InsertItem(variable);
    return 0;
  }
  GTSExpressionEvaluator evaluator(m_Context);
  UTVariant value;
  int code = evaluator.Evaluate(*condition, value);
  if (!GTSResultCode::IsSuccess(code)) {
    // A condition that cannot be evaluated still counts its target, but the error code goes back
    // and stops the walk.
    if (!m_Variables->Contains(variable)) m_Variables->InsertItem(variable);
    return code;
  }
  // A nil condition is treated as one that does not hold.
  if (value.IsNil() || !value.ToBoolean()) return 0;
  if (!m_Variables->Contains(variable)) m_Variables->InsertItem(variable);
  return 0;
}
