// GTSExecutionUnit: runs GTS instructions on execution contexts: actions as simultaneous
// assignments, the assertion and the initial instruction by propagation over nil values.
#pragma once

#include <vector>

class GTSInstruction;
class GTSInterpretationContext;
class GTSStepperErrorMessenger;
class GTSVariable;
class UTAVLTree;
class UTList;

class GTSExecutionUnit {
public:
  GTSExecutionUnit();
  virtual ~GTSExecutionUnit();

  // D: defaults, R: read context, W: write context, P: pending variables (by name).
  int ExecuteAssignment(GTSInstruction& assignment, GTSInterpretationContext& R,
                        GTSInterpretationContext& W, UTAVLTree& P);
  int VisitAssignment(GTSInstruction& assignment, GTSInterpretationContext& R,
                      GTSInterpretationContext& W, UTAVLTree& P);
  int ExecuteInstruction(GTSInstruction& instruction, GTSInterpretationContext& D,
                         GTSInterpretationContext& R, GTSInterpretationContext& W, UTAVLTree& P);
  int ExecuteFixPoint(GTSInstruction& fixpoint, GTSInterpretationContext& D,
                      GTSInterpretationContext& R, GTSInterpretationContext& W, UTAVLTree& P);
  int VisitFixPoint(GTSInstruction& fixpoint, GTSInterpretationContext& D,
                    GTSInterpretationContext& R, GTSInterpretationContext& W, UTAVLTree& P);
  int VisitComposition(GTSInstruction& block, GTSInterpretationContext& D,
                       GTSInterpretationContext& R, GTSInterpretationContext& W, UTAVLTree& P);
  int ResetVariables(UTAVLTree& variables, GTSInterpretationContext& source,
                     GTSInterpretationContext& target);
  int CheckInstructions(GTSInstruction& instruction, GTSInterpretationContext& R,
                        GTSInterpretationContext& W, UTAVLTree& P);
  int CheckInstructions(UTList& instructions, GTSInterpretationContext& R,
                        GTSInterpretationContext& W, UTAVLTree& P);

  int Update(GTSInstruction& action, GTSInterpretationContext& snapshot,
             GTSInterpretationContext& current);
  int Propagate(GTSInstruction& assertion, GTSInterpretationContext& defaults,
                GTSInterpretationContext& current);
  int ExecuteInitialStatements(GTSInstruction& initial, GTSInterpretationContext& defaults,
                               GTSInterpretationContext& current);

  static void SetTrace(bool trace) { m_Trace = trace; }
  static bool m_Trace;
  // Test seam: true restores the plain ways, every fixpoint pass evaluating all its assignments
  // (not only those whose read variables changed) and the assertion's pending variables kept
  // as a set by name; results, messages and codes are the same either way.
  static void SetFullSweep(bool full) { m_FullSweep = full; }
  static void Free(void* unit);

private:
  // The variable is computed: it leaves the pending set (or its flag, see m_PendingFlags).
  void RemovePending(UTAVLTree& P, void* variable);
  int PropagateByFlags(GTSInstruction& assertion, std::vector<GTSVariable*>& assigned,
                       GTSInterpretationContext& defaults, GTSInterpretationContext& current);
  int SweepChanged(GTSInstruction& fixpoint, std::vector<GTSInstruction*>& items,
                   GTSInterpretationContext& D, GTSInterpretationContext& R,
                   GTSInterpretationContext& W, UTAVLTree& P);
  // Defaults for the variables left uncomputed, then the check of the fixpoint's assignments.
  int EndFixPoint(GTSInstruction& fixpoint, UTAVLTree& left, GTSInterpretationContext& D,
                  GTSInterpretationContext& R, GTSInterpretationContext& W, UTAVLTree& P);

  static bool m_FullSweep;
  GTSStepperErrorMessenger* m_Messenger;
  // While Propagate runs on a large assertion, the pending variables are these flags by
  // variable id rather than the name-ordered set, which stays empty: removing a computed
  // variable is then a store instead of a tree search by name. Null otherwise.
  std::vector<char>* m_PendingFlags = nullptr;
};
