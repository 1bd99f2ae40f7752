// MONTEActionPrinter: writes a transition's action as C++ statements of its firing function and
// lists the generated names of the variables it assigns, in assignment order (repeats kept).
// Right-hand sides and conditions read state variables through their committed values, so an
// action sees the state before the firing ({x := y; y := x} swaps), as the execution engine runs
// it.
#pragma once

#include "utility/UTList.h"

class GTSInstruction;
class MONTEDataMemory;
class UTStreamWriter;

class MONTEActionPrinter {
public:
  explicit MONTEActionPrinter(MONTEDataMemory const& memory);
  // Frees the list, not the names (the renamer's).
  ~MONTEActionPrinter();

  // By kind: block, conditional assignment, assignment; a skip writes "\n"; a fixpoint nothing.
  // A named procedure is printed in place. A result code; an action that assigns a flow
  // variable fails (reported through MONTECMessenger) after its "::NOK::" marker.
  int printInstruction(GTSInstruction& instruction, UTStreamWriter& writer);
  // UTString items owned by the renamer.
  UTList* getAssignedVars() { return &m_Assigned; }

  int printComposition(GTSInstruction& instruction);
  int printAssignment(GTSInstruction& instruction);
  int printConditionalAssignment(GTSInstruction& instruction);

private:
  MONTEActionPrinter(MONTEActionPrinter const&) = delete;
  MONTEActionPrinter& operator=(MONTEActionPrinter const&) = delete;

  int Print(GTSInstruction& instruction);
  // Target "->HJJJLEGR = " value, the name listed; 1 when the target is a flow variable.
  int PrintTarget(GTSInstruction& instruction, char const* indentation, char const* marker);

  UTStreamWriter* m_Writer;
  MONTEDataMemory const& m_Memory;
  UTList m_Assigned;
};
