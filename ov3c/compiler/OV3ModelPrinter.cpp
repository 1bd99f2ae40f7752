// OV3ModelPrinter: Orvane source text of a built or flattened model, in the concrete syntax the
// parser reads: every infix operation parenthesised, conditionals in parentheses, curves as
// lists of abscissa:ordinate points.
#include "ov3c/compiler/OV3ModelPrinter.h"

#include "ov3c/frontend/OV3Attribute.h"
#include "ov3c/frontend/OV3Block.h"
#include "ov3c/frontend/OV3Class.h"
#include "ov3c/frontend/OV3CloneElement.h"
#include "ov3c/frontend/OV3CurvePoint.h"
#include "ov3c/frontend/OV3Domain.h"
#include "ov3c/frontend/OV3EmbeddedElement.h"
#include "ov3c/frontend/OV3Event.h"
#include "ov3c/frontend/OV3Expression.h"
#include "ov3c/frontend/OV3ExtendedElement.h"
#include "ov3c/frontend/OV3FlatModel.h"
#include "ov3c/frontend/OV3FlatNode.h"
#include "ov3c/frontend/OV3Function.h"
#include "ov3c/frontend/OV3Instruction.h"
#include "ov3c/frontend/OV3Model.h"
#include "ov3c/frontend/OV3Observer.h"
#include "ov3c/frontend/OV3Operator.h"
#include "ov3c/frontend/OV3Parameter.h"
#include "ov3c/frontend/OV3Record.h"
#include "ov3c/frontend/OV3StructuralNode.h"
#include "ov3c/frontend/OV3SynchronizedEvent.h"
#include "ov3c/frontend/OV3Transition.h"
#include "ov3c/frontend/OV3TypedElement.h"
#include "ov3c/frontend/OV3Variable.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTStreamWriter.h"
#include "utility/UTString.h"
#include "utility/UTVariant.h"

namespace {

// Turns a model into indented source text by walking it from the outside in and writing to the
// stream as it goes. PrintModel and PrintFlatModel are the entry points; they go through the
// collection printers to one printer per declaration, and these end in PrintInstruction,
// PrintExpression and PrintType. Three pieces of state are shared on the way: the indenter, whose
// IndentMore and IndentLess calls must stay paired, the flag m_InTransitions, which shifts action
// blocks, and m_MainElement, which the tree printers pass over. Declarations write their own
// indentation and line end, whereas instructions, expressions and types write neither and leave
// both to the caller.
void Put(UTStreamWriter& writer, const char* text) { writer.Write(UTString(text)); }
void Put(UTStreamWriter& writer, const UTString& text) { writer.Write(text); }

// Null items are passed over, so the visitors below can dereference their item untested. It also
// keeps separators right: a visitor that writes a comma before all but its first item runs only
// for real items.
template <typename Visit>
void ForEachInTree(UTAVLTree* tree, Visit visit) {
  if (tree == nullptr) return;
  UTAVLTreeCursor cursor(tree);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment())
    if (cursor.GetItem() != nullptr) visit(cursor.GetItem());
}

template <typename Visit>
void ForEachInList(UTList* list, Visit visit) {
  if (list == nullptr) return;
  for (UTListCell* cell = list->GetNthCell(1); cell != nullptr; cell = cell->GetNextCell())
    if (cell->GetItem() != nullptr) visit(cell->GetItem());
}

bool IsEmpty(const UTAVLTree* tree) { return tree == nullptr || tree->IsEmpty(); }
bool IsEmpty(const UTList* list) { return list == nullptr || list->IsEmpty(); }

}  // namespace

// With no main element set, PrintBlocks and PrintClasses skip nothing when they are called outside
// PrintModel.
OV3ModelPrinter::OV3ModelPrinter() : m_InTransitions(false), m_MainElement(nullptr) {
  m_Indenter.SetIndentationSize(2);
}

void OV3ModelPrinter::Indent(UTStreamWriter& writer) { Put(writer, m_Indenter.GetIndentation()); }

