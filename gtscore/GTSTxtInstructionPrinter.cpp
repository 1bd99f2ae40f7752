// GTSTxtInstructionPrinter: GTS text form of instructions.
#include "gtscore/GTSTxtInstructionPrinter.h"

#include "gtscore/GTSExpression.h"
#include "gtscore/GTSInstruction.h"
#include "gtscore/GTSResultCode.h"
#include "gtscore/GTSTxtExpressionPrinter.h"
#include "gtscore/GTSVariableReference.h"
#include "gtscore/GTSWriterText.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"

using namespace GTSWriterText;

// Writes instructions as GTS text, either with bodies in place or, in procedure form, with calls
// to named instructions. PrintInstruction and PrintNamedInstruction both lead to PrintBody, which
// selects the method for the type; blocks and fixpoints go through PrintList, which returns to
// PrintInstruction for each item. The recursion shares one indenter, so every IndentMore must be
// undone on failure paths too. When m_IsTheAssertion is set, lists lose their braces, and
// assignments and skips end their own lines.
GTSTxtInstructionPrinter::GTSTxtInstructionPrinter(int depth, bool procedureForm)
    : m_IsProcedureForm(procedureForm), m_IsTheAssertion(false) {
  IndentTo(m_Indenter, depth);
}

GTSTxtInstructionPrinter::~GTSTxtInstructionPrinter() {}

int GTSTxtInstructionPrinter::PrintInstruction(GTSInstruction& instruction,
                                               UTTextWriter& writer) {
  // The body is not visited here; PrintNamedInstruction is the method that writes it. An
  // instruction without a name has nothing to be called by, so its body is written in place.
  if (m_IsProcedureForm && !instruction.GetName().IsEmpty()) {
    Put(writer, "call ");
    writer.Write(instruction.GetName());
    writer.Write(';');
    return 0;
  }
  return PrintBody(instruction, writer);
}

int GTSTxtInstructionPrinter::PrintNamedInstruction(GTSInstruction& instruction,
                                                    UTTextWriter& writer) {
  if (m_IsProcedureForm) {
    writer.Write(instruction.GetName());
    Put(writer, " : ");
  }
  // Handled before PrintBody so that a skip stays on the line of its name; PrintSkip would add
  // indentation and a line end for the assertion.
  if (instruction.IsSkip()) {
    Put(writer, " skip;");
    return 0;
  }
  // Going through PrintInstruction instead would, in procedure form, define a named instruction as
  // a call to itself.
  return PrintBody(instruction, writer);
}

int GTSTxtInstructionPrinter::PrintBody(GTSInstruction& instruction, UTTextWriter& writer) {
  switch (instruction.GetType()) {
    case GTSInstruction::Block: return PrintComposition(instruction, writer);
    case GTSInstruction::FixPoint: return PrintFixPoint(instruction, writer);
    case GTSInstruction::ConditionalAssignment:
      return PrintConditionalAssignment(instruction, writer);
    case GTSInstruction::Assignment: return PrintAssignment(instruction, writer);
    case GTSInstruction::Skip: return PrintSkip(writer);
  }
  // Reached only for a type value outside the five cases.
  return 1;
}

int GTSTxtInstructionPrinter::PrintSkip(UTTextWriter& writer) {
  if (m_IsTheAssertion) {
    Indent(writer, m_Indenter);
    Put(writer, "skip;\n");
  } else {
    Put(writer, " skip;");
  }
  return 0;
}

int GTSTxtInstructionPrinter::PrintList(GTSInstruction& instruction, UTTextWriter& writer) {
  int result = 0;
  // Used without a null test: both callers return early when there is no list. An empty list gives
  // 0.
  UTList* instructions = instruction.GetInstructions();
  for (UTListCell* cell = instructions->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSInstruction* item = static_cast<GTSInstruction*>(cell->GetItem());
    if (!item) return 1;
    // Assignments and skips of the assertion write their own line end, so adding one here would
    // leave blank lines between them.
    if (m_IsTheAssertion) {
      result = PrintInstruction(*item, writer);
    } else {
      Indent(writer, m_Indenter);
      result = PrintInstruction(*item, writer);
      // Written before the result is tested, so a failing item still ends its line.
      writer.Write('\n');
    }
    if (!GTSResultCode::IsSuccess(result)) return result;
  }
  return result;
}

