// GTSStepper: firing, initialisation and observation on top of the execution unit.
#include "gtsengine/GTSStepper.h"

#include <map>

#include "gtscore/GTSAbstractModel.h"
#include "gtscore/GTSDistribution.h"
#include "gtscore/GTSEvent.h"
#include "gtscore/GTSExpression.h"
#include "gtscore/GTSInstruction.h"
#include "gtscore/GTSObserver.h"
#include "gtscore/GTSResultCode.h"
#include "gtscore/GTSTransition.h"
#include "gtscore/GTSTypedElement.h"
#include "gtscore/GTSVariable.h"
#include "gtsengine/GTSAssignedVariableFinder.h"
#include "gtsengine/GTSDistributionEvaluator.h"
#include "gtsengine/GTSExecutionUnit.h"
#include "gtsengine/GTSExpressionEvaluator.h"
#include "gtsengine/GTSInterpretationContext.h"
#include "gtsengine/GTSStepperErrorMessenger.h"
#include "utility/UTAVLTree.h"
#include "utility/UTArray.h"
#include "utility/UTIdentifier.h"
#include "utility/UTList.h"
#include "utility/UTString.h"
#include "utility/UTVariant.h"

using GTSResultCode::IsSuccess;

namespace {

// The state before a firing, as the action reads it. An action writes only the variables it
// assigns, so the snapshot keeps copies of those alone and reads every other slot from the
// live context: the same values as a full copy, at a cost that does not grow with the model.
class ActionSnapshot : public GTSInterpretationContext {
public:
  ActionSnapshot(GTSInterpretationContext& live, UTAVLTree& assigned)
      : GTSInterpretationContext(0), m_Live(live) {
    UTAVLTreeCursor cursor(assigned);
    for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
      int id = static_cast<GTSVariable*>(cursor.GetItem())->GetId();
      UTVariant value;
      if (live.GetValue(id, value) == 0) m_Saved[id].Set(value);
    }
  }
  int GetValue(int index, UTVariant& value) override {
    auto found = m_Saved.find(index);
    if (found == m_Saved.end()) return m_Live.GetValue(index, value);
    value.Set(found->second);
    return 0;
  }
  int SetValue(int index, UTVariant const& value) override {
    auto found = m_Saved.find(index);
    if (found == m_Saved.end()) return 1;
    found->second.Set(value);
    return 0;
  }
  int GetItemNumber() override { return m_Live.GetItemNumber(); }

private:
  GTSInterpretationContext& m_Live;
  std::map<int, UTVariant> m_Saved;
};

}  // namespace

bool GTSStepper::m_Trace = true;

GTSStepper::GTSStepper() {}

GTSStepper::~GTSStepper() {}

void GTSStepper::SetTrace(bool trace) {
  m_Trace = trace;
  GTSExecutionUnit::SetTrace(trace);
}

int GTSStepper::CalculateDefaultExecutionContext(UTAVLTree& variables,
                                                 GTSInterpretationContext& context) {
  static UTString const init("init");
  static UTString const reset("reset");
  int code = 0;
  UTAVLTreeCursor cursor(variables);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    GTSVariable* variable = static_cast<GTSVariable*>(cursor.GetItem());
    if (!variable) continue;
    GTSDistribution* distribution = nullptr;
    code = variable->GetAttributeDistribution(init, distribution);
    if (code == 3) code = variable->GetAttributeDistribution(reset, distribution);
    if (code != 0 || !distribution) continue;
    GTSDistributionEvaluator evaluator;
    UTVariant value;
    code = evaluator.EvaluateDistribution(*distribution, context, value);
    if (IsSuccess(code)) context.SetValue(variable->GetId(), value);
  }
  return code;
}

int GTSStepper::InitializeExecutionContext(UTAVLTree& variables, GTSInstruction& initial,
                                           GTSInterpretationContext& defaults,
                                           GTSInterpretationContext& current) {
  int code = 0;
  UTVariant value;
  UTAVLTreeCursor cursor(variables);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem() && IsSuccess(code);
       cursor.Increment()) {
    GTSVariable* variable = static_cast<GTSVariable*>(cursor.GetItem());
    if (!variable || !variable->IsStateVariable()) continue;
    code = defaults.GetValue(variable->GetId(), value);
    if (IsSuccess(code)) code = current.SetValue(variable->GetId(), value);
  }
  GTSStepperErrorMessenger* messenger = m_Trace ? GTSStepperErrorMessenger::Get() : nullptr;
  if (messenger) messenger->StartTracePrint();
  GTSExecutionUnit unit;
  code = unit.ExecuteInitialStatements(initial, defaults, current);
  if (messenger) messenger->EndTracePrint();
  return code;
}

int GTSStepper::VerifyGuard(GTSExpression& guard, GTSInterpretationContext& context,
                            bool& holds) {
  GTSExpressionEvaluator evaluator(&context);
  UTVariant value;
  int code = evaluator.Evaluate(guard, value);
  if (IsSuccess(code)) holds = value.Equals(true);
  return code;
}

