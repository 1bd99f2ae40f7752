// GTSStepper: firing, initialisation and observation on top of the execution unit.
#include "gtsengine/GTSStepper.h"

#include <map>

#include "gtscore/GTSAbstractModel.h"
#include "gtscore/GTSDistribution.h"
#include "gtscore/GTSDistributionVisitor.h"
#include "gtscore/GTSEvent.h"
#include "gtscore/GTSExpression.h"
#include "gtscore/GTSInstruction.h"
#include "gtscore/GTSObserver.h"
#include "gtscore/GTSResultCode.h"
#include "gtscore/GTSStandardDistribution.h"
#include "gtscore/GTSTransition.h"
#include "gtscore/GTSTypedElement.h"
#include "gtscore/GTSVariable.h"
#include "gtsengine/GTSAssignedVariableFinder.h"
#include "gtsengine/GTSDistributionEvaluator.h"
#include "gtsengine/GTSExecutionUnit.h"
#include "gtsengine/GTSExpressionEvaluator.h"
#include "gtsengine/GTSInterpretationContext.h"
#include "gtsengine/GTSPropagationPlan.h"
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
  // Must be built before the action's first write, since the copies are taken here. The base gets
  // 0 slots because the values live in m_Saved or in the live context.
  ActionSnapshot(GTSInterpretationContext& live, UTAVLTree& assigned)
      : GTSInterpretationContext(0), m_Live(live) {
    UTAVLTreeCursor cursor(assigned);
    for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
      int id = static_cast<GTSVariable*>(cursor.GetItem())->GetId();
      UTVariant value;
      // A slot whose read fails gets no entry, so later reads of it go to the live context and its
      // writes are not reported by CollectChanged.
      if (live.GetValue(id, value) == 0) m_Saved[id].Set(value);
    }
  }
  // The saved copy wins over the live slot, so assignments of one action do not see each other's
  // writes. With x = 1 and y = 2, the pair x := y, y := x first writes 2 to the live x, then still
  // reads 1 here for x and ends with x = 2, y = 1.
  int GetValue(int index, UTVariant& value) override {
    auto found = m_Saved.find(index);
    if (found == m_Saved.end()) return m_Live.GetValue(index, value);
    value.Set(found->second);
    return 0;
  }
  // Touches only the copy, never the live context; a slot that was not saved is refused with 1.
  int SetValue(int index, UTVariant const& value) override {
    auto found = m_Saved.find(index);
    if (found == m_Saved.end()) return 1;
    found->second.Set(value);
    return 0;
  }
  // The base was built with no slots, so the size has to come from the live context.
  int GetItemNumber() override { return m_Live.GetItemNumber(); }
  // The saved slots whose live value differs now.
  void CollectChanged(std::vector<int>& changed) const {
    // Slots come out in increasing order, as the map keeps them. A variable rewritten with its old
    // value is left out, which spares its readers a recomputation; a pointer value is always
    // reported, because IsSameValue never takes two pointers as equal.
    for (auto const& saved : m_Saved) {
      UTVariant const* now = m_Live.PeekSlot(saved.first);
      if (!now || !GTSPropagationPlan::IsSameValue(*now, saved.second)) {
        changed.push_back(saved.first);
      }
    }
  }

private:
  // Held by reference: the live context must outlive the snapshot, and unsaved slots show its
  // values of the moment.
  GTSInterpretationContext& m_Live;
  std::map<int, UTVariant> m_Saved;
};

