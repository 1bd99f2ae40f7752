// MONTEActionPrinter: the statements of transition actions.
#include "montec/MONTEActionPrinter.h"

#include "gtscore/GTSInstruction.h"
#include "gtscore/GTSResultCode.h"
#include "gtscore/GTSVariable.h"
#include "gtscore/GTSVariableReference.h"
#include "montec/MONTECMessenger.h"
#include "montec/MONTEConditionPrinter.h"
#include "montec/MONTEDataMemory.h"
#include "montec/MONTEExpressionPrinter.h"
#include "montec/MONTEObfuscation.h"
#include "utility/UTListCell.h"
#include "utility/UTStreamWriter.h"
#include "utility/UTString.h"

// Turns an action tree into text by recursion: Print picks a routine by instruction kind, a block
// hands its entries back to Print, and both forms of assignment end in PrintTarget, which writes
// the statement and appends the target's name to m_Assigned. printInstruction has to run first,
// because it sets the writer the other routines share. A failing result ends the enclosing blocks
// at once, but text already written stays in the writer.
MONTEActionPrinter::MONTEActionPrinter(MONTEDataMemory const& memory)
    : m_Writer(nullptr), m_Memory(memory) {}

MONTEActionPrinter::~MONTEActionPrinter() { m_Assigned.RemoveItems(); }

// Keeps the writer's address after returning, so the writer must outlive later direct calls to the
// public print methods. The list of assigned names is not cleared here: a second action adds to
// it.
int MONTEActionPrinter::printInstruction(GTSInstruction& instruction, UTStreamWriter& writer) {
  m_Writer = &writer;
  return Print(instruction);
}

int MONTEActionPrinter::Print(GTSInstruction& instruction) {
  switch (instruction.GetType()) {
    case GTSInstruction::Block: return printComposition(instruction);
    case GTSInstruction::ConditionalAssignment: return printConditionalAssignment(instruction);
    case GTSInstruction::Assignment: return printAssignment(instruction);
    case GTSInstruction::Skip:
      if (m_Writer) m_Writer->Write(UTString("\n"));
      return 0;
    default: return 0;
  }
}

int MONTEActionPrinter::printComposition(GTSInstruction& instruction) {
  UTList* instructions = instruction.GetInstructions();
  if (!instructions) return 0;
  int result = 0;
  for (UTListCell* cell = instructions->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSInstruction* entry = static_cast<GTSInstruction*>(cell->GetItem());
    if (!entry) return 1;
    result = Print(*entry);
    if (!GTSResultCode::IsSuccess(result)) return result;
  }
  return result;
}

// Relies on the callers having checked m_Writer and the expression. With indentation "\t" and a
// generated name N, it writes a tab, then "N->HJJJLEGR = ", the expression, and ";\n".
int MONTEActionPrinter::PrintTarget(GTSInstruction& instruction, char const* indentation,
                                    char const* marker) {
  GTSVariableReference* reference = instruction.GetVariableReference();
  MONTEObfuscation* renamer = MONTEObfuscation::Get();
  if (!reference || !reference->GetVariable() || !renamer) return 1;
  GTSVariable& variable = *reference->GetVariable();
  // Tested before the name is written or listed, so a rejected target leaves only the marker in
  // the text and nothing in m_Assigned.
  if (m_Memory.getVariableKindFromName(variable.GetName()) == 1) {
    // Actions assign state variables only: the flow variable would be overwritten by the
    // assertion, and the runtime has no firing-time value for it.
    m_Writer->Write(UTString(marker));
    if (MONTECMessenger* messenger = MONTECMessenger::Get()) {
      messenger->ReportErrorFlowVariableInAction(variable.GetName());
    }
    return 1;
  }
  UTString* name = renamer->GetVariableName(variable);
  m_Writer->Write(UTString(indentation));
  m_Writer->Write(*name);
  m_Writer->Write(UTString("->HJJJLEGR = "));
  MONTEExpressionPrinter printer(m_Memory, 0);
  // With x = 1 and y = 2, {x := y; y := x} must give 2 and 1; reading the value just assigned
  // would give 2 and 2.
  printer.SetReadCommittedState(true);
  int result = printer.PrintExpression(*instruction.GetExpression(), *m_Writer);
  m_Assigned.InsertItemLast(name);
  m_Writer->Write(UTString(";\n"));
  return result;
}

int MONTEActionPrinter::printAssignment(GTSInstruction& instruction) {
  if (!m_Writer || !instruction.GetExpression()) return 1;
  return PrintTarget(instruction, "\t", "::NOK::1::");
}

int MONTEActionPrinter::printConditionalAssignment(GTSInstruction& instruction) {
  if (!m_Writer || !instruction.GetExpression() || !instruction.GetCondition()) return 1;
  m_Writer->Write(UTString("\tif( "));
  MONTEConditionPrinter condition(m_Memory);
  int result = condition.PrintCondition(*instruction.GetCondition(), *m_Writer);
  if (!GTSResultCode::IsSuccess(result)) return result;
  m_Writer->Write(UTString(" )\n\t{\n"));
  result = PrintTarget(instruction, "\t\t", "::NOK::3::");
  // Written whatever PrintTarget returned, so the braces balance even after a rejected target; its
  // result is still passed on.
  m_Writer->Write(UTString("\t}\n"));
  return result;
}