void OV3ModelPrinter::PrintModel(UTStreamWriter& writer, OV3Model& model) {
  // Set before the trees are printed, since PrintBlocks and PrintClasses compare each item with
  // it; without it a main element that also sits in a tree would be written twice.
  m_MainElement = model.GetMainElement();
  // The emptiness test guards the blank line as well as the list, so an empty section leaves no
  // gap. The later sections need only a null test, because their printers add a blank line after
  // each item.
  if (!IsEmpty(model.GetParameters())) {
    PrintParameters(writer, *model.GetParameters());
    Put(writer, "\n");
  }
  if (!IsEmpty(model.GetDomains())) {
    PrintDomains(writer, *model.GetDomains());
    Put(writer, "\n");
  }
  if (model.GetRecords() != nullptr) PrintRecords(writer, *model.GetRecords());
  if (model.GetFunctions() != nullptr) PrintFunctions(writer, *model.GetFunctions());
  if (model.GetOperators() != nullptr) PrintOperators(writer, *model.GetOperators());
  if (model.GetClasses() != nullptr) PrintClasses(writer, *model.GetClasses());
  if (model.GetBlocks() != nullptr) PrintBlocks(writer, *model.GetBlocks());
  // The main element comes last: read again, it is then the last declared block, the default
  // main element.
  OV3StructuralNode* main = m_MainElement;
  // Cleared as soon as the trees are done, so the printer keeps no pointer into the model once the
  // call is over.
  m_MainElement = nullptr;
  // A main element without a name is not printed, and neither are its contents, as a block or
  // class header needs a name.
  if (main != nullptr && !main->GetName().IsEmpty()) {
    if (main->IsBlock())
      PrintBlock(writer, *main);
    else
      PrintClass(writer, *main);
  }
}

// A flat model has only domains and one node to print; without a node the output ends after the
// domains.
void OV3ModelPrinter::PrintFlatModel(UTStreamWriter& writer, OV3FlatModel& model) {
  if (!IsEmpty(model.GetDomains())) {
    PrintDomains(writer, *model.GetDomains());
    Put(writer, "\n");
  }
  if (model.GetFlatNode() == nullptr) return;
  PrintFlatNode(writer, *model.GetFlatNode());
}

// Written as an ordinary block, with the sections in the same order as in PrintStructuralBody but
// without extends, embeds, nested blocks and clones.
void OV3ModelPrinter::PrintFlatNode(UTStreamWriter& writer, OV3FlatNode& node) {
  Indent(writer);
  Put(writer, "block ");
  Put(writer, node.GetName());
  Put(writer, "\n");
  m_Indenter.IndentMore();
  if (node.GetVariables() != nullptr) PrintVariables(writer, *node.GetVariables());
  if (node.GetEvents() != nullptr) PrintEvents(writer, *node.GetEvents());
  if (node.GetParameters() != nullptr) PrintParameters(writer, *node.GetParameters());
  if (node.GetObservers() != nullptr) PrintObservers(writer, *node.GetObservers());
  PrintTransitions(writer, node.GetTransitions(), node.GetHiddenEvents());
  PrintAssertion(writer, node.GetAssertion());
  m_Indenter.IndentLess();
  Indent(writer);
  Put(writer, "end\n");
}

void OV3ModelPrinter::PrintBlocks(UTStreamWriter& writer, UTAVLTree& blocks) {
  ForEachInTree(&blocks, [&](void* item) {
    // Compares addresses, not names, so another block that has the main element's name is still
    // printed.
    if (item == m_MainElement) return;
    PrintBlock(writer, *static_cast<OV3StructuralNode*>(item));
    // The blank line is for top-level blocks only. PrintBlock has restored the depth by now, so a
    // block nested in another sees at least 1 here and is followed directly by the next
    // declaration.
    if (m_Indenter.GetIndentationDepth() == 0) Put(writer, "\n");
  });
}

void OV3ModelPrinter::PrintClasses(UTStreamWriter& writer, UTAVLTree& classes) {
  ForEachInTree(&classes, [&](void* item) {
    if (item == m_MainElement) return;
    PrintClass(writer, *static_cast<OV3StructuralNode*>(item));
    if (m_Indenter.GetIndentationDepth() == 0) Put(writer, "\n");
  });
}

void OV3ModelPrinter::PrintRecords(UTStreamWriter& writer, UTAVLTree& records) {
  ForEachInTree(&records, [&](void* item) {
    PrintRecord(writer, *static_cast<OV3Record*>(item));
    if (m_Indenter.GetIndentationDepth() == 0) Put(writer, "\n");
  });
}

void OV3ModelPrinter::PrintFunctions(UTStreamWriter& writer, UTAVLTree& functions) {
  ForEachInTree(&functions, [&](void* item) {
    PrintFunction(writer, *static_cast<OV3Function*>(item));
    if (m_Indenter.GetIndentationDepth() == 0) Put(writer, "\n");
  });
}