// True for a distribution whose evaluation gives nil in every state.
class ValuelessDistribution : public GTSDistributionVisitor {
public:
  // Each visit leaves its answer in m_Valueless; the reset makes the object reusable and gives
  // false when a visit sets nothing.
  bool Test(GTSDistribution& distribution) {
    m_Valueless = false;
    distribution.Accept(*this);
    return m_Valueless;
  }
  int VisitStandardDistribution(GTSStandardDistribution& distribution) override {
    static UTString const dirac("Dirac");
    m_Valueless = !(distribution.GetName() == dirac);
    return 0;
  }
  int VisitEmpiricalDistribution(GTSEmpiricalDistribution&) override {
    m_Valueless = true;
    return 0;
  }
  // A delay given as a plain expression has a value that may change with the state, so the flag
  // stays false and the delay is evaluated on each request.
  int VisitExpression(GTSExpression&) override { return 0; }

private:
  bool m_Valueless = false;
};

}  // namespace

bool GTSStepper::m_Trace = true;
// When true, guard results, immediacy verdicts and propagation plans are all bypassed, and each
// step is computed in full.
bool GTSStepper::m_FullStep = false;

GTSStepper::GTSStepper() {}

GTSStepper::~GTSStepper() {}

// Both flags move together: the stepper's own decides whether a trace is opened around a step, the
// execution unit's is the one PlanFor consults before it allows a plan.
void GTSStepper::SetTrace(bool trace) {
  m_Trace = trace;
  GTSExecutionUnit::SetTrace(trace);
}

// Each distribution is evaluated on the context being filled, in the tree's order. A variable
// without distribution, or whose evaluation fails, leaves its slot as it was and does not stop the
// walk.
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
    // Only code 3 from the lookup of init leads to reset; after any other code reset is not
    // consulted.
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
    // Only state variables take their default here; the others get what the initial statements
    // compute below.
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

// holds is written only on success, so callers set it to false first. A guard whose value does not
// equal true does not hold, without being a failure.
int GTSStepper::VerifyGuard(GTSExpression& guard, GTSInterpretationContext& context,
                            bool& holds) {
  GTSExpressionEvaluator evaluator(&context);
  UTVariant value;
  int code = evaluator.Evaluate(guard, value);
  if (IsSuccess(code)) holds = value.Equals(true);
  return code;
}

// The verdict kept per transition id is 0 for not yet examined, 1 for never immediate, 2 for a
// delay that must be evaluated in the current state. Only 1 saves the evaluation.
bool GTSStepper::IsImmediate(GTSTransition& transition, GTSInterpretationContext& context) {
  int const id = transition.GetId();
  char* known = nullptr;
  // The bound, 268435456, keeps an extreme id from growing the table. Outside it, or in full step
  // mode, known stays null and the delay is examined on every call.
  if (!m_FullStep && id >= 0 && id < (1 << 28)) {
    if (static_cast<size_t>(id) >= m_Immediacy.size()) {
      m_Immediacy.resize(static_cast<size_t>(id) + 1, {nullptr, 0});
    }
    // Taken after the resize, which may move the entries. The address stored beside the verdict
    // detects another transition with the same id, whose verdict starts again from 0.
    auto& entry = m_Immediacy[static_cast<size_t>(id)];
    if (entry.first != &transition) entry = {&transition, 0};
    known = &entry.second;
  }
  if (known && *known == 1) return false;
  GTSEvent* event = transition.GetEvent();
  GTSDistribution* delay = nullptr;
  // Without an event or a delay the answer cannot depend on the state, so it is remembered as 1.
  if (!event || event->GetDelay(delay) != 0 || !delay) {
    if (known) *known = 1;
    return false;
  }
  if (known && *known == 0) {
    ValuelessDistribution valueless;
    *known = valueless.Test(*delay) ? 1 : 2;
    if (*known == 1) return false;
  }
  GTSDistributionEvaluator evaluator;
  UTVariant value;
  evaluator.EvaluateDistribution(*delay, context, value);
  // Zero is tested as an int and as a real because a delay may evaluate to either kind. A nil
  // value is neither, which makes the transition timed.
  return value.Equals(0) || value.Equals(0.0);
}

