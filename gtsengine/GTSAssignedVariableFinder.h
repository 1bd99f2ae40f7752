// GTSAssignedVariableFinder: collects the variables an instruction assigns; with a context it
// leaves out conditional assignments whose condition does not hold there.
#pragma once

class GTSInstruction;
class GTSInterpretationContext;
class UTAVLTree;

class GTSAssignedVariableFinder {
public:
  GTSAssignedVariableFinder();
  ~GTSAssignedVariableFinder();

  // Inserts each variable once (the tree does not own them); the context may be null.
  int FindAssignedVariables(GTSInstruction& instruction, UTAVLTree& variables,
                            GTSInterpretationContext* context);

private:
  int Visit(GTSInstruction& instruction);
  int VisitAssignment(GTSInstruction& assignment);

  UTAVLTree* m_Variables;
  GTSInterpretationContext* m_Context;
};
