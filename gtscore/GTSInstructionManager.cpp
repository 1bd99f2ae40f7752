// GTSInstructionManager: owner and numbering of the instructions of a model.
#include "gtscore/GTSInstructionManager.h"

#include "gtscore/GTSExpression.h"
#include "gtscore/GTSOperator.h"
#include "gtscore/GTSVariableReference.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTString.h"
#include "utility/UTVariant.h"

// Creates the instructions of a model, numbers them and owns them until it is destroyed. Unnamed
// assignments go to one list, unnamed blocks and fixpoints to another, and named instructions of
// whatever kind to a third. One skip object is shared by every request and stays outside the lists
// until it gets a name. An instruction must sit in only one list, since the destructor frees the
// items of all three; naming therefore moves it, and m_SkipIsNamed tells whether the named list
// has taken over the skip.
GTSInstructionManager::GTSInstructionManager()
    : m_NextIndex(1), m_Assignments(new UTList()), m_Blocks(new UTList()), m_Named(new UTList()),
      m_Skip(nullptr), m_SkipIsNamed(false) {}

GTSInstructionManager::~GTSInstructionManager() {
  m_Assignments->DeleteWithItems(GTSInstruction::Free);
  m_Blocks->DeleteWithItems(GTSInstruction::Free);
  m_Named->DeleteWithItems(GTSInstruction::Free);
  // A named skip was already freed with the named list, so only an unnamed one is deleted here.
  if (!m_SkipIsNamed) delete m_Skip;
}

GTSInstruction* GTSInstructionManager::Number(GTSInstruction* instruction) {
  // The counter starts at 1, whereas a newly constructed instruction carries index 0.
  instruction->SetIndex(GetNewInstructionIndex());
  return instruction;
}

GTSInstruction* GTSInstructionManager::CreateAssignment(GTSVariableReference* variable,
                                                        GTSExpression* value) {
  // From here the manager owns the instruction, and the instruction owns the variable reference
  // and value; callers must free none of them.
  GTSInstruction* instruction = Number(new GTSInstruction(variable, value));
  m_Assignments->InsertItemLast(instruction);
  return instruction;
}

GTSInstruction* GTSInstructionManager::CreateConditionalAssignment(GTSVariableReference* variable,
                                                                   GTSExpression* condition,
                                                                   GTSExpression* value) {
  GTSInstruction* instruction = Number(new GTSInstruction(variable, condition, value));
  m_Assignments->InsertItemLast(instruction);
  return instruction;
}

GTSInstruction* GTSInstructionManager::CreateBlock(UTList* instructions) {
  // The block takes the list object, so the caller must not delete it or pass it to a second
  // block.
  GTSInstruction* instruction = Number(new GTSInstruction(GTSInstruction::Block, instructions));
  m_Blocks->InsertItemLast(instruction);
  return instruction;
}

GTSInstruction* GTSInstructionManager::CreateFixPoint(UTList* instructions) {
  GTSInstruction* instruction =
      Number(new GTSInstruction(GTSInstruction::FixPoint, instructions));
  m_Blocks->InsertItemLast(instruction);
  return instruction;
}

GTSInstruction* GTSInstructionManager::CreateSkip() {
  // Created on first use and not numbered, so a fresh skip keeps index 0. Callers share the object
  // and must not delete it.
  if (!m_Skip) m_Skip = new GTSInstruction();
  return m_Skip;
}

GTSInstruction* GTSInstructionManager::CreateProcedureAssignment(UTString const& name,
                                                                 GTSVariableReference* variable,
                                                                 GTSExpression* value) {
  GTSInstruction* instruction = Number(new GTSInstruction(variable, value));
  instruction->SetName(name);
  // Goes straight into the named list and not into m_Assignments, which would free it a second
  // time.
  m_Named->InsertItemLast(instruction);
  return instruction;
}

GTSInstruction* GTSInstructionManager::CreateProcedureConditionalAssignment(
    UTString const& name, GTSVariableReference* variable, GTSExpression* condition,
    GTSExpression* value) {
  GTSInstruction* instruction = Number(new GTSInstruction(variable, condition, value));
  instruction->SetName(name);
  m_Named->InsertItemLast(instruction);
  return instruction;
}

