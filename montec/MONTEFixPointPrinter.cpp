// MONTEFixPointPrinter: the per-assignment fixpoint functions, in the layouts of 33 lines
// (assignment) and 43 lines (conditional assignment), indented by four blanks per level.
#include "montec/MONTEFixPointPrinter.h"

#include <unordered_set>

#include "gtscore/GTSInstruction.h"
#include "gtscore/GTSVariable.h"
#include "gtscore/GTSVariableReference.h"
#include "montec/MONTEConditionPrinter.h"
#include "montec/MONTEExpressionPrinter.h"
#include "montec/MONTEFixPointExpressionExplorer.h"
#include "montec/MONTEInstructionHasher.h"
#include "montec/MONTEItems.h"
#include "montec/MONTEObfuscation.h"
#include "utility/UTList.h"
#include "utility/UTStreamWriter.h"
#include "utility/UTString.h"

namespace {
// Writes one status function per distinct assignment, with the prototype going to the header
// writer and the definition to the source writer. printInstruction dispatches over the tree, and
// the printers of blocks and fixpoints call it back for their items. At an assignment the function
// name is made from the hashed text and claimed against the list of printed names; only a new name
// gives text. A written function tests the target's assigned flag, then the flags of the flows
// read, then assigns or compares. collectFunctionNames walks the same tree without writing
// anything.
void Indent(UTStreamWriter& out, int depth) {
  static char const blanks[] = "                        ";
  // Points into the tail of the blanks so that 4 * depth of them remain before the terminator:
  // depth 2 writes 8 blanks. The depth must not be negative, nor ask for more blanks than the
  // array holds; the deepest call here passes 5.
  out.Write(UTString(blanks + (sizeof blanks - 1 - 4 * depth)));
}

// "if ( true )", or the assigned flags of the listed flow variables joined by " && ".
void GuardLine(UTStreamWriter& out, int depth, UTList* variables, char const* closing) {
  Indent(out, depth);
  // With no flow to wait for, the guard must hold at the first call. The closing text is not used
  // on this path.
  if (!variables || variables->IsEmpty()) {
    out.Write("if ( true )\n");
    return;
  }
  out.Write("if ( ");
  bool first = true;
  // A flow read twice is tested twice, which is harmless in a conjunction: reads a, b, a give
  // three tests joined by two " && ".
  for (void* item : MONTEItems(variables)) {
    if (!first)
      out.Write(" && ");
    first = false;
    out.Write(*MONTEObfuscation::Get()->GetVariableName(*static_cast<GTSVariable*>(item)));
    out.Write("->IQ9YKPH7K5P");
  }
  out.Write(closing);
  out.Write("\n");
}

void Line(UTStreamWriter& out, int depth, char const* text) {
  Indent(out, depth);
  out.Write(text);
  out.Write("\n");
}

// Null stands for a missing reference, variable or renamer alike; both assignment printers turn it
// into result 1 before they claim a name or write text.
UTString* AssignedName(GTSInstruction& instruction) {
  GTSVariableReference* reference = instruction.GetVariableReference();
  if (!reference || !reference->GetVariable() || !MONTEObfuscation::Get())
    return nullptr;
  return MONTEObfuscation::Get()->GetVariableName(*reference->GetVariable());
}
} // namespace

// The writers are held as pointers so that setSourcePrinter can redirect the definitions while the
// prototypes keep going to the same header. The index starts at 0 items, so a list that already
// holds names is indexed at the first claim.
MONTEFixPointPrinter::MONTEFixPointPrinter(MONTEDataMemory const& memory, UTStreamWriter& source,
                                           UTStreamWriter& header, UTList* printed)
    : m_Memory(memory), m_Source(&source), m_Header(&header), m_Printed(printed),
      m_ClaimedNull(false), m_ClaimedItems(0) {}

// The claimed names are kept: a function defined through the former writer is not defined again
// through the new one.
int MONTEFixPointPrinter::setSourcePrinter(UTStreamWriter& source) {
  m_Source = &source;
  return 0;
}

int MONTEFixPointPrinter::printNamedInstruction(GTSInstruction& instruction) {
  return printInstruction(instruction);
}