void OV3ModelPrinter::PrintOperators(UTStreamWriter& writer, UTAVLTree& operators) {
  ForEachInTree(&operators, [&](void* item) {
    PrintOperator(writer, *static_cast<OV3Operator*>(item));
    if (m_Indenter.GetIndentationDepth() == 0) Put(writer, "\n");
  });
}

void OV3ModelPrinter::PrintDomains(UTStreamWriter& writer, UTAVLTree& domains) {
  ForEachInTree(&domains, [&](void* item) { PrintDomain(writer, *static_cast<OV3Domain*>(item)); });
}

void OV3ModelPrinter::PrintVariables(UTStreamWriter& writer, UTAVLTree& variables) {
  ForEachInTree(&variables,
                [&](void* item) { PrintVariable(writer, *static_cast<OV3Variable*>(item)); });
}

void OV3ModelPrinter::PrintEvents(UTStreamWriter& writer, UTAVLTree& events) {
  ForEachInTree(&events, [&](void* item) { PrintEvent(writer, *static_cast<OV3Event*>(item)); });
}

void OV3ModelPrinter::PrintParameters(UTStreamWriter& writer, UTAVLTree& parameters) {
  ForEachInTree(&parameters,
                [&](void* item) { PrintParameter(writer, *static_cast<OV3Parameter*>(item)); });
}

void OV3ModelPrinter::PrintObservers(UTStreamWriter& writer, UTAVLTree& observers) {
  ForEachInTree(&observers,
                [&](void* item) { PrintObserver(writer, *static_cast<OV3Observer*>(item)); });
}

void OV3ModelPrinter::PrintExtends(UTStreamWriter& writer, UTList& extends) {
  ForEachInList(&extends, [&](void* item) {
    PrintExtendedClass(writer, *static_cast<OV3ExtendedElement*>(item));
  });
}

void OV3ModelPrinter::PrintClones(UTStreamWriter& writer, UTList& clones) {
  ForEachInList(&clones, [&](void* item) {
    PrintCloneElement(writer, *static_cast<OV3CloneElement*>(item));
  });
}

void OV3ModelPrinter::PrintVirtualEmbeds(UTStreamWriter& writer, UTList& embeds) {
  ForEachInList(&embeds, [&](void* item) {
    PrintEmbeddedElement(writer, *static_cast<OV3EmbeddedElement*>(item));
  });
}

void OV3ModelPrinter::PrintEmbeds(UTStreamWriter& writer, UTList& embeds) {
  PrintVirtualEmbeds(writer, embeds);
}

// The part that blocks and classes share, printed one level inside their header. The caller has
// already indented and closes with "end".
void OV3ModelPrinter::PrintStructuralBody(UTStreamWriter& writer, OV3StructuralNode& node) {
  if (node.GetExtendedClasses() != nullptr) PrintExtends(writer, *node.GetExtendedClasses());
  // IsBlock decides which of the two casts is made. They are unchecked, so a node that answers
  // true must really be an OV3Block and any other an OV3Class.
  UTList* embeds = node.IsBlock() ? static_cast<OV3Block&>(node).GetEmbeds()
                                  : static_cast<OV3Class&>(node).GetVirtualEmbeds();
  if (embeds != nullptr) PrintEmbeds(writer, *embeds);
  if (node.GetDeclaredBlocks() != nullptr) PrintBlocks(writer, *node.GetDeclaredBlocks());
  if (node.GetClones() != nullptr) PrintClones(writer, *node.GetClones());
  if (node.GetVariables() != nullptr) PrintVariables(writer, *node.GetVariables());
  if (node.GetEvents() != nullptr) PrintEvents(writer, *node.GetEvents());
  if (node.GetParameters() != nullptr) PrintParameters(writer, *node.GetParameters());
  if (node.GetObservers() != nullptr) PrintObservers(writer, *node.GetObservers());
  // Transitions and assertion are passed as pointers, without a null test here, because both
  // printers handle null and leave out their heading when there is nothing to list.
  PrintTransitions(writer, node.GetTransitions(), node.GetHiddenEvents());
  PrintAssertion(writer, node.GetAssertion());
}

