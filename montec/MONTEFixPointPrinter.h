// MONTEFixPointPrinter: writes each assignment of an assertion as a fixpoint function of its
// own ("int" result, no parameter), declared in the header and defined in the source. Two
// assignments of one canonical text share one function, printed once per list of printed names.
//
// Status of a generated function: 0 not assigned (a read flow not yet computed, or, conditional,
// the condition does not hold); 1 assigned now; 2 already assigned, a read flow not yet computed; 3 already assigned with this value (or,
// conditional, the condition does not hold); 4 already assigned another value: a conflict.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

class GTSInstruction;
class MONTEDataMemory;
class UTList;
class UTStreamWriter;
class UTString;

class MONTEFixPointPrinter {
public:
  // printed: UTString pointers of the names already printed, owned by the caller; the items are
  // the renamer's strings.
  MONTEFixPointPrinter(MONTEDataMemory const& memory, UTStreamWriter& source,
                       UTStreamWriter& header, UTList* printed);

  int setSourcePrinter(UTStreamWriter& source);
  int printNamedInstruction(GTSInstruction& instruction);
  int printInstruction(GTSInstruction& instruction);
  int printComposition(GTSInstruction& instruction);
  int printFixPoint(GTSInstruction& instruction);
  int printAssignment(GTSInstruction& instruction);
  int printConditionalAssignment(GTSInstruction& instruction);

  // The function names of the assignments of an instruction tree, in the order the printing
  // asks for them, each once: the functions a completion loop calls.
  static void collectFunctionNames(MONTEDataMemory const& memory, GTSInstruction& instruction,
                                   std::vector<UTString*>& names);

private:
  // The function name of an assignment, from its canonical text; null without renamer.
  static UTString* FunctionName(MONTEDataMemory const& memory, GTSInstruction& instruction);
  // True when the name is new to the list of printed names, which then receives it.
  bool Claim(UTString* name);

  MONTEDataMemory const& m_Memory;
  UTStreamWriter* m_Source;
  UTStreamWriter* m_Header;
  UTList* m_Printed;
  // The texts of the printed names (a null name apart) and the number of list items they come
  // from.
  std::unordered_set<std::string> m_Claimed;
  bool m_ClaimedNull;
  std::size_t m_ClaimedItems;
};