// Instructions of other types have no function and count as success.
int MONTEFixPointPrinter::printInstruction(GTSInstruction& instruction) {
  switch (instruction.GetType()) {
  case GTSInstruction::Block:
    return printComposition(instruction);
  case GTSInstruction::FixPoint:
    return printFixPoint(instruction);
  case GTSInstruction::ConditionalAssignment:
    return printConditionalAssignment(instruction);
  case GTSInstruction::Assignment:
    return printAssignment(instruction);
  default:
    return 0;
  }
}

// All items are printed and the last one's result is returned, as the explorer does for a block.
int MONTEFixPointPrinter::printComposition(GTSInstruction& instruction) {
  if (!instruction.GetInstructions())
    return 0;
  int result = 0;
  for (void* item : MONTEItems(instruction.GetInstructions()))
    result = item ? printInstruction(*static_cast<GTSInstruction*>(item)) : 1;
  return result;
}

// Printing stops at the first failing item, and a fixpoint without a list is itself a failure.
int MONTEFixPointPrinter::printFixPoint(GTSInstruction& instruction) {
  if (!instruction.GetInstructions())
    return 1;
  int result = 0;
  for (void* item : MONTEItems(instruction.GetInstructions())) {
    if (result != 0)
      break;
    result = item ? printInstruction(*static_cast<GTSInstruction*>(item)) : 1;
  }
  return result;
}

UTString* MONTEFixPointPrinter::FunctionName(MONTEDataMemory const& memory,
                                             GTSInstruction& instruction) {
  if (!MONTEObfuscation::Get())
    return nullptr;
  // The canonical text is a temporary owned here, needed only until the renamer has answered. The
  // returned name is not deleted by anyone in this class.
  MONTEInstructionHasher hasher(memory, 5);
  UTString* text = hasher.HashInstruction(instruction);
  UTString* name = MONTEObfuscation::Get()->GetAssertionName(text);
  delete text;
  return name;
}

bool MONTEFixPointPrinter::Claim(UTString* name) {
  // Without a list nothing is remembered, so each request counts as new.
  if (!m_Printed)
    return true;
  // The names are looked up in an index of the list's texts rather than along the list, which
  // cost a walk of every printed function per assignment. A list changed by someone else since
  // the last claim is indexed again.
  if (static_cast<std::size_t>(m_Printed->GetItemNumber()) != m_ClaimedItems) {
    m_Claimed.clear();
    m_ClaimedNull = false;
    for (void* item : MONTEItems(m_Printed)) {
      if (item)
        m_Claimed.insert(static_cast<UTString*>(item)->ToCString());
      else
        m_ClaimedNull = true;
    }
    m_ClaimedItems = static_cast<std::size_t>(m_Printed->GetItemNumber());
  }
  // The insertion is lookup and registration in one: its second member is false for a text already
  // present. A null name has no text to index, so a flag remembers it.
  if (name ? !m_Claimed.insert(name->ToCString()).second : m_ClaimedNull)
    return false;
  if (!name)
    m_ClaimedNull = true;
  // List and count advance together; otherwise the next claim would rebuild the index for nothing.
  m_Printed->InsertItemLast(name);
  ++m_ClaimedItems;
  return true;
}

