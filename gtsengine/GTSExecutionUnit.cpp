// GTSExecutionUnit: the meaning of actions, assertions and initial instructions. A nil value
// is "not computed yet": an assignment writes only into a nil variable, and a different value
// for a computed variable is a model error.
#include "gtsengine/GTSExecutionUnit.h"

#include <vector>

#include "gtscore/GTSInstruction.h"
#include "gtscore/GTSResultCode.h"
#include "gtscore/GTSTypedElement.h"
#include "gtscore/GTSVariable.h"
#include "gtscore/GTSVariableReference.h"
#include "gtsengine/GTSAssignedVariableFinder.h"
#include "gtsengine/GTSExpressionEvaluator.h"
#include "gtsengine/GTSInterpretationContext.h"
#include "gtsengine/GTSStepperErrorMessenger.h"
#include "gtsengine/GTSUsedVariableFinder.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTString.h"
#include "utility/UTVariant.h"

using GTSResultCode::IsSuccess;

namespace {

// The variables an instruction assigns (blocks and fixpoints to any depth, every target
// whatever its condition), when each has a slot among the given number; false when a list is
// missing, an assignment has no target or a target no slot: the name-ordered set then does the
// work, with its own failure codes.
bool CollectAssignedVariables(GTSInstruction& instruction, int slots,
                              std::vector<GTSVariable*>& variables) {
  // Taking items from the back means the result is not in instruction order, and a variable
  // assigned twice appears twice. Callers must rely on neither order nor uniqueness.
  std::vector<GTSInstruction*> stack{&instruction};
  while (!stack.empty()) {
    GTSInstruction* item = stack.back();
    stack.pop_back();
    if (item->IsAssignment()) {
      GTSVariableReference* reference = item->GetVariableReference();
      GTSVariable* variable = reference ? reference->GetVariable() : nullptr;
      // PropagateByFlags indexes its flags and dereferences slots by id without further checks, so
      // this test is what keeps it in range. With 10 slots, ids 0 to 9 pass and 10 is refused.
      if (!variable || variable->GetId() < 0 || variable->GetId() >= slots) return false;
      variables.push_back(variable);
    } else if (item->IsBlock() || item->IsFixPoint()) {
      UTList* list = item->GetInstructions();
      if (!list) return false;
      // The outermost list gives the size; reserving again for nested lists would copy anew.
      if (variables.empty()) variables.reserve(list->GetItemNumber());
      for (UTListCell* cell = list->GetNthCell(1); cell; cell = cell->GetNextCell()) {
        if (GTSInstruction* inner = static_cast<GTSInstruction*>(cell->GetItem())) {
          stack.push_back(inner);
        }
      }
    }
  }
  return true;
}

}  // namespace

bool GTSExecutionUnit::m_Trace = true;

// The trace messenger is chosen once, at construction: changing m_Trace later affects
// ResetVariables, which reads it at each call, but not the calculation traces of an existing unit.
GTSExecutionUnit::GTSExecutionUnit()
    : m_Messenger(m_Trace ? GTSStepperErrorMessenger::Get() : nullptr) {}

GTSExecutionUnit::~GTSExecutionUnit() {}

// Expressions are evaluated in R and results written to W. When both are the same context, as for
// assertions, a value is visible to the assignments after it; when R is a snapshot, they all read
// the old state. P holds the targets still without a value.
int GTSExecutionUnit::ExecuteAssignment(GTSInstruction& assignment, GTSInterpretationContext& R,
                                        GTSInterpretationContext& W, UTAVLTree& P) {
  GTSVariableReference* reference = assignment.GetVariableReference();
  GTSExpression* expression = assignment.GetExpression();
  if (!reference || !expression || !reference->GetVariable()) return 0;
  GTSVariable* variable = reference->GetVariable();
  GTSExpressionEvaluator evaluator(&R);
  UTVariant value;
  int code = evaluator.Evaluate(*expression, value);
  if (code != 0) return code;
  // Nothing is written and the variable stays pending, so the reset that follows execution can
  // still give it a value.
  if (value.IsNil()) return 3;
  UTVariant* slot = W.GetSlot(variable->GetId());
  if (!slot) return 1;
  // The first value wins. With x nil, x := 5 stores 5 and ends its pending state; another
  // assignment giving 5 is accepted with 0, while one giving 6 is reported and returns 1 with 5
  // kept.
  if (slot->IsNil()) {
    slot->Set(value);
    RemovePending(P, variable);
    if (m_Messenger) {
      m_Messenger->PrintCalculationTrace(assignment, variable->GetName(), value.ToString());
    }
    return 0;
  }
  if (!slot->Equals(value)) {
    // The messenger is fetched directly instead of using m_Messenger, so conflicts are reported
    // even when tracing is off.
    if (GTSStepperErrorMessenger* messenger = GTSStepperErrorMessenger::Get()) {
      messenger->ReportErrorInVariableEvaluation(variable->GetName(), slot->ToString(),
                                                 value.ToString());
    }
    return 1;
  }
  return 0;
}

