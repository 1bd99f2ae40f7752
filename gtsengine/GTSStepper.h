// GTSStepper: the step semantics of a guarded transition system: default values, initial
// state, enabled and immediate transitions, firing, observers.
#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

class GTSAbstractModel;
class GTSExpression;
class GTSInstruction;
class GTSInterpretationContext;
class GTSPropagationPlan;
class GTSTransition;
class UTArray;
class UTAVLTree;
class UTList;

class GTSStepper {
public:
  GTSStepper();
  virtual ~GTSStepper();
  GTSStepper(GTSStepper const&) = delete;
  GTSStepper& operator=(GTSStepper const&) = delete;

  // Code of the last variable processed.
  int CalculateDefaultExecutionContext(UTAVLTree& variables, GTSInterpretationContext& context);
  int InitializeExecutionContext(UTAVLTree& variables, GTSInstruction& initial,
                                 GTSInterpretationContext& defaults,
                                 GTSInterpretationContext& current);
  // holds is set on a success code only: true exactly when the guard is the Boolean true.
  int VerifyGuard(GTSExpression& guard, GTSInterpretationContext& context, bool& holds);
  bool IsImmediate(GTSTransition& transition, GTSInterpretationContext& context);
  // Appends new UTIdentifier objects (transition indices, freed by the caller).
  int GetFireableTransitions(GTSAbstractModel& model, GTSInterpretationContext& context,
                             UTList& timed, UTList& immediate);
  // Appends the enabled transitions themselves (not owned).
  int GetEnabledTransitions(UTArray& transitions, GTSInterpretationContext& context,
                            UTList& enabled);
  // The same as positions in the array, appended to a vector.
  int GetEnabledTransitions(UTArray& transitions, GTSInterpretationContext& context,
                            std::vector<int>& enabled);
  // 1 without guard, 3 when the guard does not hold. A transition without post-instruction
  // runs its action, then the fallback (the model's initial instruction) when there is one.
  int ExecuteTransition(GTSTransition& transition, GTSInterpretationContext& defaults,
                        GTSInterpretationContext& current, GTSInstruction* fallback = nullptr);
  int ExecuteAction(GTSInstruction& action, GTSInterpretationContext& current);
  int CalculateObservers(UTAVLTree& observers, GTSInterpretationContext& current,
                         GTSInterpretationContext& observerValues);
  int ExecuteInstruction(GTSInstruction& instruction, GTSInterpretationContext& current);
  // Marks the context as settled by the instruction's plan when its flow variables already
  // hold what the instruction computes (after an initialisation), so that the next firing
  // recomputes only what it changes. Values stay untouched.
  void NoteSettled(GTSInstruction* instruction, GTSInterpretationContext& context);
  // The context, in the state of the given write stamp, had the given slots written since: the
  // guard results kept for that state follow (only the guards reading them are evaluated).
  void NoteWritten(GTSInterpretationContext& context, unsigned long long stamp,
                   std::vector<int> const& written);

  // For a caller that keeps its own list of the enabled transitions up to date. After a read of
  // the enabled transitions: a nonzero token when the kept guard results are those of the
  // context's present state (0 otherwise); the changes logged so far are dropped.
  unsigned long long MarkGuardsRead(UTArray& transitions, GTSInterpretationContext& context);
  // True when the kept results are still those of the token's read, followed to the context's
  // present state: the positions whose result changed since are then appended to changed (a
  // position may come twice; GuardHolds gives its present result) and the log is emptied.
  // False when the caller must read every transition again.
  bool TakeGuardChanges(UTArray& transitions, GTSInterpretationContext& context,
                        unsigned long long token, std::vector<int>& changed);
  // True when the kept results are those of the token's read and nothing changed since.
  bool IsGuardReadCurrent(UTArray& transitions, GTSInterpretationContext& context,
                          unsigned long long token) const;
  // The kept result of the transition at the position (valid after TakeGuardChanges).
  bool GuardHolds(int position) const {
    return m_Guards.holds[static_cast<size_t>(position)] != 0;
  }

  // Sets the trace flags of the stepper and of the execution unit together.
  static void SetTrace(bool trace);
  static bool m_Trace;
  // Test seam: true makes every firing propagate the whole assertion and every query of the
  // enabled transitions evaluate every guard and delay, as without the plans and the caches;
  // results, messages and codes are the same either way.
  static void SetFullStep(bool full) { m_FullStep = full; }
  static void Free(void* stepper);

private:
  // The plan of the instruction for the context's size, null when it cannot be used (or the
  // full way is asked for, or the trace is written: it lists every computation).
  GTSPropagationPlan* PlanFor(GTSInstruction& instruction, GTSInterpretationContext& context);
  int ExecuteAction(GTSInstruction& action, GTSInterpretationContext& current,
                    std::vector<int>* changed);
  // The guard results are those of the context in its present state.
  bool GuardsHoldFor(UTArray& transitions, int number, GTSInterpretationContext& context) const;
  // Evaluates every guard; keeps the results when none failed.
  int EvaluateGuards(UTArray& transitions, int number, GTSInterpretationContext& context);
  // After a firing that changed the given slots of a context whose guard results were kept:
  // evaluates again the guards that read them.
  void UpdateGuards(GTSInterpretationContext& context, std::vector<int> const& changed);

  static bool m_FullStep;
  std::map<GTSInstruction const*, std::unique_ptr<GTSPropagationPlan>> m_Plans;
  // By transition id: 1 for a transition never immediate whatever the state (no delay, or a
  // delay distribution without value: any standard one but Dirac, an empirical one), 2 for one
  // whose delay is evaluated, 0 not known yet; each with the transition it was found for.
  std::vector<std::pair<GTSTransition const*, char>> m_Immediacy;
  std::vector<int> m_Changed;
  // The guard results kept for one transition array and one context state (by write stamp).
  struct GuardCache {
    UTArray* transitions = nullptr;
    int number = -1;
    bool usable = false;
    GTSInterpretationContext const* context = nullptr;
    unsigned long long stamp = 0;
    std::vector<char> holds;
    // Taken anew by every evaluation of all the guards: a caller's token names the results it
    // read. The positions whose result changed since, as UpdateGuards found them.
    unsigned long long epoch = 0;
    std::vector<int> flipped;
    // The transitions whose guard reads each slot: readers[first[s] .. first[s + 1]).
    std::vector<int> first;
    std::vector<int> readers;
  } m_Guards;
};