// Both lists receive positions in the model's transition array, not transition ids, in increasing
// order.
int GTSStepper::GetFireableTransitions(GTSAbstractModel& model, GTSInterpretationContext& context,
                                       UTList& timed, UTList& immediate) {
  UTArray* transitions = model.GetTransitions();
  if (!transitions) return 0;
  int code = 0;
  int number = model.GetTransitionNumber();
  // EvaluateGuards returns 0 even when it gives up, so asking GuardsHoldFor again is how its
  // success is known.
  if (!GuardsHoldFor(*transitions, number, context)) EvaluateGuards(*transitions, number, context);
  if (GuardsHoldFor(*transitions, number, context)) {
    for (int i = 0; i < number; ++i) {
      if (!m_Guards.holds[static_cast<size_t>(i)]) continue;
      // No null test is needed: holds is 1 only for a transition that exists and has a guard.
      GTSTransition* transition = static_cast<GTSTransition*>(transitions->GetCell(i));
      if (IsImmediate(*transition, context)) {
        immediate.InsertItemLast(new UTIdentifier(i));
      } else {
        timed.InsertItemLast(new UTIdentifier(i));
      }
    }
    return code;
  }
  // Plain walk for guards that could not be kept. It stops at the first failing guard and returns
  // its code; the transitions sorted before it stay in the lists.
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

// Transitions found before a failing guard are inserted too, along with the failure code.
int GTSStepper::GetEnabledTransitions(UTArray& transitions, GTSInterpretationContext& context,
                                      UTList& enabled) {
  std::vector<int> found;
  int code = GetEnabledTransitions(transitions, context, found);
  for (int i : found) enabled.InsertItemLast(transitions.GetCell(i));
  return code;
}

int GTSStepper::GetEnabledTransitions(UTArray& transitions, GTSInterpretationContext& context,
                                      std::vector<int>& enabled) {
  int number = transitions.GetItemNumber();
  int code = 0;
  if (!GuardsHoldFor(transitions, number, context)) {
    code = EvaluateGuards(transitions, number, context);
    if (!GuardsHoldFor(transitions, number, context)) {
      // A guard failed: the transitions before it, as the walk found them.
      code = 0;
      for (int i = 0; i < number && IsSuccess(code); ++i) {
        GTSTransition* transition = static_cast<GTSTransition*>(transitions.GetCell(i));
        if (!transition || !transition->GetGuard()) continue;
        bool holds = false;
        code = VerifyGuard(*transition->GetGuard(), context, holds);
        if (IsSuccess(code) && holds) enabled.push_back(i);
      }
      return code;
    }
  }
  for (int i = 0; i < number; ++i) {
    if (m_Guards.holds[static_cast<size_t>(i)]) enabled.push_back(i);
  }
  return code;
}

// Kept results count only for the same array, size and context object, and while the context's
// write stamp is the one recorded with them. A write not followed by UpdateGuards thus retires
// them without any explicit reset.
bool GTSStepper::GuardsHoldFor(UTArray& transitions, int number,
                               GTSInterpretationContext& context) const {
  return !m_FullStep && m_Guards.usable && m_Guards.transitions == &transitions &&
         m_Guards.number == number && m_Guards.context == &context &&
         m_Guards.stamp == context.GetWriteStamp();
}

int GTSStepper::EvaluateGuards(UTArray& transitions, int number,
                               GTSInterpretationContext& context) {
  // Cleared first, so that each early return below leaves no results that GuardsHoldFor would
  // accept.
  m_Guards.context = nullptr;
  if (m_FullStep || number < 0) return 0;
  int const slots = context.GetItemNumber();
  // first has one entry more than there are slots, so its size also reveals a context of another
  // size.
  if (m_Guards.transitions != &transitions || m_Guards.number != number ||
      static_cast<int>(m_Guards.first.size()) != slots + 1) {
    // The readers of each slot, built once per transition array.
    m_Guards.transitions = &transitions;
    m_Guards.number = number;
    m_Guards.usable = true;
    std::vector<int> reads;
    std::vector<int> owners;
    for (int i = 0; i < number && m_Guards.usable; ++i) {
      GTSTransition* transition = static_cast<GTSTransition*>(transitions.GetCell(i));
      if (!transition || !transition->GetGuard()) continue;
      size_t start = reads.size();
      // A guard holding an observer or event reference makes the whole array unusable: its
      // dependencies cannot be followed slot by slot.
      if (!GTSPropagationPlan::CollectReads(transition->GetGuard(), reads)) {
        m_Guards.usable = false;
      }
      // Keeps owners parallel to reads, since resize fills only the new entries. If guard 0 reads
      // slots 0 and 2 and guard 1 reads slot 2, reads is {0, 2, 2} and owners {0, 0, 1}.
      owners.resize(reads.size(), i);
      for (size_t k = start; k < reads.size(); ++k) {
        if (reads[k] < 0 || reads[k] >= slots) m_Guards.usable = false;
      }
    }
    m_Guards.first.assign(static_cast<size_t>(slots) + 1, 0);
    m_Guards.readers.clear();
    if (m_Guards.usable) {
      // Counting sort by slot. With 3 slots and reads {0, 2, 2}, the counts {0, 1, 0, 2} sum up to
      // first = {0, 1, 1, 3}: slot 2 owns readers[1] and readers[2], slot 1 owns nothing.
      for (int id : reads) ++m_Guards.first[static_cast<size_t>(id) + 1];
      for (int v = 0; v < slots; ++v) m_Guards.first[v + 1] += m_Guards.first[v];
      m_Guards.readers.resize(reads.size());
      // Next free place of each slot, on a copy because first must keep the range starts.
      std::vector<int> fill(m_Guards.first.begin(), m_Guards.first.end() - 1);
      for (size_t k = 0; k < reads.size(); ++k) {
        m_Guards.readers[static_cast<size_t>(fill[static_cast<size_t>(reads[k])]++)] = owners[k];
      }
    }
  }
  // The refusal is remembered with the array, so later calls stop here without collecting the
  // reads again.
  if (!m_Guards.usable) return 0;
  // Results computed afresh have no log of differences from the previous ones; a new epoch makes
  // older tokens invalid, so their holders read everything again.
  ++m_Guards.epoch;
  m_Guards.flipped.clear();
  m_Guards.holds.assign(static_cast<size_t>(number), 0);
  for (int i = 0; i < number; ++i) {
    GTSTransition* transition = static_cast<GTSTransition*>(transitions.GetCell(i));
    if (!transition || !transition->GetGuard()) continue;
    bool holds = false;
    // Only a walk without failure is kept: a failure stops the walk, which the caller repeats.
    if (VerifyGuard(*transition->GetGuard(), context, holds) != 0) return 0;
    m_Guards.holds[static_cast<size_t>(i)] = holds ? 1 : 0;
  }
  // Recorded last, once every guard has been evaluated: these two assignments are what make the
  // results valid.
  m_Guards.context = &context;
  m_Guards.stamp = context.GetWriteStamp();
  return 0;
}

// Requires results that were current before the change, and a list naming every slot changed
// since: a slot left out would keep a stale guard under a fresh stamp. Both callers check the
// stamp first.
void GTSStepper::UpdateGuards(GTSInterpretationContext& context, std::vector<int> const& changed) {
  int const slots = static_cast<int>(m_Guards.first.size()) - 1;
  for (int slot : changed) {
    if (slot < 0 || slot >= slots) continue;
    for (int k = m_Guards.first[static_cast<size_t>(slot)];
         k < m_Guards.first[static_cast<size_t>(slot) + 1]; ++k) {
      // A guard reading two changed slots is evaluated twice; the second time it finds its result
      // already kept, so it is logged once.
      int i = m_Guards.readers[static_cast<size_t>(k)];
      GTSTransition* transition =
          static_cast<GTSTransition*>(m_Guards.transitions->GetCell(i));
      bool holds = false;
      if (VerifyGuard(*transition->GetGuard(), context, holds) != 0) {
        // The results are partly updated at this point; dropping the context forces a full
        // evaluation at the next request.
        m_Guards.context = nullptr;
        return;
      }
      char& kept = m_Guards.holds[static_cast<size_t>(i)];
      // The log names guards to read again, not their values: one that turns false in one firing
      // and true in the next appears twice.
      if (kept != (holds ? 1 : 0)) m_Guards.flipped.push_back(i);
      kept = holds ? 1 : 0;
    }
  }
  // Nobody reading the log (a caller that always reads everything): it stays bounded, and
  // its readers read everything once.
  if (m_Guards.flipped.size() > m_Guards.holds.size()) {
    // With 3 transitions, the log is dropped once it holds a fourth entry.
    ++m_Guards.epoch;
    m_Guards.flipped.clear();
  }
  // Moves the results to the context's present state; without it GuardsHoldFor would reject them
  // after the very write they now reflect.
  m_Guards.stamp = context.GetWriteStamp();
}

// The token stands for "has seen the results of this epoch"; 0 means that no current results are
// kept. Emptying the log makes later flips count from this reading.
unsigned long long GTSStepper::MarkGuardsRead(UTArray& transitions,
                                              GTSInterpretationContext& context) {
  if (!GuardsHoldFor(transitions, transitions.GetItemNumber(), context)) return 0;
  m_Guards.flipped.clear();
  return m_Guards.epoch;
}

bool GTSStepper::IsGuardReadCurrent(UTArray& transitions, GTSInterpretationContext& context,
                                    unsigned long long token) const {
  return token != 0 && token == m_Guards.epoch && m_Guards.flipped.empty() &&
         GuardsHoldFor(transitions, transitions.GetItemNumber(), context);
}

// On false, changed is untouched and the caller has to read every guard. On true, the flipped
// positions are appended, possibly with repeats, and the log is emptied: each change is handed
// over once.
bool GTSStepper::TakeGuardChanges(UTArray& transitions, GTSInterpretationContext& context,
                                  unsigned long long token, std::vector<int>& changed) {
  if (token == 0 || token != m_Guards.epoch ||
      !GuardsHoldFor(transitions, transitions.GetItemNumber(), context)) {
    return false;
  }
  changed.insert(changed.end(), m_Guards.flipped.begin(), m_Guards.flipped.end());
  m_Guards.flipped.clear();
  return true;
}

// stamp is the context's write stamp from before the writes. If it is not the one kept, other
// writes came in between that the list does not cover, and the results are left to expire.
void GTSStepper::NoteWritten(GTSInterpretationContext& context, unsigned long long stamp,
                             std::vector<int> const& written) {
  if (m_FullStep || !m_Guards.usable || m_Guards.context != &context || m_Guards.stamp != stamp) {
    return;
  }
  UpdateGuards(context, written);
}

// Null tells the caller to run the full propagation.
GTSPropagationPlan* GTSStepper::PlanFor(GTSInstruction& instruction,
                                        GTSInterpretationContext& context) {
  if (m_FullStep) return nullptr;
  // The trace lists every computation of the full propagation, in its order.
  if (GTSExecutionUnit::m_Trace && GTSStepperErrorMessenger::Get()) return nullptr;
  std::unique_ptr<GTSPropagationPlan>& plan = m_Plans[&instruction];
  // An instruction found unsuitable keeps its plan too, with its slot number, so it is not
  // analysed again at each firing; only a context of another size causes a rebuild.
  if (!plan || plan->GetSlotNumber() != context.GetItemNumber()) {
    plan.reset(new GTSPropagationPlan(instruction, context.GetItemNumber()));
  }
  return plan->IsUsable() ? plan.get() : nullptr;
}

// Check changes no value; when it succeeds it marks the context, which lets the next firing use
// Update on the changed slots instead of Settle on all assignments.
void GTSStepper::NoteSettled(GTSInstruction* instruction, GTSInterpretationContext& context) {
  if (!instruction) return;
  if (GTSPropagationPlan* plan = PlanFor(*instruction, context)) plan->Check(context);
}

// Returns 1 without a guard and 3 when the guard does not hold; in these cases, as when the guard
// fails, nothing has been written and the kept guard results stay valid.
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
  // What the firing starts from: the plan that settled the state, and whether the kept guard
  // results are this state's.
  void const* settled = current.GetSettledBy();
  // Compared before the action for the same reason: its writes move the stamp.
  bool const guardsKept = m_Guards.usable && m_Guards.context == &current &&
                          m_Guards.stamp == current.GetWriteStamp();
  m_Changed.clear();
  GTSStepperErrorMessenger* messenger = m_Trace ? GTSStepperErrorMessenger::Get() : nullptr;
  if (messenger) messenger->StartTracePrint();
  if (action) code = ExecuteAction(*action, current, &m_Changed);
  bool known = false;
  if (IsSuccess(code) && post) {
    GTSPropagationPlan* plan = PlanFor(*post, current);
    if (plan) {
      // m_Changed is both input and output. This works because Update has finished reading the
      // changed slots before it appends the first recomputed one. Settle needs no input, since it
      // evaluates every assignment.
      int planned = settled == plan ? plan->Update(current, m_Changed, &m_Changed)
                                    : plan->Settle(current, &m_Changed);
      known = planned == 0;
      // The full propagation of a state that leaves nothing uncomputed gives 0.
      if (known) code = 0;
    }
    // A plan that gave up may have left new values in assigned variables; the full propagation
    // resets them before computing.
    if (!known) {
      GTSExecutionUnit unit;
      code = unit.Propagate(*post, defaults, current);
    }
  } else if (IsSuccess(code)) {
    // Without a post-instruction, the slots changed by the action are the complete list.
    known = true;
  }
  if (messenger) messenger->EndTracePrint();
  // After a full propagation m_Changed does not name what it wrote, so the guards cannot be
  // updated from it and are dropped.
  if (guardsKept && known && IsSuccess(code)) {
    UpdateGuards(current, m_Changed);
  } else {
    m_Guards.context = nullptr;
  }
  return code;
}