// Pending variables are kept either in the tree or, while m_PendingFlags is set, in a vector
// indexed by variable id. Assignments go through here so that they need not know which form is in
// use.
void GTSExecutionUnit::RemovePending(UTAVLTree& P, void* variable) {
  if (!m_PendingFlags) {
    P.RemoveItem(variable);
    return;
  }
  int id = static_cast<GTSVariable*>(variable)->GetId();
  if (id >= 0 && id < static_cast<int>(m_PendingFlags->size())) (*m_PendingFlags)[id] = 0;
}

int GTSExecutionUnit::VisitAssignment(GTSInstruction& assignment, GTSInterpretationContext& R,
                                      GTSInterpretationContext& W, UTAVLTree& P) {
  GTSExpression* condition = assignment.GetCondition();
  if (!condition) return ExecuteAssignment(assignment, R, W, P);
  GTSExpressionEvaluator evaluator(&R);
  UTVariant value;
  int code = evaluator.Evaluate(*condition, value);
  if (code != 0) return code;
  // A nil condition counts as false. The code is 3, as for a nil value, and the target remains
  // pending.
  if (value.IsNil() || !value.ToBoolean()) return 3;
  return ExecuteAssignment(assignment, R, W, P);
}

// Chooses the execution by kind of instruction; other kinds do nothing and give 0. D is not read
// by assignments, it is only handed on towards fixpoints.
int GTSExecutionUnit::ExecuteInstruction(GTSInstruction& instruction, GTSInterpretationContext& D,
                                         GTSInterpretationContext& R, GTSInterpretationContext& W,
                                         UTAVLTree& P) {
  if (instruction.IsAssignment()) return VisitAssignment(instruction, R, W, P);
  if (instruction.IsFixPoint()) return ExecuteFixPoint(instruction, D, R, W, P);
  if (instruction.IsBlock()) return VisitComposition(instruction, D, R, W, P);
  return 0;
}

int GTSExecutionUnit::VisitFixPoint(GTSInstruction& fixpoint, GTSInterpretationContext& D,
                                    GTSInterpretationContext& R, GTSInterpretationContext& W,
                                    UTAVLTree& P) {
  return ExecuteFixPoint(fixpoint, D, R, W, P);
}

int GTSExecutionUnit::VisitComposition(GTSInstruction& block, GTSInterpretationContext& D,
                                       GTSInterpretationContext& R, GTSInterpretationContext& W,
                                       UTAVLTree& P) {
  UTList* list = block.GetInstructions();
  if (!list) return 0;
  int code = 0;
  for (UTListCell* cell = list->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSInstruction* item = static_cast<GTSInstruction*>(cell->GetItem());
    if (!item) continue;
    if (item->IsAssignment()) {
      code = VisitAssignment(*item, R, W, P);
    } else if (item->IsFixPoint()) {
      code = ExecuteFixPoint(*item, D, R, W, P);
    } else if (item->IsBlock()) {
      // A block directly inside a block is reported and not executed, so its targets stay pending
      // unless another assignment computes them.
      if (GTSStepperErrorMessenger* messenger = GTSStepperErrorMessenger::Get()) {
        messenger->ReportCompositionInComposition();
      }
    }
  }
  return code;
}

