// OV3CGraphicalPrinter: block-diagram XML of the main element of an Orvane model. Connection
// names are a base text and one counter that runs over the whole document, so no generated
// name repeats within one file.
#include "ov3c/compiler/OV3CGraphicalPrinter.h"

#include <functional>

#include "ov3c/frontend/OV3Attribute.h"
#include "ov3c/frontend/OV3Expression.h"
#include "ov3c/frontend/OV3ExtendedElement.h"
#include "ov3c/frontend/OV3Instruction.h"
#include "ov3c/frontend/OV3Model.h"
#include "ov3c/frontend/OV3NamedElement.h"
#include "ov3c/frontend/OV3StructuralNode.h"
#include "ov3c/frontend/OV3Variable.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTPair.h"
#include "utility/UTString.h"
#include "utility/UTTextWriter.h"
#include "utility/UTVariant.h"

namespace {

// Results 0, 3 and 5 let a walk go on. Any other value stops the loops that test it and is handed
// up to the caller, so a new result code that should not abort printing has to be added here.
bool IsGood(int r) { return r == 0 || r == 3 || r == 5; }

// Built-in calls carry the type OPERATOR too and differ only in their operator identifier, so this
// one test covers both. A null expression gives false.
bool IsOperatorOrCall(const OV3Expression* e) {
  return e != nullptr && e->GetType() == OV3Expression::OPERATOR;
}

// The key is a UTString because the lookup goes through CompareToName. A variable with no
// attribute tree counts as having no attribute.
bool HasAttribute(OV3Variable& variable, const char* name) {
  UTString key(name);
  return variable.GetAttributes() != nullptr &&
         variable.GetAttributes()->LookForItem(OV3NamedElement::CompareToName, &key) != nullptr;
}

// Orders the moved instructions for lookup only; nothing printed follows this order.
int CompareAddress(void* a, void* b) {
  // The built-in < on pointers to unrelated objects has no guaranteed order. std::less gives a
  // total one, which the tree needs to find an instruction again.
  std::less<void*> less;
  return less(a, b) ? -1 : (less(b, a) ? 1 : 0);
}

// Serves both kinds of pair: path with instruction in a pending list, and generated name with
// expression in a saved list. The first member is a heap string owned by the pair. The second
// belongs to the model and must stay alive, so it is not deleted.
void FreePair(void* item) {
  UTPair* pair = static_cast<UTPair*>(item);
  if (pair == nullptr) return;
  delete static_cast<UTString*>(pair->GetFirst());
  delete pair;
}

}  // namespace

// Model and writer are held by reference and must outlive the printer. The counter starts at 0
// here and is not reset by PrintGraphical, so a second document from the same printer continues
// the numbering.
OV3CGraphicalPrinter::OV3CGraphicalPrinter(OV3Model& model, UTTextWriter& writer)
    : m_Model(model), m_Writer(writer), m_Counter(0) {
  m_Indenter.SetIndentationSize(2);
}

void OV3CGraphicalPrinter::FreePending(UTList& pending) {
  pending.DeleteItems(FreePair);
}

// Adds the indentation but no line end, so the text passed in must bring its own newline. Header
// and footer of the document bypass this method and stand at column zero.
void OV3CGraphicalPrinter::Line(const UTString& text) {
  m_Writer.Write(m_Indenter.GetIndentation());
  m_Writer.Write(text);
}

// The counter advances on each call, whatever the base. With the counter at 4, base "f" gives "f4"
// and a following base "g" gives "g5".
UTString OV3CGraphicalPrinter::NextName(const UTString& base) {
  UTString name(base);
  name.Append(UTString::ToString(m_Counter));
  ++m_Counter;
  return name;
}

// The result is used twice, as the type of a connection and as the base of its generated name. A
// built-in call has no operator spelling of its own, so it goes by the name of the expression.
// Other operators take their GTS spelling.
UTString OV3CGraphicalPrinter::ConnectionType(OV3Expression& expression) {
  if (expression.GetOperatorIdentifier() == OV3Expression::BUILTIN) return expression.GetName();
  return OV3Expression::OperatorNameToGTS(expression.GetOperatorIdentifier());
}

