// GTSInstructionManager: creates, numbers, names and owns every instruction of one model.
// Invariant: each instruction it made is in exactly one of its three lists, except the shared
// skip, which is in the named list only once it has been named; indices come from one counter.
#pragma once

#include "gtscore/GTSInstruction.h"

class GTSExpression;
class GTSVariableReference;
class UTList;
class UTString;

class GTSInstructionManager {
public:
  GTSInstructionManager();
  // Frees the assignments, then the blocks, then the named instructions, then the shared skip
  // unless it went with the named ones.
  ~GTSInstructionManager();

  // The next index (1 for the first call), then counts up.
  unsigned int GetNewInstructionIndex() { return m_NextIndex++; }

  // Each Create returns the new (or shared) instruction, owned by the manager.
  GTSInstruction* CreateAssignment(GTSVariableReference* variable, GTSExpression* value);
  GTSInstruction* CreateConditionalAssignment(GTSVariableReference* variable,
                                              GTSExpression* condition, GTSExpression* value);
  GTSInstruction* CreateBlock(UTList* instructions);
  GTSInstruction* CreateFixPoint(UTList* instructions);
  // The one shared skip, created on the first call; index 0 until it is named.
  GTSInstruction* CreateSkip();
  GTSInstruction* CreateProcedureAssignment(UTString const& name, GTSVariableReference* variable,
                                            GTSExpression* value);
  GTSInstruction* CreateProcedureConditionalAssignment(UTString const& name,
                                                       GTSVariableReference* variable,
                                                       GTSExpression* condition,
                                                       GTSExpression* value);
  GTSInstruction* CreateProcedureBlock(UTString const& name, UTList* instructions);
  GTSInstruction* CreateProcedureFixPoint(UTString const& name, UTList* instructions);
  // Renumbers and renames the one shared skip and lists it among the named instructions.
  GTSInstruction* CreateProcedureSkip(UTString const& name);
  // Moves the instruction to the named list under the name.
  void NameInstruction(GTSInstruction* instruction, UTString const& name);

  // Conjoins extra into an assignment's condition: and(extra, old condition), or extra alone
  // (making it conditional). 0 on an assignment; 3 and no change for any other instruction.
  int MultiplyConditionByExpression(GTSExpression& extra, GTSInstruction& instruction);

  UTList* GetAssignments() const { return m_Assignments; }
  UTList* GetBlocks() const { return m_Blocks; }
  UTList* GetNamedInstructions() const { return m_Named; }

  // Deletes a named instruction or a block and forgets it; others (assignments, the unnamed
  // skip) are left alone; null is ignored.
  void DeleteInstruction(GTSInstruction* instruction);
  // DeleteInstruction of every non-null item; the list itself is not changed.
  void DeleteInstructions(UTList& instructions);

  static void Free(void* manager);

private:
  GTSInstructionManager(GTSInstructionManager const&) = delete;
  GTSInstructionManager& operator=(GTSInstructionManager const&) = delete;

  GTSInstruction* Number(GTSInstruction* instruction);

  unsigned int m_NextIndex;
  UTList* m_Assignments;
  UTList* m_Blocks;
  UTList* m_Named;
  GTSInstruction* m_Skip;
  bool m_SkipIsNamed;
};