int GTSTxtInstructionPrinter::PrintComposition(GTSInstruction& instruction,
                                               UTTextWriter& writer) {
  // No list writes nothing and succeeds, whereas an empty list outside the assertion still gives a
  // pair of braces.
  if (!instruction.GetInstructions()) return 0;
  if (m_IsTheAssertion) return PrintList(instruction, writer);
  // Ends the line begun by the caller. The braces then stand one step deeper than the current
  // depth and the instructions two steps deeper.
  writer.Write('\n');
  m_Indenter.IndentMore();
  Indent(writer, m_Indenter);
  Put(writer, "{\n");
  m_Indenter.IndentMore();
  int result = PrintList(instruction, writer);
  m_Indenter.IndentLess();
  // On failure the closing brace is left out, but both indentation steps are still taken back.
  if (GTSResultCode::IsSuccess(result)) {
    Indent(writer, m_Indenter);
    writer.Write('}');
  }
  m_Indenter.IndentLess();
  return result;
}

int GTSTxtInstructionPrinter::PrintFixPoint(GTSInstruction& instruction, UTTextWriter& writer) {
  if (!instruction.GetInstructions()) return 0;
  // The keyword takes its own line and pushes the block one step in; the matching IndentLess at
  // the end depends on the same flag.
  if (m_IsProcedureForm) {
    Put(writer, "fixpoint\n");
    m_Indenter.IndentMore();
  }
  int result;
  if (m_IsTheAssertion) {
    result = PrintList(instruction, writer);
  } else {
    Indent(writer, m_Indenter);
    Put(writer, "{\n");
    m_Indenter.IndentMore();
    result = PrintList(instruction, writer);
    m_Indenter.IndentLess();
    if (GTSResultCode::IsSuccess(result)) {
      Indent(writer, m_Indenter);
      writer.Write('}');
    }
  }
  if (m_IsProcedureForm) m_Indenter.IndentLess();
  return result;
}

int GTSTxtInstructionPrinter::PrintAssignment(GTSInstruction& instruction,
                                              UTTextWriter& writer) {
  GTSVariableReference* variable = instruction.GetVariableReference();
  GTSExpression* value = instruction.GetExpression();
  if (!variable || !value) return 1;
  // One printer can serve both sides because a variable reference leaves m_IsBare alone: the
  // value's outermost infix operator still prints without parentheses.
  GTSTxtExpressionPrinter printer(m_Indenter.GetIndentationDepth());
  if (m_IsTheAssertion) Indent(writer, m_Indenter);
  int result = printer.PrintExpression(*variable, writer);
  Put(writer, " := ");
  // After a failed variable the value is skipped, yet the assignment sign and semicolon are
  // written and the failure code is returned.
  if (GTSResultCode::IsSuccess(result)) result = printer.PrintExpression(*value, writer);
  writer.Write(';');
  if (m_IsTheAssertion) writer.Write('\n');
  return result;
}

int GTSTxtInstructionPrinter::PrintConditionalAssignment(GTSInstruction& instruction,
                                                         UTTextWriter& writer) {
  GTSExpression* condition = instruction.GetCondition();
  GTSVariableReference* variable = instruction.GetVariableReference();
  GTSExpression* value = instruction.GetExpression();
  if (!condition || !variable || !value) return 1;
  // Shared by all three parts, so an operator in the condition costs the value its bare form: with
  // an infix name x, the line reads if a x b then v := ( c x d );
  GTSTxtExpressionPrinter printer(m_Indenter.GetIndentationDepth());
  Indent(writer, m_Indenter);
  Put(writer, "if ");
  int result = printer.PrintExpression(*condition, writer);
  Put(writer, " then ");
  // Each part is printed only if those before it succeeded, which keeps the first failure code as
  // the result; the fixed words go out regardless.
  if (GTSResultCode::IsSuccess(result)) result = printer.PrintExpression(*variable, writer);
  Put(writer, " := ");
  if (GTSResultCode::IsSuccess(result)) result = printer.PrintExpression(*value, writer);
  writer.Write(';');
  if (m_IsTheAssertion) writer.Write('\n');
  return result;
}