void OV3ModelPrinter::PrintBlock(UTStreamWriter& writer, OV3StructuralNode& block) {
  Indent(writer);
  Put(writer, "block ");
  Put(writer, block.GetName());
  Put(writer, "\n");
  m_Indenter.IndentMore();
  PrintStructuralBody(writer, block);
  m_Indenter.IndentLess();
  Indent(writer);
  Put(writer, "end\n");
}

void OV3ModelPrinter::PrintClass(UTStreamWriter& writer, OV3StructuralNode& aClass) {
  Indent(writer);
  Put(writer, "class ");
  Put(writer, aClass.GetName());
  Put(writer, "\n");
  m_Indenter.IndentMore();
  PrintStructuralBody(writer, aClass);
  m_Indenter.IndentLess();
  Indent(writer);
  Put(writer, "end\n");
}

void OV3ModelPrinter::PrintRecord(UTStreamWriter& writer, OV3Record& record) {
  Indent(writer);
  Put(writer, "record ");
  Put(writer, record.GetName());
  Put(writer, "\n");
  m_Indenter.IndentMore();
  if (record.GetExtendedRecords() != nullptr) PrintExtends(writer, *record.GetExtendedRecords());
  if (record.GetVariables() != nullptr) PrintVariables(writer, *record.GetVariables());
  m_Indenter.IndentLess();
  Indent(writer);
  Put(writer, "end\n ");
}

// Writes the list between the parentheses of a function or operator header, as in "Real x, Integer
// n"; a null or empty list leaves the parentheses empty.
void OV3ModelPrinter::PrintTypedArguments(UTStreamWriter& writer, UTList* arguments) {
  bool first = true;
  ForEachInList(arguments, [&](void* item) {
    if (!first) Put(writer, ", ");
    first = false;
    PrintArgument(writer, *static_cast<OV3TypedElement*>(item));
  });
}

void OV3ModelPrinter::PrintFunction(UTStreamWriter& writer, OV3Function& function) {
  Indent(writer);
  Put(writer, "function ");
  Put(writer, function.GetName());
  Put(writer, "(");
  PrintTypedArguments(writer, function.GetArguments());
  Put(writer, ")\n");
  m_Indenter.IndentMore();
  ForEachInList(function.GetInstructions(), [&](void* item) {
    // PrintInstruction starts at the current column and writes no final line break, so the loop
    // supplies both. The same holds for the loops in PrintAssertion and in the block case of
    // PrintInstruction.
    Indent(writer);
    PrintInstruction(writer, *static_cast<OV3Instruction*>(item));
    Put(writer, "\n");
  });
  m_Indenter.IndentLess();
  Indent(writer);
  Put(writer, "end\n");
}

// Unlike a function, an operator has a result type, written before its name, and its body is one
// expression on a line of its own instead of a list of instructions.
void OV3ModelPrinter::PrintOperator(UTStreamWriter& writer, OV3Operator& op) {
  Indent(writer);
  Put(writer, "operator ");
  PrintType(writer, op);
  Put(writer, " ");
  Put(writer, op.GetName());
  Put(writer, "(");
  PrintTypedArguments(writer, op.GetArguments());
  Put(writer, ")\n");
  m_Indenter.IndentMore();
  Indent(writer);
  if (op.GetExpression() != nullptr) PrintExpression(writer, *op.GetExpression());
  Put(writer, "\n");
  m_Indenter.IndentLess();
  Indent(writer);
  Put(writer, "end\n");
}

void OV3ModelPrinter::PrintDomain(UTStreamWriter& writer, OV3Domain& domain) {
  Indent(writer);
  Put(writer, "domain ");
  Put(writer, domain.GetName());
  Put(writer, " {");
  bool first = true;
  ForEachInList(domain.GetSymbols(), [&](void* item) {
    UTVariant* value = static_cast<UTVariant*>(item);
    // Values that are not symbols are dropped, and the test comes before the comma and the flag so
    // that they leave no stray separator. A list of A, 3 and B gives "{A, B}", and 3, A gives
    // "{A}".
    if (!value->IsSymbol()) return;
    if (!first) Put(writer, ", ");
    first = false;
    Put(writer, value->ToString());
  });
  Put(writer, "}\n");
}

void OV3ModelPrinter::PrintVariable(UTStreamWriter& writer, OV3Variable& variable) {
  Indent(writer);
  PrintType(writer, variable);
  Put(writer, " ");
  Put(writer, variable.GetName());
  // PrintAttributes writes its own leading space and parentheses, so a variable without attributes
  // comes out as "Integer n;" and one with an init as "Integer n (init = 0);".
  PrintAttributes(writer, variable.GetAttributes());
  Put(writer, ";\n");
}

