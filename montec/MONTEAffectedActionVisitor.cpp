// MONTEAffectedActionVisitor: the walk of an action for the variables-by-actions table.
#include "montec/MONTEAffectedActionVisitor.h"

#include "gtscore/GTSInstruction.h"
#include "gtscore/GTSVariable.h"
#include "gtscore/GTSVariableReference.h"
#include "montec/MONTEDataMemory.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"

// Walks an action tree and records the identifier of each assignment's target in the data memory
// under m_Index. Blocks and fixpoints pass their entries through VisitInstruction back to this
// switch, and both forms of assignment end in Record. Right-hand sides and conditions are only
// tested for presence, so variables that are merely read are not recorded. Other kinds, such as a
// skip, succeed without recording.
int MONTEAffectedActionVisitor::Dispatch(GTSInstruction& instruction) {
  switch (instruction.GetType()) {
    case GTSInstruction::Block: return VisitComposition(instruction);
    case GTSInstruction::FixPoint: return VisitFixPoint(instruction);
    case GTSInstruction::ConditionalAssignment: return VisitConditionalAssignment(instruction);
    case GTSInstruction::Assignment: return VisitAssignment(instruction);
    default: return 0;
  }
}

int MONTEAffectedActionVisitor::VisitAction(GTSInstruction& action) { return Dispatch(action); }

// A procedure named inside an action is entered: the action printer writes it in place, so the
// variables it assigns change with the firing like any other.
int MONTEAffectedActionVisitor::VisitInstruction(GTSInstruction& instruction) {
  return Dispatch(instruction);
}

int MONTEAffectedActionVisitor::VisitComposition(GTSInstruction& instruction) {
  UTList* instructions = instruction.GetInstructions();
  if (!instructions) return 0;
  int result = 0;
  for (UTListCell* cell = instructions->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSInstruction* entry = static_cast<GTSInstruction*>(cell->GetItem());
    // No early exit: entries after a failed one are still visited and their targets recorded.
    result = entry ? VisitInstruction(*entry) : 1;
  }
  return result;
}

// Visits the body once, since repeating it would assign the same variables. A missing list is an
// error here, unlike in a block, while an empty one gives 0.
int MONTEAffectedActionVisitor::VisitFixPoint(GTSInstruction& instruction) {
  UTList* instructions = instruction.GetInstructions();
  if (!instructions) return 1;
  int result = 0;
  for (UTListCell* cell = instructions->GetNthCell(1); cell && result == 0;
       cell = cell->GetNextCell()) {
    GTSInstruction* entry = static_cast<GTSInstruction*>(cell->GetItem());
    if (!entry) return 1;
    result = VisitInstruction(*entry);
  }
  return result;
}

// With m_Index 2 and a target whose identifier is 7, this inserts the pair (2, 7) and returns the
// memory's own result.
int MONTEAffectedActionVisitor::Record(GTSInstruction& instruction) {
  GTSVariableReference* target = instruction.GetVariableReference();
  if (!target || !target->GetVariable()) return 1;
  return m_Memory->insertAffectedVarsByActions(m_Index, target->GetVariable()->GetId());
}

int MONTEAffectedActionVisitor::VisitAssignment(GTSInstruction& instruction) {
  if (!instruction.GetExpression()) return 1;
  return Record(instruction);
}

// The target is recorded whether or not the condition would hold at firing, because the table
// lists what the action may change.
int MONTEAffectedActionVisitor::VisitConditionalAssignment(GTSInstruction& instruction) {
  if (!instruction.GetExpression() || !instruction.GetCondition()) return 1;
  return Record(instruction);
}
