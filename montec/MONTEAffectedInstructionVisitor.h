// MONTEAffectedInstructionVisitor: enters into the data memory's dependency map the
// dependencies of every assignment of an assertion instruction.
#pragma once

class GTSInstruction;
class MONTEDataMemory;

class MONTEAffectedInstructionVisitor {
public:
  explicit MONTEAffectedInstructionVisitor(MONTEDataMemory& memory) : m_Memory(&memory) {}
  virtual ~MONTEAffectedInstructionVisitor() {}

  // By kind, whatever the name: named instructions are visited on their own.
  int visitNamedInstruction(GTSInstruction& instruction);
  // Inside another instruction: a named instruction gives 0 and is not entered.
  int visitInstruction(GTSInstruction& instruction);
  // The last entry's result; 1 without list, 1 for a null entry.
  int visitComposition(GTSInstruction& instruction);
  // Stops at the first entry that does not give 0.
  int visitFixPoint(GTSInstruction& instruction);
  int visitAssignment(GTSInstruction& instruction);
  // The right-hand side, then the condition, whose result is returned.
  int visitConditionalAssignment(GTSInstruction& instruction);

private:
  int Dispatch(GTSInstruction& instruction);
  int Enter(GTSInstruction& instruction, bool withCondition);

  MONTEDataMemory* m_Memory;
};