void OV3ModelPrinter::PrintEvent(UTStreamWriter& writer, OV3Event& event) {
  Indent(writer);
  Put(writer, "event ");
  Put(writer, event.GetName());
  PrintAttributes(writer, event.GetAttributes());
  Put(writer, ";\n");
}

void OV3ModelPrinter::PrintParameter(UTStreamWriter& writer, OV3Parameter& parameter) {
  Indent(writer);
  Put(writer, "parameter ");
  PrintType(writer, parameter);
  Put(writer, " ");
  Put(writer, parameter.GetName());
  Put(writer, " = ");
  if (parameter.GetExpression() != nullptr) PrintExpression(writer, *parameter.GetExpression());
  Put(writer, ";\n");
}

void OV3ModelPrinter::PrintObserver(UTStreamWriter& writer, OV3Observer& observer) {
  Indent(writer);
  Put(writer, "observer ");
  PrintType(writer, observer);
  Put(writer, " ");
  Put(writer, observer.GetName());
  Put(writer, " = ");
  if (observer.GetExpression() != nullptr) PrintExpression(writer, *observer.GetExpression());
  Put(writer, ";\n");
}

void OV3ModelPrinter::PrintExtendedClass(UTStreamWriter& writer, OV3ExtendedElement& element) {
  Indent(writer);
  Put(writer, element.IsVirtual() ? "extends virtual " : "extends ");
  Put(writer, element.GetName());
  PrintAttributes(writer, element.GetAttributes());
  Put(writer, ";\n");
}

void OV3ModelPrinter::PrintCloneElement(UTStreamWriter& writer, OV3CloneElement& element) {
  Indent(writer);
  Put(writer, element.IsVirtual() ? "clones virtual " : "clones ");
  Put(writer, element.GetName());
  Put(writer, " as ");
  Put(writer, element.GetAlias());
  PrintAttributes(writer, element.GetAttributes());
  Put(writer, ";\n");
}

void OV3ModelPrinter::PrintEmbeddedElement(UTStreamWriter& writer, OV3EmbeddedElement& element) {
  Indent(writer);
  Put(writer, "embeds ");
  // The keyword "virtual" follows "embeds" just as it follows "extends" and "clones"; an embedded
  // element has an alias like a clone, but no attributes are printed for it.
  if (element.IsVirtual()) Put(writer, "virtual ");
  Put(writer, element.GetName());
  Put(writer, " as ");
  Put(writer, element.GetAlias());
  Put(writer, ";\n");
}

// Hidden events are plain strings in the model, not event objects, and are listed after the
// transitions in the same section, one "hide" line for each name.
void OV3ModelPrinter::PrintHiddenEvent(UTStreamWriter& writer, UTString& name) {
  Indent(writer);
  Put(writer, "hide ");
  Put(writer, name);
  Put(writer, ";\n");
}

void OV3ModelPrinter::PrintTransitions(UTStreamWriter& writer, UTList* transitions,
                                       UTList* hiddenEvents) {
  // One non-empty list is enough for the heading, so a node that only hides events still gets its
  // transition section.
  if (IsEmpty(transitions) && IsEmpty(hiddenEvents)) return;
  Indent(writer);
  Put(writer, "transition\n");
  m_Indenter.IndentMore();
  // Read by PrintInstruction to shift the lines of an action block under the arrow. It has to be
  // false again before the assertion is printed, or blocks there would be moved five columns to
  // the right as well.
  m_InTransitions = true;
  ForEachInList(transitions, [&](void* item) {
    PrintTransition(writer, *static_cast<OV3Transition*>(item));
  });
  ForEachInList(hiddenEvents,
                [&](void* item) { PrintHiddenEvent(writer, *static_cast<UTString*>(item)); });
  m_InTransitions = false;
  m_Indenter.IndentLess();
}

// Writes the name on one line and the synchronized events below it, one level deeper. The first
// event follows the indentation written before the loop; later ones start a fresh line with "& ",
// which works because PrintSynchronizedEvent ends with a line break.
void OV3ModelPrinter::PrintTransition(UTStreamWriter& writer, OV3Transition& transition) {
  Indent(writer);
  Put(writer, transition.GetName());
  Put(writer, " :\n");
  m_Indenter.IndentMore();
  Indent(writer);
  bool first = true;
  ForEachInList(transition.GetSynchronizedEvents(), [&](void* item) {
    if (!first) {
      Indent(writer);
      Put(writer, "& ");
    }
    first = false;
    PrintSynchronizedEvent(writer, *static_cast<OV3SynchronizedEvent*>(item));
  });
  m_Indenter.IndentLess();
}

