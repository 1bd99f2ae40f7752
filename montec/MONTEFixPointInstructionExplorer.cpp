// MONTEFixPointInstructionExplorer: assigned variables of blocks and fixpoints.
#include "montec/MONTEFixPointInstructionExplorer.h"

#include "gtscore/GTSInstruction.h"
#include "gtscore/GTSVariableReference.h"
#include "montec/MONTEItems.h"

// Collects the variables assigned in an instruction tree into one list that grows over successive
// calls. exploreInstruction dispatches on the instruction type, and the walkers for blocks and
// fixpoints call it back for their items. An assignment without a variable is passed over with
// result 0.
MONTEFixPointInstructionExplorer::MONTEFixPointInstructionExplorer() : m_Involved(new UTList()) {}

MONTEFixPointInstructionExplorer::~MONTEFixPointInstructionExplorer() { delete m_Involved; }

int MONTEFixPointInstructionExplorer::exploreInstruction(GTSInstruction& instruction) {
  switch (instruction.GetType()) {
  case GTSInstruction::Block:
    return exploreComposition(instruction);
  case GTSInstruction::FixPoint:
    return exploreFixPoint(instruction);
  case GTSInstruction::Assignment:
  case GTSInstruction::ConditionalAssignment:
    if (instruction.GetVariableReference() && instruction.GetVariableReference()->GetVariable())
      m_Involved->InsertItemLast(instruction.GetVariableReference()->GetVariable());
    return 0;
  default:
    return 0;
  }
}

// A block visits all its items and answers with the last one's result; an absent list counts as an
// empty block.
int MONTEFixPointInstructionExplorer::exploreComposition(GTSInstruction& instruction) {
  if (!instruction.GetInstructions())
    return 0;
  int result = 0;
  for (void* item : MONTEItems(instruction.GetInstructions()))
    result = item ? exploreInstruction(*static_cast<GTSInstruction*>(item)) : 1;
  return result;
}

// Unlike a block, a fixpoint needs its list and stops at the first item that fails, so variables
// after it stay uncollected.
int MONTEFixPointInstructionExplorer::exploreFixPoint(GTSInstruction& instruction) {
  if (!instruction.GetInstructions())
    return 1;
  int result = 0;
  for (void* item : MONTEItems(instruction.GetInstructions())) {
    if (result != 0)
      break;
    result = item ? exploreInstruction(*static_cast<GTSInstruction*>(item)) : 1;
  }
  return result;
}