// The footer is written whatever the result, so the root element is closed even after a failure
// and the caller has to look at the result, not at the output. A model with no main element gives
// an empty root and 0.
int OV3CGraphicalPrinter::PrintGraphical(const UTString&) {
  PrintGraphicalHeader();
  m_Indenter.IndentMore();
  int r = 0;
  if (m_Model.GetMainElement() != nullptr) r = PrintGraphicalModel(*m_Model.GetMainElement());
  m_Indenter.IndentLess();
  PrintGraphicalFooter();
  return r;
}

void OV3CGraphicalPrinter::PrintGraphicalHeader() {
  m_Writer.Write(UTString("<?xml version=\"1.0\"?>\n"));
  m_Writer.Write(UTString("<!DOCTYPE gxo>\n"));
  m_Writer.Write(UTString("<gxo>\n"));
}

void OV3CGraphicalPrinter::PrintGraphicalFooter() { m_Writer.Write(UTString("</gxo>\n")); }

void OV3CGraphicalPrinter::PrintGraphicalModelHeader(const UTString& name) {
  UTString text("<define-model name=\"");
  text.Append(name);
  text.Append("\">\n");
  Line(text);
}

void OV3CGraphicalPrinter::PrintGraphicalModelFooter() { Line(UTString("</define-model>\n")); }

void OV3CGraphicalPrinter::PrintGraphicalBoxHeader(const UTString& name, const UTString& type) {
  UTString text("<define-box name=\"");
  text.Append(name);
  text.Append("\" type=\"");
  text.Append(type);
  text.Append("\">\n");
  Line(text);
}

void OV3CGraphicalPrinter::PrintGraphicalBoxFooter() { Line(UTString("</define-box>\n")); }

// The pending list is created here and shared by the whole tree of boxes below. Each level may
// append to it and each box takes out what is aimed at it.
int OV3CGraphicalPrinter::PrintGraphicalModel(OV3StructuralNode& node) {
  PrintGraphicalModelHeader(node.GetName());
  m_Indenter.IndentMore();
  UTList pending;
  int r = PrintGraphicalBoxElements(node, pending);
  // By now the nested boxes have taken their entries. This pass prints those whose path starts
  // with the main element's own name: in a main element P, an entry "P.x" is printed here.
  if (IsGood(r)) r = PrintRemainingInstructionsUpdatedFlowVariables(pending, node.GetName());
  // Runs after a failure too. It releases the entries that no box has claimed.
  FreePending(pending);
  m_Indenter.IndentLess();
  PrintGraphicalModelFooter();
  return r;
}

// Content shared by blocks, class instances and extended classes. The first pass must come before
// the elements: it prints constants set from outside on this box and shortens deeper paths so that
// nested boxes recognize them. The last pass picks up entries added while the elements were
// printed whose path begins with this box's own prefix.
int OV3CGraphicalPrinter::PrintBoxContent(OV3StructuralNode& node, const UTString& prefix,
                                          UTList& pending) {
  int r = PrintGraphicalUpdatedFlowVariables(pending, prefix);
  if (IsGood(r)) r = PrintGraphicalBoxElements(node, pending);
  if (IsGood(r)) r = PrintRemainingInstructionsUpdatedFlowVariables(pending, prefix);
  return r;
}

// The indentation and the closing element are restored on failure as well, so the enclosing boxes
// still close at the right level.
int OV3CGraphicalPrinter::PrintGraphicalBox(OV3StructuralNode& node, UTList& pending) {
  PrintGraphicalBoxHeader(node.GetName(), UTString("block"));
  m_Indenter.IndentMore();
  int r = PrintBoxContent(node, node.GetName(), pending);
  m_Indenter.IndentLess();
  PrintGraphicalBoxFooter();
  return r;
}

