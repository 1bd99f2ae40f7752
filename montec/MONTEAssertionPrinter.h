// MONTEAssertionPrinter: writes an instruction without fixpoint as straight-line C++: each
// assignment stores its value and marks its variable as assigned.
#pragma once

class GTSInstruction;
class MONTEDataMemory;
class UTStreamWriter;

class MONTEAssertionPrinter {
public:
  explicit MONTEAssertionPrinter(MONTEDataMemory const& memory);

  // Sets the writer and prints; the result of the last assignment printed (1 for a missing
  // item, expression or name), 0 for a fixpoint (written as nothing) and a skip (a line feed).
  int printAssertion(GTSInstruction& instruction, UTStreamWriter& writer);
  int printComposition(GTSInstruction& instruction);
  int printAssignment(GTSInstruction& instruction);
  int printConditionalAssignment(GTSInstruction& instruction);

private:
  int Print(GTSInstruction& instruction);

  UTStreamWriter* m_Writer;
  MONTEDataMemory const& m_Memory;
};
