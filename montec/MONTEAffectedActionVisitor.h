// MONTEAffectedActionVisitor: records in the data memory the identifiers of the variables a
// transition's action assigns, under the transition's 0-based index.
#pragma once

class GTSInstruction;
class MONTEDataMemory;

class MONTEAffectedActionVisitor {
public:
  MONTEAffectedActionVisitor(MONTEDataMemory& memory, int index)
      : m_Memory(&memory), m_Index(index) {}
  virtual ~MONTEAffectedActionVisitor() {}

  int VisitAction(GTSInstruction& action);
  // Inside another instruction, named or not.
  int VisitInstruction(GTSInstruction& instruction);
  // 0 without list; the last entry's result (1 for a null entry).
  int VisitComposition(GTSInstruction& instruction);
  int VisitFixPoint(GTSInstruction& instruction);
  int VisitAssignment(GTSInstruction& instruction);
  int VisitConditionalAssignment(GTSInstruction& instruction);

private:
  int Dispatch(GTSInstruction& instruction);
  int Record(GTSInstruction& instruction);

  MONTEDataMemory* m_Memory;
  int m_Index;
};