// The class body is walked again for each instance, under the instance name. That name is also the
// prefix for pending paths, so with instances p and q of one class, "p.x" goes to p and "q.x" to
// q.
int OV3CGraphicalPrinter::PrintGraphicalClass(const UTString& className,
                                              const UTString& instanceName, UTList& pending) {
  UTString key(className);
  OV3StructuralNode* aClass =
      m_Model.GetClasses() == nullptr
          ? nullptr
          : static_cast<OV3StructuralNode*>(
                m_Model.GetClasses()->LookForItem(OV3NamedElement::CompareToName, &key));
  // A type name that matches no class writes nothing and counts as success, unlike an unknown
  // class in an extends clause.
  if (aClass == nullptr) return 0;
  PrintGraphicalBoxHeader(instanceName, className);
  m_Indenter.IndentMore();
  int r = PrintBoxContent(*aClass, instanceName, pending);
  m_Indenter.IndentLess();
  PrintGraphicalBoxFooter();
  return r;
}

// No box is opened: the inherited content lands directly in the box of the extending element. The
// class name serves as prefix for pending paths.
int OV3CGraphicalPrinter::PrintGraphicalExtendedClass(OV3ExtendedElement& element,
                                                      UTList& pending) {
  UTString key(element.GetName());
  OV3StructuralNode* aClass =
      m_Model.GetClasses() == nullptr
          ? nullptr
          : static_cast<OV3StructuralNode*>(
                m_Model.GetClasses()->LookForItem(OV3NamedElement::CompareToName, &key));
  // The failure stops the enclosing walks, which still write their closing elements.
  if (aClass == nullptr) return 1;
  return PrintBoxContent(*aClass, element.GetName(), pending);
}

// The order matters. Constants aimed at inner boxes have to be in the pending list before
// variables, extended classes and blocks are printed, since those print the inner boxes. The
// node's own assertion comes last, without the moved instructions.
int OV3CGraphicalPrinter::PrintGraphicalBoxElements(OV3StructuralNode& node, UTList& pending) {
  // Local to this node: an extended or nested element fills a tree of its own for its own
  // assertion.
  UTAVLTree moved(CompareAddress);
  int r = CheckUpdatedFlowVariablesIntoAssertion(node, pending, moved);
  if (IsGood(r) && node.GetVariables() != nullptr) {
    UTAVLTreeCursor cursor(node.GetVariables());
    for (cursor.ResetOnFirstItem(); IsGood(r) && !cursor.IsAfterLastItem(); cursor.Increment())
      if (cursor.GetItem() != nullptr)
        r = PrintGraphicalVariable(*static_cast<OV3Variable*>(cursor.GetItem()), pending);
  }
  if (IsGood(r) && node.GetExtendedClasses() != nullptr) {
    for (UTListCell* cell = node.GetExtendedClasses()->GetNthCell(1);
         IsGood(r) && cell != nullptr; cell = cell->GetNextCell())
      if (cell->GetItem() != nullptr)
        r = PrintGraphicalExtendedClass(*static_cast<OV3ExtendedElement*>(cell->GetItem()),
                                        pending);
  }
  if (IsGood(r) && node.GetDeclaredBlocks() != nullptr) {
    UTAVLTreeCursor cursor(node.GetDeclaredBlocks());
    for (cursor.ResetOnFirstItem(); IsGood(r) && !cursor.IsAfterLastItem(); cursor.Increment())
      if (cursor.GetItem() != nullptr)
        r = PrintGraphicalBox(*static_cast<OV3StructuralNode*>(cursor.GetItem()), pending);
  }
  if (IsGood(r) && node.GetAssertion() != nullptr) {
    for (UTListCell* cell = node.GetAssertion()->GetNthCell(1); IsGood(r) && cell != nullptr;
         cell = cell->GetNextCell()) {
      // Moved instructions are printed in the box they aim at; the model itself is left as it
      // is, so a class used by several instances gives each of them its constants.
      if (moved.Contains(cell->GetItem())) continue;
      r = PrintGraphicalInstruction(static_cast<OV3Instruction*>(cell->GetItem()));
    }
  }
  return r;
}

