// MONTEFixPointInstructionExplorer: the variables an instruction tree assigns, in order and
// with repetitions; the generated flag-reset and completion functions walk them.
#pragma once

#include "utility/UTList.h"

class GTSInstruction;

class MONTEFixPointInstructionExplorer {
public:
  MONTEFixPointInstructionExplorer();
  ~MONTEFixPointInstructionExplorer();

  // Appends to the list: 0, or 1 for a missing list or item where it decides.
  int exploreInstruction(GTSInstruction& instruction);
  int exploreComposition(GTSInstruction& instruction);
  int exploreFixPoint(GTSInstruction& instruction);

  // GTSVariable pointers, owned by the explorer (not the variables); may be sorted in place.
  UTList* getInvolvedVars() { return m_Involved; }

private:
  MONTEFixPointInstructionExplorer(MONTEFixPointInstructionExplorer const&) = delete;
  MONTEFixPointInstructionExplorer& operator=(MONTEFixPointInstructionExplorer const&) = delete;

  UTList* m_Involved;
};
