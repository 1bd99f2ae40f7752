// GTSUsedVariableFinder: collects the variables an instruction reads in its expressions and
// conditions, or only the flow variables among them.
#pragma once

class GTSInstruction;
class UTAVLTree;

class GTSUsedVariableFinder {
public:
  GTSUsedVariableFinder();
  virtual ~GTSUsedVariableFinder();

  int Find(GTSInstruction& instruction, UTAVLTree& variables);
  int FindUsedResetVariables(GTSInstruction& instruction, UTAVLTree& variables);

  static void Free(void* finder);

private:
  int Visit(GTSInstruction& instruction, int depth);

  UTAVLTree* m_Variables;
  bool m_FlowOnly;
};