int GTSStepper::ExecuteAction(GTSInstruction& action, GTSInterpretationContext& current) {
  return ExecuteAction(action, current, nullptr);
}

int GTSStepper::ExecuteAction(GTSInstruction& action, GTSInterpretationContext& current,
                              std::vector<int>* changed) {
  UTAVLTree assigned(GTSTypedElement::CompareByName);
  GTSAssignedVariableFinder finder;
  int code = finder.FindAssignedVariables(action, assigned, nullptr);
  if (!IsSuccess(code)) return code;
  // Order matters: the copies are made before Update writes to current, and the action then reads
  // through the snapshot while writing to the live context.
  ActionSnapshot snapshot(current, assigned);
  GTSExecutionUnit unit;
  code = unit.Update(action, snapshot, current);
  // Done even when the action failed, as some slots may already have been written.
  if (changed) snapshot.CollectChanged(*changed);
  return code;
}

int GTSStepper::CalculateObservers(UTAVLTree& observers, GTSInterpretationContext& current,
                                   GTSInterpretationContext& observerValues) {
  static UTString const eventType("event");
  int code = 0;
  UTAVLTreeCursor cursor(observers);
  // A failing observer keeps its previous slot value and does not prevent the following ones from
  // being computed.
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

// Always runs the full propagation, with defaults computed for just the variables the instruction
// assigns. The results go straight into current.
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

// The pointer must come from a GTSStepper, as the cast is unchecked; null is accepted and does
// nothing.
void GTSStepper::Free(void* stepper) { delete static_cast<GTSStepper*>(stepper); }
