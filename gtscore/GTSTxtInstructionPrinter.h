// GTSTxtInstructionPrinter: writes instructions in GTS text syntax. In procedure form named
// instructions are written as calls and fixpoints carry their keyword; in assertion mode
// blocks and fixpoints vanish and every assignment stands on its own line.
#pragma once

#include "utility/UTIndenter.h"

class GTSInstruction;
class UTTextWriter;

class GTSTxtInstructionPrinter {
public:
  GTSTxtInstructionPrinter(int depth, bool procedureForm);
  ~GTSTxtInstructionPrinter();

  void SetIsTheAssertion() { m_IsTheAssertion = true; }

  // 1 for a missing part or a null instruction in a list (which stops the list there).
  int PrintInstruction(GTSInstruction& instruction, UTTextWriter& writer);
  // A procedure's definition: in procedure form its name and " : " first, then the body,
  // never as a call.
  int PrintNamedInstruction(GTSInstruction& instruction, UTTextWriter& writer);
  int PrintComposition(GTSInstruction& instruction, UTTextWriter& writer);
  int PrintFixPoint(GTSInstruction& instruction, UTTextWriter& writer);
  int PrintAssignment(GTSInstruction& instruction, UTTextWriter& writer);
  int PrintConditionalAssignment(GTSInstruction& instruction, UTTextWriter& writer);

private:
  int PrintBody(GTSInstruction& instruction, UTTextWriter& writer);
  int PrintSkip(UTTextWriter& writer);
  // Every instruction of the list on its own line, or only the instructions in assertion mode.
  int PrintList(GTSInstruction& instruction, UTTextWriter& writer);

  UTIndenter m_Indenter;
  bool m_IsProcedureForm;
  bool m_IsTheAssertion;
};
