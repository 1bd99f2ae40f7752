// MONTEAffectedInstructionVisitor: the walk of assertion instructions for the dependency map.
#include "montec/MONTEAffectedInstructionVisitor.h"

#include "gtscore/GTSInstruction.h"
#include "gtscore/GTSVariable.h"
#include "gtscore/GTSVariableReference.h"
#include "montec/MONTEAffectedExpressionVisitor.h"
#include "montec/MONTEAffectedMap.h"
#include "montec/MONTEDataMemory.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"

// Routes an instruction by its kind and turns the assignments it reaches into map entries. Blocks
// and fixpoints recurse through visitInstruction, which leaves out named instructions;
// visitNamedInstruction is the way in for those, so a caller must hand them over itself. Both
// kinds of assignment end in Enter, which fills the map held by the data memory.
int MONTEAffectedInstructionVisitor::Dispatch(GTSInstruction& instruction) {
  switch (instruction.GetType()) {
    case GTSInstruction::Block: return visitComposition(instruction);
    case GTSInstruction::FixPoint: return visitFixPoint(instruction);
    case GTSInstruction::ConditionalAssignment: return visitConditionalAssignment(instruction);
    case GTSInstruction::Assignment: return visitAssignment(instruction);
    default: return 0;
  }
}

int MONTEAffectedInstructionVisitor::visitNamedInstruction(GTSInstruction& instruction) {
  return Dispatch(instruction);
}

int MONTEAffectedInstructionVisitor::visitInstruction(GTSInstruction& instruction) {
  // Going down here as well would walk a named instruction once more for each instruction that
  // contains it.
  if (!instruction.GetName().IsEmpty()) return 0;
  return Dispatch(instruction);
}

int MONTEAffectedInstructionVisitor::visitComposition(GTSInstruction& instruction) {
  UTList* instructions = instruction.GetInstructions();
  if (!instructions) return 1;
  int result = 0;
  for (UTListCell* cell = instructions->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSInstruction* entry = static_cast<GTSInstruction*>(cell->GetItem());
    // A failing entry does not stop a block: entries giving 1 then 0 are both visited and the
    // block returns 0.
    result = entry ? visitInstruction(*entry) : 1;
  }
  return result;
}

int MONTEAffectedInstructionVisitor::visitFixPoint(GTSInstruction& instruction) {
  UTList* instructions = instruction.GetInstructions();
  if (!instructions) return 1;
  int result = 0;
  // Any result but 0 ends the loop, even a 3 or 5 that an argument walk would let pass.
  for (UTListCell* cell = instructions->GetNthCell(1); cell && result == 0;
       cell = cell->GetNextCell()) {
    GTSInstruction* entry = static_cast<GTSInstruction*>(cell->GetItem());
    if (!entry) return 1;
    result = visitInstruction(*entry);
  }
  return result;
}

// Callers must have checked the expression, and the condition when withCondition is set, since
// both are dereferenced here without a test.
int MONTEAffectedInstructionVisitor::Enter(GTSInstruction& instruction, bool withCondition) {
  GTSVariableReference* target = instruction.GetVariableReference();
  MONTEAffectedMap* map = m_Memory->getAffectedFlowVars();
  if (!target || !target->GetVariable() || !map) return 1;
  // One visitor serves both expressions: for "if c then x := a", the cells of a and of c both list
  // x.
  MONTEAffectedExpressionVisitor visitor(target->GetVariable()->GetId(), *map);
  int result = visitor.VisitExpression(*instruction.GetExpression());
  if (withCondition) result = visitor.VisitExpression(*instruction.GetCondition());
  return result;
}

int MONTEAffectedInstructionVisitor::visitAssignment(GTSInstruction& instruction) {
  if (!instruction.GetExpression()) return 1;
  return Enter(instruction, false);
}

int MONTEAffectedInstructionVisitor::visitConditionalAssignment(GTSInstruction& instruction) {
  if (!instruction.GetExpression() || !instruction.GetCondition()) return 1;
  return Enter(instruction, true);
}
