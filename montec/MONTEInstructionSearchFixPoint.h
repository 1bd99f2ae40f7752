// MONTEInstructionSearchFixPoint: tells whether an instruction is or holds a fixpoint, which
// decides between straight-line assertion code and fixpoint functions.
#pragma once

class GTSInstruction;

class MONTEInstructionSearchFixPoint {
public:
  // 0 when the instruction is a fixpoint or a block holding one at any depth, 3 when it holds
  // none, 1 when a block without instruction list decides the answer.
  int searchFixPoint(GTSInstruction& instruction);
  int searchInComposition(GTSInstruction& instruction);
};