// Copies the source's values over the target's for the given variables. Unlike an assignment it
// overwrites without comparing, so callers pass only variables that may be replaced. It stops at
// the first failure, leaving earlier copies in place.
int GTSExecutionUnit::ResetVariables(UTAVLTree& variables, GTSInterpretationContext& source,
                                     GTSInterpretationContext& target) {
  int code = 0;
  UTVariant value;
  GTSStepperErrorMessenger* messenger = m_Trace ? GTSStepperErrorMessenger::Get() : nullptr;
  UTAVLTreeCursor cursor(variables);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem() && IsSuccess(code);
       cursor.Increment()) {
    GTSVariable* variable = static_cast<GTSVariable*>(cursor.GetItem());
    code = source.GetValue(variable->GetId(), value);
    if (!IsSuccess(code)) break;
    code = target.SetValue(variable->GetId(), value);
    if (messenger && IsSuccess(code)) {
      messenger->PrintResetTrace(variable->GetName(), value.ToString());
    }
  }
  return code;
}

// Checks by executing again: on slots that are already filled, VisitAssignment compares instead of
// writing, so a differing result becomes an error. Blocks and fixpoints are entered at any depth,
// and the first failure ends the check.
int GTSExecutionUnit::CheckInstructions(GTSInstruction& instruction, GTSInterpretationContext& R,
                                        GTSInterpretationContext& W, UTAVLTree& P) {
  if (instruction.IsAssignment()) return VisitAssignment(instruction, R, W, P);
  if (instruction.IsBlock() || instruction.IsFixPoint()) {
    UTList* list = instruction.GetInstructions();
    if (!list) return 0;
    int code = 0;
    for (UTListCell* cell = list->GetNthCell(1); cell; cell = cell->GetNextCell()) {
      GTSInstruction* item = static_cast<GTSInstruction*>(cell->GetItem());
      if (!item) continue;
      code = CheckInstructions(*item, R, W, P);
      if (!IsSuccess(code)) return code;
    }
    return code;
  }
  return 0;
}

int GTSExecutionUnit::CheckInstructions(UTList& instructions, GTSInterpretationContext& R,
                                        GTSInterpretationContext& W, UTAVLTree& P) {
  int code = 0;
  for (UTListCell* cell = instructions.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSInstruction* item = static_cast<GTSInstruction*>(cell->GetItem());
    // Only plain assignments are executed from this list; anything else, an empty cell included,
    // is reported and passed over.
    if (item && item->IsAssignment()) {
      code = VisitAssignment(*item, R, W, P);
      if (!IsSuccess(code)) return code;
    } else if (GTSStepperErrorMessenger* messenger = GTSStepperErrorMessenger::Get()) {
      messenger->ReportCompositionInFixPoint();
    }
  }
  return code;
}

// Runs an action as a simultaneous update: targets are cleared in current while expressions read
// the snapshot. With x = 1 and y = 2, the block x := y, y := x gives x = 2 and y = 1. The two
// contexts must be distinct, or clearing would destroy the values to be read.
int GTSExecutionUnit::Update(GTSInstruction& action, GTSInterpretationContext& snapshot,
                             GTSInterpretationContext& current) {
  UTAVLTree pending(GTSTypedElement::CompareByName);
  GTSAssignedVariableFinder finder;
  int code = finder.FindAssignedVariables(action, pending, nullptr);
  if (!IsSuccess(code)) return code;
  // Assignments write only into nil slots; without this reset the old values would be taken for
  // computed ones and conflict with the new.
  code = current.Reset(pending);
  if (!IsSuccess(code)) return code;
  if (m_Messenger) m_Messenger->StartActionTracePrint();
  code = ExecuteInstruction(action, snapshot, snapshot, current, pending);
  // Only targets that received no value are left in pending, for example those with a false
  // condition; they get their previous value back.
  if (IsSuccess(code)) code = ResetVariables(pending, snapshot, current);
  return code;
}

// Recomputes the variables an assertion assigns, reading and writing the same context so that
// results feed later assignments. Variables left without a value take their defaults. The flag
// version is used when each target has a valid slot, unless m_FullSweep asks for the name-ordered
// set.
int GTSExecutionUnit::Propagate(GTSInstruction& assertion, GTSInterpretationContext& defaults,
                                GTSInterpretationContext& current) {
  std::vector<GTSVariable*> assigned;
  if (!m_FullSweep && CollectAssignedVariables(assertion, current.GetItemNumber(), assigned)) {
    return PropagateByFlags(assertion, assigned, defaults, current);
  }
  UTAVLTree pending(GTSTypedElement::CompareByName);
  GTSAssignedVariableFinder finder;
  int code = finder.FindAssignedVariables(assertion, pending, nullptr);
  if (!IsSuccess(code)) return code;
  code = current.Reset(pending);
  if (!IsSuccess(code)) return code;
  if (m_Messenger) m_Messenger->StartAssertionTracePrint();
  code = ExecuteInstruction(assertion, defaults, current, current, pending);
  if (IsSuccess(code)) code = ResetVariables(pending, defaults, current);
  return code;
}

