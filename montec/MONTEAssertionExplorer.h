// MONTEAssertionExplorer: for every variable, the names of the assertion functions whose
// instruction reads it (in its right-hand side or condition), each once, in the order the
// assertion first reads the variable. The interface generator writes one registration per name.
#pragma once

#include <unordered_set>
#include <vector>

#include "utility/UTArray.h"

class GTSInstruction;
class MONTEDataMemory;
class UTList;
class UTString;

class MONTEAssertionExplorer {
public:
  // One empty cell per variable the data memory counts.
  explicit MONTEAssertionExplorer(MONTEDataMemory const& memory);
  // Deletes every cell with its strings.
  ~MONTEAssertionExplorer();

  // Cell i (UTList of UTString, owned here) lists the names for the variable of identifier i;
  // GetCell gives null outside the array.
  UTArray& GetAssertionsByVar() { return *m_Cells; }

  // Block and fixpoint: their list (1 without); assignments as below; anything else 0.
  int ExploreAssertion(GTSInstruction& instruction);
  // In order while the results are exactly 0; 1 for a null entry.
  int ExploreListOfInstructions(UTList& instructions);
  int ExploreAssignment(GTSInstruction& instruction);
  // The right-hand side's variables first, then the condition's.
  int ExploreConditionalAssignment(GTSInstruction& instruction);

  static void FreeAssertionsByVarArray(void* cell);

private:
  MONTEAssertionExplorer(MONTEAssertionExplorer const&) = delete;
  MONTEAssertionExplorer& operator=(MONTEAssertionExplorer const&) = delete;

  UTString* FunctionName(GTSInstruction& instruction);
  void Record(UTList& identifiers, UTString* name);

  MONTEDataMemory const& m_Memory;
  UTArray* m_Cells;
  // The names already in each cell, by the renamer's string (one per canonical text): a widely
  // read variable would make the test of each new name against the list quadratic.
  std::vector<std::unordered_set<UTString const*>> m_Recorded;
};
