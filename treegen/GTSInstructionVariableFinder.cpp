// GTSInstructionVariableFinder: assigned and read variables of an instruction.
#include "treegen/GTSInstructionVariableFinder.h"

#include "gtsengine/GTSAssignedVariableFinder.h"
#include "gtsengine/GTSUsedVariableFinder.h"

// Collects the variables an instruction writes and reads by running two engine finders in turn,
// each filling a tree given by the caller.
GTSInstructionVariableFinder::GTSInstructionVariableFinder() = default;

GTSInstructionVariableFinder::~GTSInstructionVariableFinder() = default;

int GTSInstructionVariableFinder::Find(GTSInstruction& instruction, UTAVLTree& assigned,
                                       UTAVLTree& used) {
  GTSAssignedVariableFinder assignedFinder;
  int code = assignedFinder.FindAssignedVariables(instruction, assigned, nullptr);
  // The second finder has not run yet, so no read variable has been added.
  if (code != 0) return code;
  GTSUsedVariableFinder usedFinder;
  return usedFinder.Find(instruction, used);
}

int GTSInstructionVariableFinder::Find(GTSInstruction& instruction, UTAVLTree& variables) {
  // Passing one tree twice merges both sets, assigned variables first.
  return Find(instruction, variables, variables);
}