int MONTEFixPointPrinter::printAssignment(GTSInstruction& instruction) {
  if (!m_Source || !m_Header)
    return 1;
  if (!instruction.GetExpression())
    return 1;
  UTString* function = FunctionName(m_Memory, instruction);
  UTString* variable = AssignedName(instruction);
  if (!function || !variable)
    return 1;
  // The claim comes after the checks, so a refused assignment does not use up its name, and before
  // the prototype, so a repeated one leaves no text in either file and still succeeds.
  if (!Claim(function))
    return 0;
  GTSExpression& expression = *instruction.GetExpression();
  UTStreamWriter& out = *m_Source;
  m_Header->Write("int MQ70U8153");
  m_Header->Write(*function);
  m_Header->Write("( void );\n");

  MONTEExpressionPrinter printer(m_Memory, 6);
  MONTEFixPointExpressionExplorer explorer(m_Memory);
  int result = 0;
  out.Write("\n");
  out.Write("int MQ70U8153");
  out.Write(*function);
  out.Write("( void )\n");
  Line(out, 0, "{");
  Indent(out, 1);
  out.Write("if ( !");
  out.Write(*variable);
  out.Write("->IQ9YKPH7K5P )\n");
  Line(out, 1, "{");
  // Target not yet assigned: the generated function assigns and returns 1 when the guard holds, or
  // returns 0 so that it can be called again later. The list is new at each exploration and is
  // deleted here; the variables in it are not.
  UTList* read = explorer.ExploreExpression(expression);
  GuardLine(out, 2, read, " )");
  delete read;
  Line(out, 2, "{");
  Indent(out, 3);
  out.Write(*variable);
  out.Write("->N79IV8YMTG( ");
  result = printer.PrintExpression(expression, out);
  out.Write(");\n");
  Line(out, 3, "return 1;");
  Line(out, 2, "}");
  Line(out, 2, "else");
  Line(out, 2, "{");
  Line(out, 3, "return 0;");
  Line(out, 2, "}");
  Line(out, 1, "}");
  Line(out, 1, "else");
  Line(out, 1, "{");
  // Target already assigned: the function only compares. For x := y with x holding 2, it returns 3
  // when y is 2, 4 when y is 5, and 2 while y is not computed.
  read = explorer.ExploreExpression(expression);
  GuardLine(out, 2, read, " )");
  delete read;
  Line(out, 2, "{");
  Indent(out, 3);
  out.Write("if ( ( ");
  out.Write(*variable);
  out.Write("->HJJJLEGR == ( ");
  result = printer.PrintExpression(expression, out);
  out.Write(" ) ) )\n");
  Line(out, 3, "{");
  Line(out, 4, "return 3;");
  Line(out, 3, "}");
  Line(out, 3, "else");
  Line(out, 3, "{");
  Line(out, 4, "return 4;");
  Line(out, 3, "}");
  Line(out, 2, "}");
  Line(out, 2, "else");
  Line(out, 2, "{");
  Line(out, 3, "return 2;");
  Line(out, 2, "}");
  Line(out, 1, "}");
  Line(out, 0, "}");
  return result;
}

