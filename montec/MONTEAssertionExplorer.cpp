// MONTEAssertionExplorer: assertion functions to re-run per variable.
#include "montec/MONTEAssertionExplorer.h"

#include "gtscore/GTSInstruction.h"
#include "montec/MONTEDataMemory.h"
#include "montec/MONTEExpressionExplorer.h"
#include "montec/MONTEInstructionHasher.h"
#include "montec/MONTEObfuscation.h"
#include "utility/UTFreePrimitiveType.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTString.h"

// Explores assertion instructions and builds, per variable identifier, the list of function names
// to register. An assignment goes through three steps: MONTEExpressionExplorer lists the
// identifiers read, FunctionName turns the instruction into the name of its function, and Record
// adds that name to the cell of each identifier. m_Cells holds the ordered result and m_Recorded
// the same names for a fast duplicate test, so the two must be extended together.
MONTEAssertionExplorer::MONTEAssertionExplorer(MONTEDataMemory const& memory)
    : m_Memory(memory) {
  int n = memory.getVariablesNumber();
  m_Cells = new UTArray(n > 0 ? n : 1);
  for (int i = 0; i < n; ++i) m_Cells->SetCell(i, new UTList());
  m_Recorded.resize(n);
}

MONTEAssertionExplorer::~MONTEAssertionExplorer() {
  m_Cells->DeleteWithItems(FreeAssertionsByVarArray);
}

void MONTEAssertionExplorer::FreeAssertionsByVarArray(void* cell) {
  if (cell) static_cast<UTList*>(cell)->DeleteWithItems(UTString::Free);
}

int MONTEAssertionExplorer::ExploreAssertion(GTSInstruction& instruction) {
  switch (instruction.GetType()) {
    case GTSInstruction::ConditionalAssignment: return ExploreConditionalAssignment(instruction);
    case GTSInstruction::Assignment: return ExploreAssignment(instruction);
    case GTSInstruction::Block:
    case GTSInstruction::FixPoint:
      if (!instruction.GetInstructions()) return 1;
      return ExploreListOfInstructions(*instruction.GetInstructions());
    default: return 0;
  }
}

int MONTEAssertionExplorer::ExploreListOfInstructions(UTList& instructions) {
  int result = 0;
  for (UTListCell* cell = instructions.GetNthCell(1); cell && result == 0;
       cell = cell->GetNextCell()) {
    GTSInstruction* instruction = static_cast<GTSInstruction*>(cell->GetItem());
    if (!instruction) return 1;
    result = ExploreAssertion(*instruction);
  }
  return result;
}

// The hashed text is only the key of the lookup and is deleted here; the returned name stays with
// the renamer, so callers must not delete it. Null without a renamer.
UTString* MONTEAssertionExplorer::FunctionName(GTSInstruction& instruction) {
  MONTEObfuscation* renamer = MONTEObfuscation::Get();
  if (!renamer) return nullptr;
  UTString* text = MONTEInstructionHasher(m_Memory, 5).HashInstruction(instruction);
  UTString* name = renamer->GetAssertionName(text);
  delete text;
  return name;
}

void MONTEAssertionExplorer::Record(UTList& identifiers, UTString* name) {
  for (UTListCell* cell = identifiers.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    int id = *static_cast<int*>(cell->GetItem());
    UTList* names = static_cast<UTList*>(m_Cells->GetCell(id));
    // The array has one slot even for zero variables, so an index within the array does not by
    // itself prove that m_Recorded has that entry.
    if (!names || id >= static_cast<int>(m_Recorded.size())) continue;
    // The set compares pointers, which works because the renamer keeps one string per canonical
    // text. The cell gets its own copy because the destructor deletes the strings in the cells.
    if (m_Recorded[id].insert(name).second) names->InsertItemLast(new UTString(*name));
  }
}

int MONTEAssertionExplorer::ExploreAssignment(GTSInstruction& instruction) {
  if (!instruction.GetExpression()) return 1;
  UTList* identifiers = nullptr;
  int result = MONTEExpressionExplorer().ExploreExpression(*instruction.GetExpression(), identifiers);
  if (result != 0) return result;
  UTString* name = FunctionName(instruction);
  if (name) Record(*identifiers, name);
  // The identifier list is owned here and is released with or without a name.
  identifiers->DeleteWithItems(UTFreePrimitiveType::FreeInt);
  return name ? 0 : 1;
}

int MONTEAssertionExplorer::ExploreConditionalAssignment(GTSInstruction& instruction) {
  if (!instruction.GetExpression() || !instruction.GetCondition()) return 1;
  UTList* condition = nullptr;
  int result = MONTEExpressionExplorer().ExploreExpression(*instruction.GetCondition(), condition);
  if (result != 0) return result;
  UTList* value = nullptr;
  result = MONTEExpressionExplorer().ExploreExpression(*instruction.GetExpression(), value);
  if (result != 0) {
    // The condition's list already exists at this point and would leak without this.
    condition->DeleteWithItems(UTFreePrimitiveType::FreeInt);
    return result;
  }
  UTString* name = FunctionName(instruction);
  if (name) {
    // For "if a > 0 then x := a + b", the first call records the name under a and b; the a of the
    // condition is then a duplicate and adds nothing.
    Record(*value, name);
    Record(*condition, name);
  }
  value->DeleteWithItems(UTFreePrimitiveType::FreeInt);
  condition->DeleteWithItems(UTFreePrimitiveType::FreeInt);
  return name ? 0 : 1;
}