// A named type is either a domain, printed as a port, or a class, printed as a nested box. Domains
// are looked up first, so a name found there is not searched among the classes.
int OV3CGraphicalPrinter::PrintGraphicalVariable(OV3Variable& variable, UTList& pending) {
  if (variable.GetType() == OV3TypedElement::NAMED) {
    UTString key(variable.GetTypeName());
    bool isDomain = m_Model.GetDomains() != nullptr &&
                    m_Model.GetDomains()->LookForItem(OV3NamedElement::CompareToName, &key) !=
                        nullptr;
    if (!isDomain) return PrintGraphicalClass(variable.GetTypeName(), variable.GetName(), pending);
  }
  return PrintGraphicalPort(variable);
}

int OV3CGraphicalPrinter::PrintGraphicalPort(OV3Variable& variable) {
  UTString text("<define-port name=\"");
  text.Append(variable.GetName());
  // The name attribute is still open at this point, so each case has to begin with the closing
  // quote. The default case closes it and gives no type.
  switch (variable.GetType()) {
    case OV3TypedElement::BOOLEAN:
      text.Append("\" type=\"Boolean\"");
      break;
    case OV3TypedElement::INTEGER:
      text.Append("\" type=\"Integer\"");
      break;
    case OV3TypedElement::REAL:
      text.Append("\" type=\"Real\"");
      break;
    case OV3TypedElement::SYMBOL:
    case OV3TypedElement::NAMED:
      text.Append("\" type=\"");
      text.Append(variable.GetTypeName());
      text.Append("\"");
      break;
    default:
      text.Append("\"");
      break;
  }
  // The two attributes share one kind value. A variable that has both is printed as init.
  if (HasAttribute(variable, "init"))
    text.Append(" kind=\"init\">\n");
  else if (HasAttribute(variable, "reset"))
    text.Append(" kind=\"reset\">\n");
  else
    text.Append(">\n");
  Line(text);
  Line(UTString("</define-port>\n"));
  return 0;
}

// Draws data flow only. Null and instruction kinds without a drawing give 0, so they do not stop
// the walk over the assertion.
int OV3CGraphicalPrinter::PrintGraphicalInstruction(OV3Instruction* instruction) {
  if (instruction == nullptr) return 0;
  switch (instruction->GetType()) {
    case OV3Instruction::IF_THEN:
      // Only the guarded instruction is drawn; the condition leaves no trace in the diagram.
      return PrintGraphicalInstruction(instruction->GetThenInstruction());
    case OV3Instruction::BLOCK: {
      int r = 0;
      UTList* list = instruction->GetBlockOfInstructions();
      if (list == nullptr) return 0;
      for (UTListCell* cell = list->GetNthCell(1); IsGood(r) && cell != nullptr;
           cell = cell->GetNextCell())
        r = PrintGraphicalInstruction(static_cast<OV3Instruction*>(cell->GetItem()));
      return r;
    }
    case OV3Instruction::ASSIGNMENT: {
      OV3Expression* left = instruction->GetLeftHandSide();
      OV3Expression* right = instruction->GetRightHandSide();
      if (left == nullptr || right == nullptr) return 0;
      // A constant or an operator becomes a connection box that feeds the left side. A plain
      // element needs no box, so it gives a single polyline from right to left. The empty name
      // passed on asks the callee to generate one.
      switch (right->GetType()) {
        case OV3Expression::CONSTANT:
          PrintGraphicalConstant(*right, left->GetName(), UTString());
          return 0;
        case OV3Expression::ELEMENT:
          PrintGraphicalPolylineAssignment(right->GetName(), left->GetName());
          return 0;
        case OV3Expression::OPERATOR:
          return PrintGraphicalConnection(*right, left->GetName(), UTString());
        default:
          return 0;
      }
    }
    case OV3Instruction::BIDIRECTIONAL:
      // The right side is written as the source and the left as the target, as for an assignment,
      // but with arrows at both ends.
      if (instruction->GetLeftHandSide() != nullptr && instruction->GetRightHandSide() != nullptr)
        PrintGraphicalPolylineBidirectionalAssignment(
            instruction->GetRightHandSide()->GetName(), instruction->GetLeftHandSide()->GetName());
      return 0;
    default:
      return 0;
  }
}

