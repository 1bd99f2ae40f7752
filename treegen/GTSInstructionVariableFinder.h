// GTSInstructionVariableFinder: the variables an instruction assigns and those it reads; the
// partition groups transitions by them.
#pragma once

class GTSInstruction;
class UTAVLTree;

class GTSInstructionVariableFinder {
public:
  GTSInstructionVariableFinder();
  virtual ~GTSInstructionVariableFinder();

  // Assigned variables into the first tree, read variables into the second (the trees do not
  // own them). The result of the last finder run: the reads are not looked for when finding the
  // assigned variables failed.
  int Find(GTSInstruction& instruction, UTAVLTree& assigned, UTAVLTree& used);
  // Both into one tree.
  int Find(GTSInstruction& instruction, UTAVLTree& variables);
};