GTSInstruction* GTSInstructionManager::CreateProcedureBlock(UTString const& name,
                                                            UTList* instructions) {
  GTSInstruction* instruction = Number(new GTSInstruction(GTSInstruction::Block, instructions));
  instruction->SetName(name);
  m_Named->InsertItemLast(instruction);
  return instruction;
}

GTSInstruction* GTSInstructionManager::CreateProcedureFixPoint(UTString const& name,
                                                               UTList* instructions) {
  GTSInstruction* instruction =
      Number(new GTSInstruction(GTSInstruction::FixPoint, instructions));
  instruction->SetName(name);
  m_Named->InsertItemLast(instruction);
  return instruction;
}

GTSInstruction* GTSInstructionManager::CreateProcedureSkip(UTString const& name) {
  GTSInstruction* skip = CreateSkip();
  Number(skip);
  skip->SetName(name);
  // The same skip object comes back on each call, so it is inserted only once; a second entry
  // would make the destructor free it twice.
  if (!m_Named->Contains(skip)) m_Named->InsertItemLast(skip);
  m_SkipIsNamed = true;
  return skip;
}

void GTSInstructionManager::NameInstruction(GTSInstruction* instruction, UTString const& name) {
  if (!instruction) return;
  // Takes the instruction out of the unnamed lists before it joins the named one, so that it keeps
  // a single owning list. Its index does not change.
  m_Assignments->RemoveItem(instruction);
  m_Blocks->RemoveItem(instruction);
  // From now on the named list frees the skip, and the destructor must leave it alone.
  if (instruction == m_Skip) m_SkipIsNamed = true;
  instruction->SetName(name);
  if (!m_Named->Contains(instruction)) m_Named->InsertItemLast(instruction);
}

int GTSInstructionManager::MultiplyConditionByExpression(GTSExpression& extra,
                                                         GTSInstruction& instruction) {
  // Blocks, fixpoints and skips have no condition to extend: the result is 3 and the extra
  // expression stays with the caller.
  if (!instruction.IsAssignment()) return 3;
  GTSExpression* condition = instruction.GetCondition();
  // An unconditional assignment simply adopts the extra expression and changes kind: "x := v" with
  // extra e becomes "if e then x := v". The instruction will delete e, so it must be a heap object
  // that nobody else owns.
  if (!condition) {
    instruction.SetCondition(&extra);
    instruction.SetType(GTSInstruction::ConditionalAssignment);
    return 0;
  }
  // With condition c and extra e, the new condition is And(e, c), the extra term first. The old
  // condition object itself becomes the second argument, not a copy of it.
  UTList* arguments = new UTList();
  arguments->InsertItemLast(&extra);
  arguments->InsertItemLast(condition);
  instruction.SetCondition(new GTSOperator(UTVariant(static_cast<int>(GTSOperator::And)),
                                           arguments, false));
  return 0;
}

void GTSInstructionManager::DeleteInstruction(GTSInstruction* instruction) {
  if (!instruction) return;
  // The list that holds the instruction decides what happens. One found in neither the named nor
  // the block list, such as an unnamed assignment, is left untouched for the destructor.
  if (m_Named->Contains(instruction)) {
    m_Named->RemoveItem(instruction);
    // The shared skip, once named, lives in the named list; forget it so that CreateSkip never
    // hands out the deleted object and the destructor does not free it twice.
    if (instruction == m_Skip) {
      m_Skip = nullptr;
      m_SkipIsNamed = false;
    }
    delete instruction;
  } else if (m_Blocks->Contains(instruction)) {
    // Taken off the list before deletion, so the destructor does not meet the freed pointer again.
    m_Blocks->RemoveItem(instruction);
    delete instruction;
  }
}

void GTSInstructionManager::DeleteInstructions(UTList& instructions) {
  // The list passed in is only read and keeps its cells, whose pointers are stale for the
  // instructions deleted. It must not be one of the manager's own lists, because DeleteInstruction
  // removes entries from those during the walk.
  for (UTListCell* cell = instructions.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    DeleteInstruction(static_cast<GTSInstruction*>(cell->GetItem()));
  }
}

void GTSInstructionManager::Free(void* manager) {
  delete static_cast<GTSInstructionManager*>(manager);
}