// Connection boxes do not nest in the output. A box first lists its inputs and its output and is
// closed, then the operands are written after it, each with this box as output. For x := f(a,
// g(b), h(c)) with built-in calls and the counter at 0, the box f0 has inputs a, g1 and h2; then
// g1 and h2 follow, both with output f0.
int OV3CGraphicalPrinter::PrintGraphicalConnection(OV3Expression& expression,
                                                   const UTString& output,
                                                   const UTString& name) {
  UTString type = ConnectionType(expression);
  // An operand arrives with the name that its parent has already written as an input. Generating
  // another one here would leave that input pointing at nothing.
  UTString connection = name.IsEmpty() ? NextName(type) : name;
  UTString header("<define-connection name=\"");
  header.Append(connection);
  header.Append("\" type=\"");
  header.Append(type);
  header.Append("\">\n");
  Line(header);
  m_Indenter.IndentMore();
  int r = 0;
  UTList saved;
  UTList* arguments = expression.GetElements();
  if (arguments != nullptr) {
    for (UTListCell* cell = arguments->GetNthCell(1); cell != nullptr;
         cell = cell->GetNextCell()) {
      OV3Expression* argument = static_cast<OV3Expression*>(cell->GetItem());
      if (argument == nullptr) {
        // The loop ends, but the output and the closing element are still written. The nonzero
        // result then keeps the polylines and the operands from being printed.
        r = 1;
        break;
      }
      if (argument->GetType() == OV3Expression::OPERATOR ||
          argument->GetType() == OV3Expression::CONSTANT) {
        // The result can be dropped because the test above admits just the two kinds that the
        // method accepts.
        PrintAndSaveSubExpression(*argument, saved);
      } else {
        UTString input("<input name=\"");
        // Other kinds of argument still give an input line, with an empty name, so the inputs keep
        // the number and order of the arguments.
        if (argument->GetType() == OV3Expression::ELEMENT) input.Append(argument->GetName());
        input.Append("\"/>\n");
        Line(input);
      }
    }
  }
  UTString out("<output name=\"");
  out.Append(output);
  out.Append("\"/>\n");
  Line(out);
  m_Indenter.IndentLess();
  Line(UTString("</define-connection>\n"));
  if (IsGood(r)) {
    PrintGraphicalPolylineAssignment(connection, output);
    for (UTListCell* cell = arguments == nullptr ? nullptr : arguments->GetNthCell(1);
         cell != nullptr;
         cell = cell->GetNextCell()) {
      OV3Expression* argument = static_cast<OV3Expression*>(cell->GetItem());
      // No null test is needed: a null argument has already set the result to 1, and this part is
      // then skipped.
      if (argument->GetType() == OV3Expression::ELEMENT)
        PrintGraphicalPolylineAssignment(argument->GetName(), connection);
    }
    for (UTListCell* cell = saved.GetNthCell(1); cell != nullptr; cell = cell->GetNextCell()) {
      UTPair* pair = static_cast<UTPair*>(cell->GetItem());
      if (IsOperatorOrCall(static_cast<OV3Expression*>(pair->GetSecond())))
        PrintGraphicalPolylineAssignment(*static_cast<UTString*>(pair->GetFirst()), connection);
    }
    // Operands are expanded only now, when all inputs of this box have their names. The walk
    // follows argument order and stops at the first operand that fails.
    for (UTListCell* cell = saved.GetNthCell(1); IsGood(r) && cell != nullptr;
         cell = cell->GetNextCell()) {
      UTPair* pair = static_cast<UTPair*>(cell->GetItem());
      OV3Expression* sub = static_cast<OV3Expression*>(pair->GetSecond());
      const UTString& subName = *static_cast<UTString*>(pair->GetFirst());
      if (IsOperatorOrCall(sub))
        r = PrintGraphicalConnection(*sub, connection, subName);
      else
        PrintGraphicalConstant(*sub, connection, subName);
    }
  }
  // Reached on failure as well, since the method has no earlier return. The names are freed here,
  // so no reference to them may be kept beyond this call.
  saved.DeleteItems(FreePair);
  return r;
}