int MONTEFixPointPrinter::printConditionalAssignment(GTSInstruction& instruction) {
  if (!m_Source || !m_Header)
    return 1;
  UTString* variable = AssignedName(instruction);
  if (!instruction.GetExpression() || !instruction.GetCondition() || !variable)
    return 1;
  UTString* function = FunctionName(m_Memory, instruction);
  if (!function)
    return 1;
  // Operands, target and name have all been checked by now, so a claimed name always gets its
  // definition.
  if (!Claim(function))
    return 0;
  GTSExpression& expression = *instruction.GetExpression();
  GTSExpression& condition = *instruction.GetCondition();
  UTStreamWriter& out = *m_Source;
  m_Header->Write("int MQ70U8153");
  m_Header->Write(*function);
  m_Header->Write("( void );\n");

  MONTEExpressionPrinter printer(m_Memory, 6);
  MONTEFixPointExpressionExplorer explorer(m_Memory);
  int result = 0;
  int conditionResult = 0;
  out.Write("\n");
  out.Write("int MQ70U8153");
  out.Write(*function);
  out.Write("( void )\n");
  Line(out, 0, "{");
  Indent(out, 1);
  out.Write("if ( !");
  out.Write(*variable);
  out.Write("->IQ9YKPH7K5P)\n");
  Line(out, 1, "{");
  UTList* read = explorer.ExploreExpression(expression);
  UTList* conditionRead = explorer.ExploreExpression(condition);
  // Assigning needs the condition's flows as well as those of the right-hand side, so both lists
  // feed one guard. The append must come before conditionRead is deleted.
  read->Append(*conditionRead);
  delete conditionRead;
  GuardLine(out, 2, read, ")");
  delete read;
  Line(out, 2, "{");
  Indent(out, 3);
  out.Write("if ( ");
  {
    MONTEConditionPrinter conditionPrinter(m_Memory);
    conditionResult = conditionPrinter.PrintCondition(condition, out);
  }
  out.Write(" )\n");
  Line(out, 3, "{");
  Indent(out, 4);
  out.Write(*variable);
  out.Write("->N79IV8YMTG ( ");
  result = printer.PrintExpression(expression, out);
  out.Write(" );\n");
  // A false condition assigns nothing: answering 1 would make the calling loop, which runs
  // while some function assigned, go round for ever.
  Line(out, 4, "return 1;");
  Line(out, 3, "}");
  Line(out, 3, "return 0;");
  Line(out, 2, "}");
  Line(out, 2, "else");
  Line(out, 2, "{");
  Line(out, 3, "return 0;");
  Line(out, 2, "}");
  Line(out, 1, "}");
  Line(out, 1, "else");
  Line(out, 1, "{");
  read = explorer.ExploreExpression(expression);
  GuardLine(out, 2, read, ")");
  delete read;
  Line(out, 2, "{");
  Indent(out, 3);
  out.Write("if ( ");
  {
    MONTEConditionPrinter conditionPrinter(m_Memory);
    int again = conditionPrinter.PrintCondition(condition, out);
    // The condition is printed twice, and a failure of the first printing must survive a success
    // of the second; the second result counts only if the first was good.
    if (MONTEIsGood(conditionResult))
      conditionResult = again;
  }
  out.Write(" )\n");
  Line(out, 3, "{");
  Indent(out, 4);
  out.Write("if ( ( ");
  out.Write(*variable);
  out.Write("->HJJJLEGR == ( ");
  result = printer.PrintExpression(expression, out);
  out.Write(" ) ) )\n");
  Line(out, 4, "{");
  Line(out, 5, "return 3;");
  Line(out, 4, "}");
  Line(out, 4, "else");
  Line(out, 4, "{");
  out.Write("\n");
  Line(out, 5, "return 4;");
  Line(out, 4, "}");
  Line(out, 3, "}");
  // When the condition does not hold, this assignment demands nothing of the target, so a value
  // set by another assignment is no conflict and the answer is 3.
  Line(out, 3, "else");
  Line(out, 3, "{");
  Line(out, 4, "return 3;");
  Line(out, 3, "}");
  Line(out, 2, "}");
  Line(out, 2, "else");
  Line(out, 2, "{");
  Line(out, 3, "return 2;");
  Line(out, 2, "}");
  Line(out, 1, "}");
  Line(out, 0, "}");
  // A condition that cannot be printed fails the function as a right-hand side does.
  return MONTEIsGood(conditionResult) ? result : conditionResult;
}

void MONTEFixPointPrinter::collectFunctionNames(MONTEDataMemory const& memory,
                                                GTSInstruction& instruction,
                                                std::vector<UTString*>& names) {
  // Depth first over blocks and fixpoints, in the printing's order, with an explicit stack.
  std::unordered_set<UTString*> known(names.begin(), names.end());
  // Names already passed in count as known, so calls for several trees can share one vector
  // without repeating a name.
  std::vector<GTSInstruction*> stack(1, &instruction);
  while (!stack.empty()) {
    GTSInstruction* current = stack.back();
    stack.pop_back();
    if (!current)
      continue;
    if (current->GetType() == GTSInstruction::Block ||
        current->GetType() == GTSInstruction::FixPoint) {
      std::vector<void*> items = MONTEItems(current->GetInstructions());
      // Items are pushed in reverse because the stack gives back the last one first: A, B, C are
      // pushed as C, B, A and handled as A, B, C.
      for (auto item = items.rbegin(); item != items.rend(); ++item)
        stack.push_back(static_cast<GTSInstruction*>(*item));
      continue;
    }
    // The printing refuses an assignment without expression, or a conditional one without
    // condition, so there would be no function to call under its name.
    if (!current->IsAssignment() || !current->GetExpression())
      continue;
    if (current->IsConditionalAssignment() && !current->GetCondition())
      continue;
    UTString* name = FunctionName(memory, *current);
    if (!name)
      continue;
    // Repetitions are recognised by pointer, not by text, which relies on the renamer giving the
    // same string object for the same function.
    if (known.insert(name).second)
      names.push_back(name);
  }
}