// Type 0 refers to an event by name, marked "!" if it is mandatory and "?" if not. Type 1 carries
// a guard and an action, on two lines. Any other type prints nothing.
void OV3ModelPrinter::PrintSynchronizedEvent(UTStreamWriter& writer,
                                             OV3SynchronizedEvent& member) {
  if (member.GetType() == 0) {
    Put(writer, member.IsMandatory() ? "!" : "?");
    Put(writer, member.GetName());
    Put(writer, "\n");
  } else if (member.GetType() == 1) {
    if (member.GetGuard() != nullptr) PrintExpression(writer, *member.GetGuard());
    Put(writer, "\n");
    Indent(writer);
    // The arrow with its spaces is five characters wide, the same width as the padding that
    // PrintInstruction adds in transitions. If one is changed, the other has to follow for the
    // braces to line up.
    Put(writer, "  -> ");
    if (member.GetAction() != nullptr) PrintInstruction(writer, *member.GetAction());
    Put(writer, "\n");
  }
}

void OV3ModelPrinter::PrintAssertion(UTStreamWriter& writer, UTList* instructions) {
  if (IsEmpty(instructions)) return;
  Indent(writer);
  Put(writer, "assertion\n");
  m_Indenter.IndentMore();
  ForEachInList(instructions, [&](void* item) {
    Indent(writer);
    PrintInstruction(writer, *static_cast<OV3Instruction*>(item));
    Put(writer, "\n");
  });
  m_Indenter.IndentLess();
}

// Called by variables, events, extended classes and clones. The attributes come in the order of
// the tree, which need not be the order they were written in, and nothing at all is written when
// there are none.
void OV3ModelPrinter::PrintAttributes(UTStreamWriter& writer, UTAVLTree* attributes) {
  if (IsEmpty(attributes)) return;
  Put(writer, " (");
  bool first = true;
  ForEachInTree(attributes, [&](void* item) {
    if (!first) Put(writer, ", ");
    first = false;
    PrintAttribute(writer, *static_cast<OV3Attribute*>(item));
  });
  Put(writer, ")");
}

void OV3ModelPrinter::PrintAttribute(UTStreamWriter& writer, OV3Attribute& attribute) {
  // "virtual" belongs to the single attribute and stands inside the list, as in "(virtual init =
  // 0)".
  if (attribute.IsVirtual()) Put(writer, "virtual ");
  Put(writer, attribute.GetName());
  Put(writer, " = ");
  if (attribute.GetExpression() != nullptr) PrintExpression(writer, *attribute.GetExpression());
}

void OV3ModelPrinter::PrintInstruction(UTStreamWriter& writer, OV3Instruction& instruction) {
  switch (instruction.GetType()) {
    // No semicolon is added after the inner instruction, since assignments, calls and skip end
    // with their own and a block ends with its brace: "if c then n := 1;".
    case OV3Instruction::IF_THEN:
      Put(writer, "if ");
      if (instruction.GetCondition() != nullptr)
        PrintExpression(writer, *instruction.GetCondition());
      Put(writer, " then ");
      if (instruction.GetThenInstruction() != nullptr)
        PrintInstruction(writer, *instruction.GetThenInstruction());
      break;
    case OV3Instruction::BLOCK:
      Put(writer, "{\n");
      m_Indenter.IndentMore();
      ForEachInList(instruction.GetBlockOfInstructions(), [&](void* item) {
        Indent(writer);
        // In a transition the opening brace stands after the arrow, five columns past the
        // indentation. With an indentation of 6 the brace is at column 11, the inner lines start
        // at 8 + 5 = 13 and the closing brace returns to 6 + 5 = 11.
        if (m_InTransitions) Put(writer, "     ");
        PrintInstruction(writer, *static_cast<OV3Instruction*>(item));
        Put(writer, "\n");
      });
      m_Indenter.IndentLess();
      Indent(writer);
      // The indentation is already back at the outer level here, so the closing brace lines up
      // with the start of the action, or with the indentation outside transitions.
      Put(writer, m_InTransitions ? "     }" : "}");
      break;
    case OV3Instruction::FUNCTION_CALL: {
      Put(writer, instruction.GetFunctionName());
      Put(writer, "(");
      bool first = true;
      ForEachInList(instruction.GetFunctionArguments(), [&](void* item) {
        if (!first) Put(writer, ", ");
        first = false;
        PrintExpression(writer, *static_cast<OV3Expression*>(item));
      });
      Put(writer, ");");
      break;
    }
    // Both kinds differ only in the sign between the sides. The left side is printed as an
    // expression too, so it may be more than a plain name.
    case OV3Instruction::ASSIGNMENT:
    case OV3Instruction::BIDIRECTIONAL:
      if (instruction.GetLeftHandSide() != nullptr)
        PrintExpression(writer, *instruction.GetLeftHandSide());
      Put(writer, instruction.GetType() == OV3Instruction::ASSIGNMENT ? " := " : " :=: ");
      if (instruction.GetRightHandSide() != nullptr)
        PrintExpression(writer, *instruction.GetRightHandSide());
      Put(writer, ";");
      break;
    case OV3Instruction::SKIP:
      Put(writer, "skip;");
      break;
  }
}