// A constant is a box without inputs, whose text is both its type and the base of its name. With
// text "5" and the counter at 7, the type is "5" and the generated name "57". A name that is not
// empty was reserved by the enclosing connection and is used unchanged.
void OV3CGraphicalPrinter::PrintGraphicalConstant(OV3Expression& expression,
                                                  const UTString& output,
                                                  const UTString& name) {
  UTString text = expression.GetConstant().ToString();
  UTString connection = name.IsEmpty() ? NextName(text) : name;
  UTString header("<define-connection name=\"");
  header.Append(connection);
  header.Append("\" type=\"");
  header.Append(text);
  header.Append("\">\n");
  Line(header);
  m_Indenter.IndentMore();
  UTString out("<output name=\"");
  out.Append(output);
  out.Append("\"/>\n");
  Line(out);
  m_Indenter.IndentLess();
  Line(UTString("</define-connection>\n"));
  PrintGraphicalPolylineAssignment(connection, output);
}

int OV3CGraphicalPrinter::PrintAndSaveSubExpression(OV3Expression& expression, UTList& saved) {
  UTString base;
  if (expression.GetType() == OV3Expression::CONSTANT)
    base = expression.GetConstant().ToString();
  else if (expression.GetType() == OV3Expression::OPERATOR)
    base = ConnectionType(expression);
  else
    return 1;
  // On the heap because the list keeps bare pointers beyond this call; FreePair releases it. The
  // name is fixed here, before the operand's own box is printed, and must be passed on when it is.
  UTString* name = new UTString(NextName(base));
  UTString input("<input name=\"");
  input.Append(*name);
  input.Append("\"/>\n");
  Line(input);
  saved.InsertItemLast(new UTPair(name, &expression));
  return 0;
}

// The arrow stands at the target only, so the source has to be the producer of the value: the
// right side of an assignment, or the operand of a connection.
void OV3CGraphicalPrinter::PrintGraphicalPolylineAssignment(const UTString& source,
                                                            const UTString& target) {
  UTString text("<define-polyline source=\"");
  text.Append(source);
  text.Append("\" target=\"");
  text.Append(target);
  text.Append("\" sourceArrow=\"false\" targetArrow=\"true\">\n");
  Line(text);
  Line(UTString("</define-polyline>\n"));
}

void OV3CGraphicalPrinter::PrintGraphicalPolylineBidirectionalAssignment(
    const UTString& source, const UTString& target) {
  UTString text("<define-polyline source=\"");
  text.Append(source);
  text.Append("\" target=\"");
  text.Append(target);
  text.Append("\" sourceArrow=\"true\" targetArrow=\"true\">\n");
  Line(text);
  Line(UTString("</define-polyline>\n"));
}

// Looks only at the top level of the assertion. Assignments inside a conditional or a block of
// instructions are not moved and are printed with the node.
int OV3CGraphicalPrinter::CheckUpdatedFlowVariablesIntoAssertion(OV3StructuralNode& node,
                                                                 UTList& pending,
                                                                 UTAVLTree& moved) {
  if (node.GetAssertion() == nullptr) return 0;
  int r = 0;
  for (UTListCell* cell = node.GetAssertion()->GetNthCell(1); IsGood(r) && cell != nullptr;
       cell = cell->GetNextCell())
    r = CheckUpdatedFlowVariables(static_cast<OV3Instruction*>(cell->GetItem()), pending, moved);
  return r;
}