bool GTSStepper::IsImmediate(GTSTransition& transition, GTSInterpretationContext& context) {
  GTSEvent* event = transition.GetEvent();
  if (!event) return false;
  GTSDistribution* delay = nullptr;
  if (event->GetDelay(delay) != 0 || !delay) return false;
  GTSDistributionEvaluator evaluator;
  UTVariant value;
  evaluator.EvaluateDistribution(*delay, context, value);
  return value.Equals(0) || value.Equals(0.0);
}

int GTSStepper::GetFireableTransitions(GTSAbstractModel& model, GTSInterpretationContext& context,
                                       UTList& timed, UTList& immediate) {
  UTArray* transitions = model.GetTransitions();
  if (!transitions) return 0;
  int code = 0;
  int number = model.GetTransitionNumber();
  for (int i = 0; i < number && IsSuccess(code); ++i) {
    GTSTransition* transition = static_cast<GTSTransition*>(transitions->GetCell(i));
    if (!transition || !transition->GetGuard()) continue;
    bool holds = false;
    code = VerifyGuard(*transition->GetGuard(), context, holds);
    if (!IsSuccess(code) || !holds) continue;
    if (IsImmediate(*transition, context)) {
      immediate.InsertItemLast(new UTIdentifier(i));
    } else {
      timed.InsertItemLast(new UTIdentifier(i));
    }
  }
  return code;
}

int GTSStepper::GetEnabledTransitions(UTArray& transitions, GTSInterpretationContext& context,
                                      UTList& enabled) {
  int code = 0;
  int number = transitions.GetItemNumber();
  for (int i = 0; i < number && IsSuccess(code); ++i) {
    GTSTransition* transition = static_cast<GTSTransition*>(transitions.GetCell(i));
    if (!transition || !transition->GetGuard()) continue;
    bool holds = false;
    code = VerifyGuard(*transition->GetGuard(), context, holds);
    if (IsSuccess(code) && holds) enabled.InsertItemLast(transition);
  }
  return code;
}

int GTSStepper::ExecuteTransition(GTSTransition& transition, GTSInterpretationContext& defaults,
                                  GTSInterpretationContext& current, GTSInstruction* fallback) {
  GTSExpression* guard = transition.GetGuard();
  if (!guard) return 1;
  bool holds = false;
  int code = VerifyGuard(*guard, current, holds);
  if (!IsSuccess(code)) return code;
  if (!holds) return 3;
  GTSInstruction* action = transition.GetAction();
  // A model read without assertion gives its transitions no post-instruction: its own initial
  // instruction then keeps the flow variables in step with the state.
  GTSInstruction* post = transition.GetAssertion();
  if (!post) post = fallback;
  GTSStepperErrorMessenger* messenger = m_Trace ? GTSStepperErrorMessenger::Get() : nullptr;
  if (messenger) messenger->StartTracePrint();
  if (action) code = ExecuteAction(*action, current);
  if (IsSuccess(code) && post) {
    GTSExecutionUnit unit;
    code = unit.Propagate(*post, defaults, current);
  }
  if (messenger) messenger->EndTracePrint();
  return code;
}

int GTSStepper::ExecuteAction(GTSInstruction& action, GTSInterpretationContext& current) {
  UTAVLTree assigned(GTSTypedElement::CompareByName);
  GTSAssignedVariableFinder finder;
  int code = finder.FindAssignedVariables(action, assigned, nullptr);
  if (!IsSuccess(code)) return code;
  ActionSnapshot snapshot(current, assigned);
  GTSExecutionUnit unit;
  return unit.Update(action, snapshot, current);
}

int GTSStepper::CalculateObservers(UTAVLTree& observers, GTSInterpretationContext& current,
                                   GTSInterpretationContext& observerValues) {
  static UTString const eventType("event");
  int code = 0;
  UTAVLTreeCursor cursor(observers);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    GTSObserver* observer = static_cast<GTSObserver*>(cursor.GetItem());
    if (!observer) continue;
    if (observer->GetType() == 5 && observer->GetTypeName() == eventType) continue;
    // An observer read without expression has no value: it stays nil and is skipped.
    GTSExpression* expression = observer->GetExpression();
    if (!expression) continue;
    GTSExpressionEvaluator evaluator(&current);
    UTVariant value;
    code = evaluator.Evaluate(*expression, value);
    if (IsSuccess(code)) observerValues.SetValue(observer->GetId(), value);
  }
  return code;
}

int GTSStepper::ExecuteInstruction(GTSInstruction& instruction,
                                   GTSInterpretationContext& current) {
  UTAVLTree assigned(GTSTypedElement::CompareByName);
  GTSAssignedVariableFinder finder;
  int code = finder.FindAssignedVariables(instruction, assigned, nullptr);
  if (!IsSuccess(code)) return code;
  GTSInterpretationContext temporary(current.GetItemNumber());
  CalculateDefaultExecutionContext(assigned, temporary);
  GTSExecutionUnit unit;
  return unit.Propagate(instruction, temporary, current);
}

void GTSStepper::Free(void* stepper) { delete static_cast<GTSStepper*>(stepper); }