// Adds parentheses around an operand only where PrintExpression would not write any itself. Infix
// operations bring their own pair, and names and calls need none; that leaves negations, signs and
// negative numbers. The parent operator matters for a negation alone.
void OV3ModelPrinter::PrintOperand(UTStreamWriter& writer, OV3Expression* operand,
                                   int parent) {
  if (operand == nullptr) return;
  bool parenthesised = false;
  if (operand->GetType() == OV3Expression::OPERATOR) {
    OV3Expression::OV3OperatorName op = operand->GetOperatorIdentifier();
    // A negation stands unparenthesised only as an operand of "or" and "and".
    bool logical = parent == OV3Expression::OR || parent == OV3Expression::AND;
    // A negation compared with b becomes a parenthesised operand, while the same negation joined
    // to b by AND stands bare inside the outer pair. Under another NOT it is parenthesised as
    // well, since NOT is not one of the two logical parents.
    parenthesised = (op == OV3Expression::NOT && !logical) || op == OV3Expression::PLUS ||
                    op == OV3Expression::MINUS || op == OV3Expression::ITE;
  } else if (operand->GetType() == OV3Expression::CONSTANT) {
    const UTVariant& value = operand->GetConstant();
    // IsNumber is tested first so that symbols and Booleans are not converted. A negative constant
    // gets parentheses, which keeps its sign apart from the operator before it: subtracting -1
    // from a ends in "(-1)".
    parenthesised = value.IsNumber() && value.ToReal() < 0.0;
  }
  if (parenthesised) Put(writer, "(");
  PrintExpression(writer, *operand);
  if (parenthesised) Put(writer, ")");
}