int OV3CGraphicalPrinter::CheckUpdatedFlowVariables(OV3Instruction* instruction,
                                                    UTList& pending, UTAVLTree& moved) {
  if (instruction == nullptr || instruction->GetType() != OV3Instruction::ASSIGNMENT) return 0;
  OV3Expression* left = instruction->GetLeftHandSide();
  // A missing right side fails this test too, so each pending instruction has a right side that is
  // a constant or an operator. The pending passes rely on that and dereference it unchecked.
  if (left == nullptr || !ContainsOnLyConstants(instruction->GetRightHandSide())) return 0;
  // Only a target inside a box below waits for that box; a constant set on a variable of the
  // node itself is printed with the node's own assertion, or it would never be printed.
  if (!left->GetName().Contains('.')) return 0;
  // The path is a copy, because the walk shortens it box by box while the instruction keeps its
  // full left name. Appending at the end keeps the order of the assertion.
  pending.InsertItemLast(new UTPair(new UTString(left->GetName()), instruction));
  moved.InsertItem(instruction);
  return 0;
}

// Recurses through the operands: f(1, g(2)) qualifies, f(1, a) does not. An operator without an
// argument list qualifies, while a null expression or operand does not.
bool OV3CGraphicalPrinter::ContainsOnLyConstants(OV3Expression* expression) {
  if (expression == nullptr) return false;
  if (expression->GetType() == OV3Expression::CONSTANT) return true;
  if (expression->GetType() != OV3Expression::OPERATOR) return false;
  UTList* arguments = expression->GetElements();
  if (arguments == nullptr) return true;
  for (UTListCell* cell = arguments->GetNthCell(1); cell != nullptr; cell = cell->GetNextCell())
    if (!ContainsOnLyConstants(static_cast<OV3Expression*>(cell->GetItem()))) return false;
  return true;
}

// Paths lose one leading name per box. "B.C.x" becomes "C.x" on entering B and stays in the list
// because of its remaining dot; on entering C it becomes "x", is printed and leaves the list.
template <typename Print>
int OV3CGraphicalPrinter::WalkPending(UTList& pending, const UTString& boxName, Print print) {
  UTString prefix(boxName);
  // With the dot in the prefix, a box named "B" does not catch a path such as "B2.x".
  prefix.Append(".");
  int r = 0;
  UTListCell* cell = pending.GetNthCell(1);
  while (IsGood(r) && cell != nullptr) {
    // Taken before the body runs, since RemoveCell may take the current cell out of the list.
    UTListCell* next = cell->GetNextCell();
    UTPair* pair = static_cast<UTPair*>(cell->GetItem());
    UTString* path = static_cast<UTString*>(pair->GetFirst());
    if (path->Starts(prefix)) {
      path->RemoveSafe(0, prefix.GetLength());
      if (!path->Contains('.')) {
        // Printing comes before freeing because the callback receives a reference to the path
        // inside the pair. The pair is removed even when printing fails; the loop then stops.
        r = print(*path, static_cast<OV3Instruction*>(pair->GetSecond()));
        pending.RemoveCell(cell);
        FreePair(pair);
      }
    }
    cell = next;
  }
  return r;
}

// The output is the shortened path, so inside its box the target appears under its local name:
// "B.x" is written as "x" in B.
int OV3CGraphicalPrinter::PrintGraphicalUpdatedFlowVariables(UTList& pending,
                                                             const UTString& boxName) {
  return WalkPending(pending, boxName, [this](const UTString& rest, OV3Instruction* instruction) {
    OV3Expression* right = instruction->GetRightHandSide();
    if (right->GetType() == OV3Expression::CONSTANT) {
      PrintGraphicalConstant(*right, rest, UTString());
      return 0;
    }
    return PrintGraphicalConnection(*right, rest, UTString());
  });
}

// Prints the instruction as a whole, so the target keeps the full left name from the model and not
// the shortened path.
int OV3CGraphicalPrinter::PrintRemainingInstructionsUpdatedFlowVariables(
    UTList& pending, const UTString& boxName) {
  return WalkPending(pending, boxName, [this](const UTString&, OV3Instruction* instruction) {
    return PrintGraphicalInstruction(instruction);
  });
}
