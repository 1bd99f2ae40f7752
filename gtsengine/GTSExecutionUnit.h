// GTSExecutionUnit: runs GTS instructions on execution contexts: actions as simultaneous
// assignments, the assertion and the initial instruction by propagation over nil values.
#pragma once

#include <vector>

class GTSInstruction;
class GTSInterpretationContext;
class GTSStepperErrorMessenger;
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
  // Test seam: true makes every fixpoint pass evaluate all its assignments, not only those whose
  // read variables changed; results, messages and codes are the same either way.
  static void SetFullSweep(bool full) { m_FullSweep = full; }
  static void Free(void* unit);

private:
  int SweepChanged(GTSInstruction& fixpoint, std::vector<GTSInstruction*>& items,
                   GTSInterpretationContext& D, GTSInterpretationContext& R,
                   GTSInterpretationContext& W, UTAVLTree& P);
  // Defaults for the variables left uncomputed, then the check of the fixpoint's assignments.
  int EndFixPoint(GTSInstruction& fixpoint, UTAVLTree& left, GTSInterpretationContext& D,
                  GTSInterpretationContext& R, GTSInterpretationContext& W, UTAVLTree& P);

  static bool m_FullSweep;
  GTSStepperErrorMessenger* m_Messenger;
};