// Constants, names and curves are finished in the first switch; only operators go on to the
// second. Prefix operators are written without outer parentheses, so whoever prints one as an
// operand must go through PrintOperand to get them.
void OV3ModelPrinter::PrintExpression(UTStreamWriter& writer, OV3Expression& expression) {
  switch (expression.GetType()) {
    case OV3Expression::CONSTANT: {
      // A real keeps the digits it needs to read back as the same number.
      const UTVariant& value = expression.GetConstant();
      Put(writer, value.IsDouble() ? UTString::ToRoundTripString(value.ToReal()) : value.ToString());
      return;
    }
    case OV3Expression::ELEMENT:
    case OV3Expression::PARAMETER:
      Put(writer, expression.GetName());
      return;
    case OV3Expression::CURVE: {
      // The grammar writes a point as abscissa:ordinate.
      Put(writer, "[");
      bool first = true;
      // Points are written in list order, so (0.5, 1.5) and (2.5, 3.5) give "[0.5:1.5, 2.5:3.5]".
      ForEachInList(expression.GetElements(), [&](void* item) {
        OV3CurvePoint* point = static_cast<OV3CurvePoint*>(item);
        if (!first) Put(writer, ", ");
        first = false;
        Put(writer, UTString::ToRoundTripString(point->GetFirstCoordinate()));
        Put(writer, ":");
        Put(writer, UTString::ToRoundTripString(point->GetSecondCoordinate()));
      });
      Put(writer, "]");
      return;
    }
    case OV3Expression::OPERATOR:
      break;
    default:
      return;
  }
  UTList* operands = expression.GetElements();
  OV3Expression::OV3OperatorName op = expression.GetOperatorIdentifier();
  switch (op) {
    case OV3Expression::NOT:
    case OV3Expression::PLUS:
    case OV3Expression::MINUS:
      Put(writer, OV3Expression::OperatorNameToString(op));
      // The space keeps NOT from running into the operand's name; a sign can stand directly before
      // it.
      if (op == OV3Expression::NOT) Put(writer, " ");
      if (operands != nullptr)
        PrintOperand(writer, static_cast<OV3Expression*>(operands->GetFirstItem()), op);
      return;
    case OV3Expression::OR:
    case OV3Expression::AND:
    case OV3Expression::LT:
    case OV3Expression::LEQ:
    case OV3Expression::GT:
    case OV3Expression::GEQ:
    case OV3Expression::EQ:
    case OV3Expression::DF:
    case OV3Expression::ADD:
    case OV3Expression::SUB:
    case OV3Expression::MUL:
    case OV3Expression::DIV: {
      UTString separator(" ");
      separator.Append(OV3Expression::OperatorNameToString(op));
      separator.Append(" ");
      Put(writer, "(");
      bool first = true;
      // The list may hold more than two operands: a, b and c under AND share one pair of
      // parentheses, with the separator written twice.
      ForEachInList(operands, [&](void* item) {
        if (!first) Put(writer, separator);
        first = false;
        PrintOperand(writer, static_cast<OV3Expression*>(item), op);
      });
      Put(writer, ")");
      return;
    }
    case OV3Expression::ITE: {
      // All three operands are checked before the first word is written, so an incomplete
      // conditional leaves no half-written text. Items are numbered from 1: condition, then
      // branch, else branch.
      if (operands == nullptr || operands->GetItemNumber() != 3 ||
          operands->GetNthItem(1) == nullptr || operands->GetNthItem(2) == nullptr ||
          operands->GetNthItem(3) == nullptr)
        return;
      // A conditional stands as an operand only in parentheses.
      Put(writer, "(if ");
      // The three parts go directly to PrintExpression, not PrintOperand, because the keywords
      // around them already set them apart.
      PrintExpression(writer, *static_cast<OV3Expression*>(operands->GetNthItem(1)));
      Put(writer, " then ");
      PrintExpression(writer, *static_cast<OV3Expression*>(operands->GetNthItem(2)));
      Put(writer, " else ");
      PrintExpression(writer, *static_cast<OV3Expression*>(operands->GetNthItem(3)));
      Put(writer, ")");
      return;
    }
    case OV3Expression::BUILTIN: {
      // The model calls this builtin "intdiv" but the source text spells it "div"; other builtins
      // keep their name.
      Put(writer, expression.GetName() == "intdiv" ? UTString("div") : expression.GetName());
      Put(writer, "(");
      bool first = true;
      ForEachInList(operands, [&](void* item) {
        if (!first) Put(writer, ",");
        first = false;
        // Commas separate the arguments, so a negative constant needs no parentheses here:
        // f(-1,x), where as an infix operand it would be (-1).
        PrintExpression(writer, *static_cast<OV3Expression*>(item));
      });
      Put(writer, ")");
      return;
    }
    default:
      return;
  }
}

void OV3ModelPrinter::PrintType(UTStreamWriter& writer, OV3TypedElement& element) {
  switch (element.GetType()) {
    case OV3TypedElement::BOOLEAN:
      Put(writer, "Boolean");
      break;
    case OV3TypedElement::INTEGER:
      Put(writer, "Integer");
      break;
    case OV3TypedElement::REAL:
      Put(writer, "Real");
      break;
    case OV3TypedElement::SYMBOL:
      // SYMBOL stands for two spellings: an element whose type name is "event" is written with
      // that word, and others get "Symbol". Printing "Symbol" for both would lose the difference
      // when the text is read again.
      Put(writer, element.GetTypeName() == "event" ? "event" : "Symbol");
      break;
    case OV3TypedElement::NAMED:
      Put(writer, element.GetTypeName());
      break;
  }
}

// The form used in function and operator headers: type and name only, with no attributes and no
// semicolon, since PrintTypedArguments adds the commas.
void OV3ModelPrinter::PrintArgument(UTStreamWriter& writer, OV3TypedElement& element) {
  PrintType(writer, element);
  Put(writer, " ");
  Put(writer, element.GetName());
}
