// GTSXmlInstructionPrinter: writes instructions as GTS XML ("block", "fixpoint", "assignment",
// "conditional-assignment", "skip"; "procedure" references in optimised models). For the
// assertion it leaves out every block and fixpoint wrapper, at every depth.
#pragma once

#include "gtscore/GTSXmlExpressionPrinter.h"
#include "utility/UTIndenter.h"

class GTSExpression;
class GTSInstruction;
class UTTextWriter;

class GTSXmlInstructionPrinter {
public:
  explicit GTSXmlInstructionPrinter(int depth);
  ~GTSXmlInstructionPrinter();

  // Optimised model: a named instruction met anywhere but as the procedure being defined is
  // written as a reference to the procedure.
  void SetIsOptimizedModel() { m_IsOptimizedModel = true; }
  // Assertion mode: blocks and fixpoints contribute only their instructions.
  void SetIsTheAssertion() { m_IsTheAssertion = true; }

  // Result 1 for a missing part (an assignment without variable or value, a null instruction
  // in a list); lists are written in full and give the last item's result.
  int PrintInstruction(GTSInstruction& instruction, UTTextWriter& writer);
  // A procedure definition: "define-procedure" around the instruction with its wrapper when the
  // optimised-model flag is set, else the instruction alone.
  int PrintNamedInstruction(GTSInstruction& instruction, UTTextWriter& writer);
  // The content of the "assignment" and "conditional-assignment" elements.
  int PrintAssignment(GTSInstruction& instruction, UTTextWriter& writer);
  int PrintConditionalAssignment(GTSInstruction& instruction, UTTextWriter& writer);
  // The instructions of a fixpoint or block, without wrapper.
  int PrintFixPoint(GTSInstruction& instruction, UTTextWriter& writer);
  int PrintComposition(GTSInstruction& instruction, UTTextWriter& writer);

  static void Free(void* printer);

private:
  // The instruction in full, even when it is named.
  int PrintBody(GTSInstruction& instruction, UTTextWriter& writer);
  int PrintList(GTSInstruction& instruction, UTTextWriter& writer);
  int PrintExpression(GTSExpression* expression, UTTextWriter& writer);

  UTIndenter m_Indenter;
  bool m_IsOptimizedModel;
  bool m_IsTheAssertion;
  // perf: one expression printer for every assignment; building a printer's indentation for
  // each expression took a twentieth of the writing of a large model.
  GTSXmlExpressionPrinter m_ExpressionPrinter;
};