int GTSExecutionUnit::PropagateByFlags(GTSInstruction& assertion,
                                       std::vector<GTSVariable*>& assigned,
                                       GTSInterpretationContext& defaults,
                                       GTSInterpretationContext& current) {
  std::vector<char> pending(current.GetItemNumber(), 0);
  for (GTSVariable* variable : assigned) {
    pending[variable->GetId()] = 1;
    // Emptied for the same reason as in the set version: an assignment only fills a nil slot.
    current.GetSlot(variable->GetId())->Set();
  }
  if (m_Messenger) m_Messenger->StartAssertionTracePrint();
  // Stays empty and only fills the parameter; while m_PendingFlags is set, RemovePending clears
  // flags and does not touch the tree.
  UTAVLTree none(GTSTypedElement::CompareByName);
  m_PendingFlags = &pending;
  int code = ExecuteInstruction(assertion, defaults, current, current, none);
  // The vector is local, so the pointer has to be dropped before any return; it would otherwise
  // dangle and also divert later removals away from the tree.
  m_PendingFlags = nullptr;
  if (!IsSuccess(code)) return code;
  // What remains pending takes its default, in name order as the set would give it.
  UTAVLTree left(GTSTypedElement::CompareByName);
  for (GTSVariable* variable : assigned) {
    // A variable with several assignments occurs several times in assigned; the Contains test
    // inserts it once.
    if (pending[variable->GetId()] && !left.Contains(variable)) left.InsertItem(variable);
  }
  return ResetVariables(left, defaults, current);
}

// Computes the initial state in stages: clear the targets, load defaults for variables that are
// only read, execute, give defaults to what is still pending, then check each assignment against
// the finished state. Any failure ends the sequence at that stage.
int GTSExecutionUnit::ExecuteInitialStatements(GTSInstruction& initial,
                                               GTSInterpretationContext& defaults,
                                               GTSInterpretationContext& current) {
  UTAVLTree pending(GTSTypedElement::CompareByName);
  GTSAssignedVariableFinder finder;
  int code = finder.FindAssignedVariables(initial, pending, nullptr);
  if (!IsSuccess(code)) return code;
  UTAVLTree used(GTSTypedElement::CompareByName);
  GTSUsedVariableFinder usedFinder;
  code = usedFinder.FindUsedResetVariables(initial, used);
  if (!IsSuccess(code)) return code;
  // Has to precede execution, while pending still lists every target; execution removes the
  // computed ones, which would then look as if they were never assigned.
  used.Subtraction(pending);
  code = current.Reset(pending);
  if (!IsSuccess(code)) return code;
  if (m_Messenger) m_Messenger->StartAssertionTracePrint();
  // The flows that are read and never assigned (a source, a demand) hold their defaults before
  // the run: read as nil, every assignment fed by them would stay pending and the check below
  // would then find the computed value differing from the default.
  code = ResetVariables(used, defaults, current);
  if (!IsSuccess(code)) return code;
  code = ExecuteInstruction(initial, defaults, current, current, pending);
  if (!IsSuccess(code)) return code;
  // Pending now holds only targets that no assignment computed.
  code = ResetVariables(pending, defaults, current);
  if (!IsSuccess(code)) return code;
  UTAVLTreeCursor cursor(pending);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    // The tree now joins the read-only variables with the defaulted ones, and serves as the
    // pending set of the check.
    if (!used.Contains(cursor.GetItem())) used.InsertItem(cursor.GetItem());
  }
  // Finds defaults that contradict the instructions. In a block x := y, y := 4, with 0 as the
  // default of x, x is skipped while y is nil and then takes 0; the check evaluates x := y again,
  // gets 4 against 0, and reports the error.
  return CheckInstructions(initial, current, current, used);
}

void GTSExecutionUnit::Free(void* unit) { delete static_cast<GTSExecutionUnit*>(unit); }
