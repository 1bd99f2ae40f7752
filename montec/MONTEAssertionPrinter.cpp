// MONTEAssertionPrinter: straight-line assertion statements over the runtime's variable objects.
#include "montec/MONTEAssertionPrinter.h"

#include "gtscore/GTSInstruction.h"
#include "gtscore/GTSVariableReference.h"
#include "montec/MONTEConditionPrinter.h"
#include "montec/MONTEExpressionPrinter.h"
#include "montec/MONTEItems.h"
#include "montec/MONTEObfuscation.h"
#include "utility/UTStreamWriter.h"

// Writes assertion instructions as C++ statements, recursing through blocks by kind.
// printAssertion sets m_Writer, which starts null; the assignment printers return 1 until then, so
// it is the call to start with. Each assignment writes a value store and then sets a flag to true
// on the same variable object, whose name comes from the renamer.
MONTEAssertionPrinter::MONTEAssertionPrinter(MONTEDataMemory const& memory)
    : m_Writer(nullptr), m_Memory(memory) {}

int MONTEAssertionPrinter::printAssertion(GTSInstruction& instruction, UTStreamWriter& writer) {
  m_Writer = &writer;
  return Print(instruction);
}

int MONTEAssertionPrinter::Print(GTSInstruction& instruction) {
  switch (instruction.GetType()) {
  case GTSInstruction::Block:
    return printComposition(instruction);
  case GTSInstruction::FixPoint:
    // Nothing is written for a fixpoint; only a missing writer is reported.
    return m_Writer ? 0 : 1;
  case GTSInstruction::ConditionalAssignment:
    return printConditionalAssignment(instruction);
  case GTSInstruction::Assignment:
    return printAssignment(instruction);
  case GTSInstruction::Skip:
    if (m_Writer)
      m_Writer->Write("\n");
    return 0;
  }
  return 0;
}

int MONTEAssertionPrinter::printComposition(GTSInstruction& instruction) {
  if (!instruction.GetInstructions())
    return 0;
  // Every instruction is printed, and the first failure is kept for the caller.
  int result = 0;
  for (void* item : MONTEItems(instruction.GetInstructions())) {
    int printed = item ? Print(*static_cast<GTSInstruction*>(item)) : 1;
    // While all is good, result follows the latest instruction; entries giving 0, 1, 0 return 1,
    // and a null entry counts as 1.
    if (MONTEIsGood(result))
      result = printed;
  }
  return result;
}

namespace {
// Null stands for any missing link: no reference, no variable or no renamer. The printers test it
// before writing, so a nameless assignment leaves no partial text.
UTString* AssignedName(GTSInstruction& instruction) {
  GTSVariableReference* reference = instruction.GetVariableReference();
  if (!reference || !reference->GetVariable() || !MONTEObfuscation::Get())
    return nullptr;
  return MONTEObfuscation::Get()->GetVariableName(*reference->GetVariable());
}
} // namespace

int MONTEAssertionPrinter::printAssignment(GTSInstruction& instruction) {
  if (!m_Writer)
    return 1;
  UTString* name = AssignedName(instruction);
  if (!instruction.GetExpression() || !name)
    return 1;
  m_Writer->Write("\t{\n\t\t");
  m_Writer->Write(*name);
  m_Writer->Write("->HJJJLEGR = ");
  MONTEExpressionPrinter printer(m_Memory, 0);
  // The result is not tested before the closing text is written, so the braces stay balanced even
  // when the expression fails.
  int result = printer.PrintExpression(*instruction.GetExpression(), *m_Writer);
  m_Writer->Write(";\n\t\t");
  m_Writer->Write(*name);
  m_Writer->Write("->IQ9YKPH7K5P = true;\n\t}\n");
  return result;
}

int MONTEAssertionPrinter::printConditionalAssignment(GTSInstruction& instruction) {
  if (!m_Writer)
    return 1;
  UTString* name = AssignedName(instruction);
  if (!instruction.GetExpression() || !name)
    return 1;
  m_Writer->Write("if( ");
  // A condition that cannot be printed fails the assertion as a right-hand side does.
  int conditionResult = 1;
  // Without a condition the parentheses stay empty, and the 1 set above reports the failure.
  if (instruction.GetCondition()) {
    MONTEConditionPrinter condition(m_Memory);
    conditionResult = condition.PrintCondition(*instruction.GetCondition(), *m_Writer);
  }
  m_Writer->Write(" )\n{\n");
  m_Writer->Write(*name);
  m_Writer->Write("->HJJJLEGR = ");
  MONTEExpressionPrinter printer(m_Memory, 0);
  int result = printer.PrintExpression(*instruction.GetExpression(), *m_Writer);
  m_Writer->Write(";\n");
  m_Writer->Write(*name);
  m_Writer->Write("->IQ9YKPH7K5P = true;}\n");
  // The condition's failure takes precedence: condition 1 and right-hand side 0 give 1. With a
  // good condition the right-hand side decides.
  return MONTEIsGood(conditionResult) ? result : conditionResult;
}
