// GTSStepper: the step semantics of a guarded transition system: default values, initial
// state, enabled and immediate transitions, firing, observers.
#pragma once

class GTSAbstractModel;
class GTSExpression;
class GTSInstruction;
class GTSInterpretationContext;
class GTSTransition;
class UTArray;
class UTAVLTree;
class UTList;

class GTSStepper {
public:
  GTSStepper();
  virtual ~GTSStepper();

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
  // 1 without guard, 3 when the guard does not hold. A transition without post-instruction
  // runs its action, then the fallback (the model's initial instruction) when there is one.
  int ExecuteTransition(GTSTransition& transition, GTSInterpretationContext& defaults,
                        GTSInterpretationContext& current, GTSInstruction* fallback = nullptr);
  int ExecuteAction(GTSInstruction& action, GTSInterpretationContext& current);
  int CalculateObservers(UTAVLTree& observers, GTSInterpretationContext& current,
                         GTSInterpretationContext& observerValues);
  int ExecuteInstruction(GTSInstruction& instruction, GTSInterpretationContext& current);

  // Sets the trace flags of the stepper and of the execution unit together.
  static void SetTrace(bool trace);
  static bool m_Trace;
  static void Free(void* stepper);
};
