// OV3CModelGenerator: the expression and instruction half of the model builder: name
// resolution by context, operators, calls, curves, and the lowering of switch and if-then-else
// into if-then operators and blocks of guarded if-then instructions.
#include "ov3c/frontend/OV3CModelGenerator.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "ov3c/frontend/OV3CDataMemory.h"
#include "ov3c/frontend/OV3CMessenger.h"
#include "ov3c/frontend/OV3CModelGenerator_Nodes.h"
#include "ov3c/frontend/OV3CurvePoint.h"
#include "ov3c/frontend/OV3ExpressionFactory.h"
#include "ov3c/frontend/OV3InstructionFactory.h"
#include "ov3c/frontend/UTASTNode.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTVariant.h"

using namespace ov3cgen;

namespace {

// True when the literal's digits fit its type: an int for Integer, a finite double for Real.
bool LiteralInRange(int code, const UTString& text) {
  // strtoll and strtod set errno on a range error but do not clear it on success, so a value left
  // by an earlier call would make a good literal look out of range.
  errno = 0;
  char* end = nullptr;
  if (code == INTEGER) {
    long long value = std::strtoll(text.ToCString(), &end, 10);
    // Both tests are needed: strtoll flags only what exceeds long long. With a 32-bit int,
    // 3000000000 parses without ERANGE and is refused by the comparison with INT_MAX.
    return errno != ERANGE && value >= INT_MIN && value <= INT_MAX;
  }
  double value = std::strtod(text.ToCString(), &end);
  // ERANGE alone is not enough, because strtod may also set it on underflow. 1e999 becomes
  // infinite and is refused, while 1e-400 comes out as zero or a tiny number and is accepted.
  return !(errno == ERANGE && std::isinf(value));
}


// A null table counts as a table without the name, so callers need not test for it.
bool InNameTable(UTAVLTree* table, const UTString& name) {
  return table && table->LookForItem(UTString::Compare, const_cast<UTString*>(&name)) != nullptr;
}

// Operands an operator node must have: exact, or at least the minimum for the n-ary chains.
bool HasOperandCount(OV3Expression::OV3OperatorName op, int count) {
  // GenerateOperator asks this once all operands are built. An ADD node with three children
  // passes, an ADD node with one is refused, and whatever is not listed, such as SUB or EQ, takes
  // exactly two.
  switch (op) {
    case OV3Expression::NOT:
    case OV3Expression::MINUS:
    case OV3Expression::PLUS: return count == 1;
    case OV3Expression::OR:
    case OV3Expression::AND:
    case OV3Expression::ADD:
    case OV3Expression::MUL: return count >= 2;
    case OV3Expression::ITE: return count == 3;
    default: return count == 2;
  }
}

}  // namespace

// The second argument 5 sets a symbol constant apart from the plain string constant that
// ResolveName builds from the text alone.
OV3Expression* OV3CModelGenerator::NewSymbol(UTASTNode& node, const UTString& text) {
  return m_ExpressionFactory->CreateExpression(FileOf(node), LineOf(node), UTVariant(text, 5));
}

// Negates a copy, so the operand itself can still serve as the condition of its own if-then. Null
// means that one of the two factory calls failed; callers turn it into code 2.
OV3Expression* OV3CModelGenerator::NewNot(const UTString& file, int line,
                                          OV3Expression& operand) {
  OV3Expression* copy = m_ExpressionFactory->CreateExpression(operand);
  if (!copy) return nullptr;
  return m_ExpressionFactory->CreateExpression(file, line, OV3Expression::NOT,
                                               new UTList(1, copy));
}

OV3Instruction* OV3CModelGenerator::NewIfThen(const UTString& file, int line,
                                              OV3Expression* condition, OV3Instruction* then) {
  return m_InstructionFactory->CreateInstruction(file, line, condition, then);
}

// Dispatches on the node code and recurses through the specialised methods. A passing code does
// not promise an expression: a literal without text gives 0 and a refused attribute literal gives
// 3, both with out null, so callers must test the pointer as well as the code.
int OV3CModelGenerator::GenerateExpression(UTASTNode& node, OV3Expression*& out) {
  out = nullptr;
  const UTString* text = node.GetText();
  switch (node.GetCode()) {
    case PARENTHESED_EXPRESSION:
    case SWITCH_EXPRESSION_CASE:
    case SWITCH_EXPRESSION_DEFAULT:
      // These nodes only wrap their first child: its expression is handed up unchanged and no
      // expression is made for the wrapper. In left-hand side mode they are refused, so a
      // parenthesed name cannot be an assignment target.
      if (m_LeftHandSideMode || !node.GetFirstChild()) return 1;
      return GenerateExpression(*node.GetFirstChild(), out);
    case INTEGER:
    case REAL:
    case BOOLEAN: {
      if (m_LeftHandSideMode) return 1;
      if (!text) return 0;
      UTVariant value = node.GetCode() == INTEGER ? UTVariant(text->ToInt())
                        : node.GetCode() == REAL  ? UTVariant(text->ToDouble())
                                                  : UTVariant(text->ToBool());
      // A literal beyond the range of its type would silently become another number.
      bool outOfRange = node.GetCode() != BOOLEAN && !LiteralInRange(node.GetCode(), *text);
      // The report does not stop the build: for an Integer 3000000000 the message is sent, an
      // expression is still created from the converted value, and the code becomes 3 instead of 0.
      if (outOfRange) {
        std::string message = std::string("number \"") + text->ToCString() + "\" out of range.\n";
        OV3CMessenger::Get()->ReportGenericError(message.c_str(), FileOf(node), LineOf(node));
      }
      out = m_ExpressionFactory->CreateExpression(FileOf(node), LineOf(node), value);
      if (!out) return 2;
      return outOfRange ? ErrorKeptBuilding() : 0;
    }
    case ATTRIBUTE_VALUE_LITTERAL:
      if (!text) return 0;
      if (m_AttributeContext == 4) {
        out = NewSymbol(node, *text);
        return out ? 0 : 2;
      }
      // Outside context 4 the literal is refused with code 3 and out stays null. An operator or
      // call then turns this into 1 because an operand is missing, while an if-then passes the 3
      // on and is simply not built.
      OV3CMessenger::Get()->ReportErrorAttributeLitteralValue(FileOf(node), LineOf(node));
      return ErrorKeptBuilding();
    case PATH_IDENTIFIER:
    case IDENTIFIER: return ResolveName(node, out);
    case IFTHENELSE_EXPRESSION: return GenerateOperator(OV3Expression::ITE, node, out);
    case OR_EXPRESSION: return GenerateOperator(OV3Expression::OR, node, out);
    case AND_EXPRESSION: return GenerateOperator(OV3Expression::AND, node, out);
    case NOT_EXPRESSION: return GenerateOperator(OV3Expression::NOT, node, out);
    case EQUAL_EXPRESSION: return GenerateOperator(OV3Expression::EQ, node, out);
    case NOTEQUAL_EXPRESSION: return GenerateOperator(OV3Expression::DF, node, out);
    case LESSERTHAN_EXPRESSION: return GenerateOperator(OV3Expression::LT, node, out);
    case GREATERTHAN_EXPRESSION: return GenerateOperator(OV3Expression::GT, node, out);
    case LESSEREQUALTHAN_EXPRESSION: return GenerateOperator(OV3Expression::LEQ, node, out);
    case GREATEREQUALTHAN_EXPRESSION: return GenerateOperator(OV3Expression::GEQ, node, out);
    case ADDITION_EXPRESSION: return GenerateOperator(OV3Expression::ADD, node, out);
    case SUBTRACTION_EXPRESSION: return GenerateOperator(OV3Expression::SUB, node, out);
    case MINUS_EXPRESSION: return GenerateOperator(OV3Expression::MINUS, node, out);
    case DIVISION_EXPRESSION: return GenerateOperator(OV3Expression::DIV, node, out);
    case MULTIPLICATION_EXPRESSION: return GenerateOperator(OV3Expression::MUL, node, out);
    case SWITCH_EXPRESSION: return GenerateSwitchExpression(node, out);
    case OPERATOR_CALL: return GenerateOperatorCall(node, out);
    case POINT_LIST: return GenerateCurve(node, out);
    default: return 1;
  }
}

// An identifier is a symbol constant, an element or parameter reference, or a string constant,
// depending on the attribute it stands in, the declared type and the name tables.
int OV3CModelGenerator::ResolveName(UTASTNode& node, OV3Expression*& out) {
  const UTString* text = node.GetText();
  // Without text there is nothing to resolve: the result is code 0 with out null, which operators
  // and calls treat as a missing operand.
  if (!text) return 0;
  const UTString& file = FileOf(node);
  int line = LineOf(node);
  switch (m_AttributeContext) {
    // The reverse of the literal case in GenerateExpression: context 4 accepts only literals, so a
    // name is reported and refused with 1, which fails the enclosing expression.
    case 4:
      OV3CMessenger::Get()->ReportErrorAttributeLitteralValue(file, line);
      return 1;
    case 5:
      // The order of the tests decides between tables that share a name: one that is both a domain
      // value and a variable becomes a symbol. A name found nowhere is still an element if it
      // starts with "main." or "owner."; any other becomes a string constant, without a report.
      if (InNameTable(m_DataMemory->GetDomainValues(), *text))
        out = NewSymbol(node, *text);
      else if (InNameTable(m_DataMemory->GetVariableNames(), *text))
        out = m_ExpressionFactory->CreateExpression(file, line, OV3Expression::ELEMENT, *text);
      else if (InNameTable(m_DataMemory->GetParameterNames(), *text) ||
               InNameTable(m_DataMemory->GetExternParameterNames(), *text))
        out = m_ExpressionFactory->CreateExpression(file, line, OV3Expression::PARAMETER, *text);
      else if (text->Starts(UTString("main.")) || text->Starts(UTString("owner.")))
        out = m_ExpressionFactory->CreateExpression(file, line, OV3Expression::ELEMENT, *text);
      else
        out = m_ExpressionFactory->CreateExpression(file, line, UTVariant(*text));
      break;
    // No table is consulted here: the name becomes an element reference even when it is also a
    // domain value.
    case 2:
      out = m_ExpressionFactory->CreateExpression(file, line, OV3Expression::ELEMENT, *text);
      break;
    default:
      // The remaining contexts, the constructor's 6 among them, know only symbols and elements. A
      // name that is no domain value becomes an element reference without a check that it is
      // declared, and parameter names are not looked up.
      if (m_SymbolMode || InNameTable(m_DataMemory->GetDomainValues(), *text))
        out = NewSymbol(node, *text);
      else
        out = m_ExpressionFactory->CreateExpression(file, line, OV3Expression::ELEMENT, *text);
      break;
  }
  // Each branch that gets here has asked the factory for an expression, so null can only mean that
  // the factory failed.
  return out ? 0 : 2;
}

int OV3CModelGenerator::GenerateOperator(OV3Expression::OV3OperatorName op, UTASTNode& node,
                                         OV3Expression*& out) {
  out = nullptr;
  // An assignment target must be a name, so operators are refused while GenerateAssignment or
  // GenerateBidirectionalAssignment has the mode on.
  if (m_LeftHandSideMode) return 1;
  UTList* arguments = new UTList();
  int r = 0;
  for (UTASTNode* child = node.GetFirstChild(); child; child = child->GetNextSibling()) {
    OV3Expression* argument = nullptr;
    // The children become operands in source order, and r carries the worst code so far: one
    // out-of-range literal among them makes the whole operator return 3 although it is built.
    r = Worst(r, GenerateExpression(*child, argument));
    // An operand that comes back without an expression (a refused literal, for one) would
    // leave the operator short of an operand: the operator is not built.
    if (Goes(r) && !argument) r = 1;
    if (!Goes(r)) {
      delete arguments;
      return r;
    }
    arguments->InsertItemLast(argument);
  }
  // The count can be checked only after the loop, since the tree may hold any number of children.
  // An ITE node with two children ends here with code 1 instead of reaching the factory.
  if (!HasOperandCount(op, arguments->GetItemNumber())) {
    delete arguments;
    return 1;
  }
  out = m_ExpressionFactory->CreateExpression(FileOf(node), LineOf(node), op, arguments);
  // The list is deleted here only when no expression was made; otherwise it stays with the new
  // expression and must not be touched.
  if (!out) {
    delete arguments;
    return 2;
  }
  return r;
}

// operator_call: (operator_call_name_type | operator_call_name_identifier)
//   operator_call_argument_list?
int OV3CModelGenerator::GenerateOperatorCall(UTASTNode& node, OV3Expression*& out) {
  out = nullptr;
  UTASTNode* callee = node.GetFirstChild();
  if (!callee) return 1;
  UTString name;
  // The two callee shapes keep the name in different places: a keyword has it in the node itself,
  // an identifier in its first child.
  if (callee->GetCode() == OPERATOR_CALL_NAME_TYPE) {
    if (!callee->GetText()) return 1;
    // The keyword div is the integer division, a built-in of its own.
    if (callee->GetText()->Equals(UTString("div"))) callee->SetText(UTString("intdiv"));
    name = *callee->GetText();
  } else if (callee->GetCode() == OPERATOR_CALL_NAME_IDENTIFIER) {
    UTASTNode* nameNode = callee->GetFirstChild();
    if (!nameNode || !nameNode->GetText()) return 1;
    name = *nameNode->GetText();
  } else {
    return 1;
  }
  UTList* arguments = nullptr;
  int r = 0;
  if (UTASTNode* list = callee->GetNextSibling()) {
    r = GenerateOperatorCallArguments(*list, arguments);
    if (!Goes(r)) return r;
  } else {
    // A call without an argument list gets an empty one, so the factory receives a list in either
    // case.
    arguments = new UTList();
  }
  out = m_ExpressionFactory->CreateExpression(FileOf(node), LineOf(node), name, arguments);
  if (!out) {
    delete arguments;
    return 2;
  }
  return r;
}

int OV3CModelGenerator::GenerateOperatorCallArguments(UTASTNode& node, UTList*& arguments) {
  // The list exists before the first child is read, so an argument list without children gives an
  // empty list and not null. On failure it is deleted and reset to null, which leaves the caller
  // nothing to free.
  arguments = new UTList();
  int r = 0;
  for (UTASTNode* child = node.GetFirstChild(); child; child = child->GetNextSibling()) {
    OV3Expression* argument = nullptr;
    r = Worst(r, GenerateExpression(*child, argument));
    // A call short of an argument is refused like an operator short of an operand.
    if (Goes(r) && !argument) r = 1;
    if (!Goes(r)) {
      delete arguments;
      arguments = nullptr;
      return r;
    }
    arguments->InsertItemLast(argument);
  }
  return r;
}

// switch_expression: switch_expression_case_list switch_expression_default
// Cases c1: r1, c2: r2, default d become ite(c1, r1, ite(c2, r2, d)); the default and later
// cases are built first, inside out.
int OV3CModelGenerator::GenerateSwitchExpression(UTASTNode& node, OV3Expression*& out) {
  out = nullptr;
  if (m_LeftHandSideMode) return 1;
  UTASTNode* cases = node.GetFirstChild();
  UTASTNode* fallback = cases ? cases->GetNextSibling() : nullptr;
  if (!fallback) return 1;
  OV3Expression* e = nullptr;
  // The default is the innermost value and the starting point of the nesting, so it must yield an
  // expression. If the case list has no children, it is the whole result.
  int r = GenerateExpression(*fallback, e);
  if (Goes(r) && !e) r = 1;
  if (!Goes(r)) return r;
  // Going from the last case to the first puts the first case outermost, where it is tested first.
  // With two cases e goes from d to ite(c2, r2, d) and then to ite(c1, r1, ite(c2, r2, d)).
  for (UTASTNode* item = cases->GetLastChild(); item; item = item->GetPreviousSibling()) {
    UTASTNode* conditionNode = item->GetFirstChild();
    UTASTNode* valueNode = conditionNode ? conditionNode->GetNextSibling() : nullptr;
    if (!valueNode) return 1;
    OV3Expression* c = nullptr;
    OV3Expression* v = nullptr;
    r = Worst(r, GenerateExpression(*conditionNode, c));
    if (Goes(r)) r = Worst(r, GenerateExpression(*valueNode, v));
    if (Goes(r) && (!c || !v)) r = 1;
    if (!Goes(r)) return r;
    // Each ite takes the location of the whole switch, not that of its case, so later messages
    // about it point at the switch.
    e = m_ExpressionFactory->CreateExpression(FileOf(node), LineOf(node), OV3Expression::ITE,
                                              new UTList(3, c, v, e));
    if (!e) return 2;
  }
  out = e;
  return r;
}

int OV3CModelGenerator::GenerateCurve(UTASTNode& node, OV3Expression*& out) {
  out = nullptr;
  UTList* points = new UTList();
  int result = 0;
  for (UTASTNode* child = node.GetFirstChild(); child; child = child->GetNextSibling()) {
    OV3CurvePoint* point = nullptr;
    int r = GenerateDistributionPoint(*child, point);
    if (!Goes(r)) {
      // The points made so far are released together with the list, as no curve will take them
      // over.
      points->DeleteWithItems(OV3CurvePoint::Free);
      return r;
    }
    // r belongs to one point only; result keeps a 3 from an earlier point that a later 0 would
    // otherwise hide.
    result = Worst(result, r);
    // A point of another shape comes back null with code 0 and is left out, so the curve can hold
    // fewer points than the tree, even none.
    if (point) points->InsertItemLast(point);
  }
  out = m_ExpressionFactory->CreateExpression(FileOf(node), LineOf(node), points);
  if (!out) {
    points->DeleteWithItems(OV3CurvePoint::Free);
    return 2;
  }
  return result;
}

// point: (integer | real) real
int OV3CModelGenerator::GenerateDistributionPoint(UTASTNode& node, OV3CurvePoint*& out) {
  out = nullptr;
  if (node.GetCode() != POINT) return 1;
  UTASTNode* x = node.GetFirstChild();
  UTASTNode* y = x ? x->GetNextSibling() : nullptr;
  // The abscissa may be an Integer or a Real, but the ordinate must be a Real: "1 2.0" gives a
  // point, while "1 2" leaves out null with code 0.
  if (!y || !x->GetText() || !y->GetText() || y->GetCode() != REAL ||
      (x->GetCode() != INTEGER && x->GetCode() != REAL))
    return 0;
  // The coordinates get the range check of every other literal: an abscissa beyond the int
  // range would wrap, a real beyond the double range would become infinite.
  int r = 0;
  // Both coordinates are checked before the point is made, each reported at its own location, so a
  // point with two bad numbers gives two messages. The point is still built and the code is 3.
  for (UTASTNode* coordinate : {x, y}) {
    if (LiteralInRange(coordinate->GetCode(), *coordinate->GetText())) continue;
    std::string message =
        std::string("number \"") + coordinate->GetText()->ToCString() + "\" out of range.\n";
    OV3CMessenger::Get()->ReportGenericError(message.c_str(), FileOf(*coordinate),
                                             LineOf(*coordinate));
    r = ErrorKeptBuilding();
  }
  double first = x->GetCode() == INTEGER ? static_cast<double>(x->GetText()->ToInt())
                                         : x->GetText()->ToDouble();
  out = new OV3CurvePoint(FileOf(node), LineOf(node), first, y->GetText()->ToDouble());
  return r;
}

// Dispatches on the node code like GenerateExpression, and here too a passing code may come with
// out null, for example for an assignment without a source.
int OV3CModelGenerator::GenerateInstruction(UTASTNode& node, OV3Instruction*& out) {
  out = nullptr;
  switch (node.GetCode()) {
    case IFTHEN_INSTRUCTION: return GenerateIfThenInstruction(node, out);
    case IFTHENELSE_INSTRUCTION: return GenerateIfThenElseInstruction(node, out);
    case BLOCK_INSTRUCTION: return GenerateBlockInstruction(node, out);
    case SWITCH_INSTRUCTION: return GenerateSwitchInstruction(node, out);
    case FUNCTION_CALL_INSTRUCTION: return GenerateFunctionCallInstruction(node, out);
    case ASSIGNMENT_INSTRUCTION: return GenerateAssignment(node, out);
    case BIDIRECTIONAL_ASSIGNMENT_INSTRUCTION: return GenerateBidirectionalAssignment(node, out);
    case SKIP_INSTRUCTION:
      // A skip becomes a real instruction, not null. The else branch and the switch default refuse
      // a null instruction, so this is what lets them hold a skip.
      out = m_InstructionFactory->CreateInstruction(FileOf(node), LineOf(node));
      return out ? 0 : 2;
    default: return 1;
  }
}

// ifthen_instruction: expression instruction
int OV3CModelGenerator::GenerateIfThenInstruction(UTASTNode& node, OV3Instruction*& out) {
  out = nullptr;
  UTASTNode* conditionNode = node.GetFirstChild();
  if (!conditionNode) return 1;
  OV3Expression* c = nullptr;
  int r = GenerateExpression(*conditionNode, c);
  if (!Goes(r)) return r;
  UTASTNode* thenNode = conditionNode->GetNextSibling();
  // A condition without an instruction guards nothing: out stays null and only the code of the
  // condition is passed on.
  if (!thenNode) return r;
  OV3Instruction* t = nullptr;
  r = Worst(r, GenerateInstruction(*thenNode, t));
  if (!Goes(r)) return r;
  // An if-then without its condition would act unguarded.
  if (!c || !t) return r == 3 ? 3 : 1;
  out = NewIfThen(FileOf(node), LineOf(node), c, t);
  return out ? r : 2;
}

// ifthenelse_instruction: expression instruction instruction?
// Lowered to the block [if c then t, if not(copy of c) then e].
int OV3CModelGenerator::GenerateIfThenElseInstruction(UTASTNode& node, OV3Instruction*& out) {
  out = nullptr;
  UTASTNode* conditionNode = node.GetFirstChild();
  UTASTNode* thenNode = conditionNode ? conditionNode->GetNextSibling() : nullptr;
  if (!thenNode) return 1;
  const UTString& file = FileOf(node);
  int line = LineOf(node);
  OV3Expression* c = nullptr;
  OV3Instruction* t = nullptr;
  int r = GenerateExpression(*conditionNode, c);
  if (Goes(r)) r = Worst(r, GenerateInstruction(*thenNode, t));
  if (!Goes(r)) return r;
  if (!c || !t) return r == 3 ? 3 : 1;
  OV3Instruction* i1 = NewIfThen(file, line, c, t);
  // The negation needs its own copy of c, because c itself is already the condition of the first
  // if-then.
  OV3Expression* n = NewNot(file, line, *c);
  if (!i1 || !n) return 2;
  UTList* block = new UTList(1, i1);
  // The else part is optional; without it the block holds the single if-then.
  if (UTASTNode* elseNode = thenNode->GetNextSibling()) {
    OV3Instruction* e = nullptr;
    r = Worst(r, GenerateInstruction(*elseNode, e));
    // The else branch is stricter than the then branch: a null instruction gives 1 here even when
    // r was 3, so the whole if-then-else fails.
    if (Goes(r) && !e) r = 1;
    if (!Goes(r)) {
      delete block;
      return r;
    }
    OV3Instruction* i2 = NewIfThen(file, line, n, e);
    if (!i2) {
      delete block;
      return 2;
    }
    block->InsertItemLast(i2);
  }
  out = m_InstructionFactory->CreateInstruction(file, line, block);
  if (!out) {
    delete block;
    return 2;
  }
  return r;
}

// block_instruction: instruction_list
int OV3CModelGenerator::GenerateBlockInstruction(UTASTNode& node, OV3Instruction*& out) {
  out = nullptr;
  UTASTNode* list = node.GetFirstChild();
  // The instructions are one level down, in the list node. A list without children passes and
  // gives an empty block.
  if (!list || list->GetCode() != INSTRUCTION_LIST) return 1;
  UTList* block = new UTList();
  int r = 0;
  for (UTASTNode* child = list->GetFirstChild(); child; child = child->GetNextSibling()) {
    OV3Instruction* instruction = nullptr;
    r = Worst(r, GenerateInstruction(*child, instruction));
    if (!Goes(r)) {
      delete block;
      return r;
    }
    // A null entry would be a hole that every later walk must step over: it is left out.
    if (instruction) block->InsertItemLast(instruction);
  }
  out = m_InstructionFactory->CreateInstruction(FileOf(node), LineOf(node), block);
  if (!out) {
    delete block;
    return 2;
  }
  return r;
}

// The guard of a later case: and(not(copy of c1), ..., not(copy of ck), c), at c's location.
int OV3CModelGenerator::GenerateSwitchCaseConditionInstruction(OV3Expression*& out,
                                                               OV3Expression*& condition,
                                                               UTList* conditions) {
  out = nullptr;
  // condition is read before anything else is checked, so it must not be null;
  // GenerateSwitchCaseInstruction has made sure of that.
  const UTString& file = condition->GetFileDeclaration();
  int line = condition->GetLineDeclaration();
  // The first case has nothing to exclude. Its guard is a copy because the caller puts the
  // original into conditions.
  if (!conditions || conditions->IsEmpty()) {
    out = m_ExpressionFactory->CreateExpression(*condition);
    return out ? 0 : 2;
  }
  UTList* operands = new UTList();
  for (UTListCell* cell = conditions->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    OV3Expression* negation = NewNot(file, line, *static_cast<OV3Expression*>(cell->GetItem()));
    if (!negation) {
      delete operands;
      return 2;
    }
    operands->InsertItemLast(negation);
  }
  // The case's own condition comes last, after the exclusions: the third case gets and(not(c1),
  // not(c2), c3). It goes in uncopied, and the caller lists the same object in conditions, from
  // where later guards only take copies through NewNot.
  operands->InsertItemLast(condition);
  out = m_ExpressionFactory->CreateExpression(file, line, OV3Expression::AND, operands);
  if (!out) {
    delete operands;
    return 2;
  }
  return 0;
}

// The guard of the default: and(not(copy of c1), ..., not(copy of cn)) at the default's place.
int OV3CModelGenerator::GenerateSwitchDefaultConditionInstruction(OV3Expression*& out,
                                                                  UTList* conditions,
                                                                  const UTString& file,
                                                                  int line) {
  out = nullptr;
  // The location comes in as arguments because the default has no condition of its own to take it
  // from. A switch with one case gives and(not(c1)), an AND with a single operand; HasOperandCount
  // is not applied on this way.
  UTList* operands = new UTList();
  for (UTListCell* cell = conditions ? conditions->GetNthCell(1) : nullptr; cell;
       cell = cell->GetNextCell()) {
    OV3Expression* negation = NewNot(file, line, *static_cast<OV3Expression*>(cell->GetItem()));
    if (!negation) {
      delete operands;
      return 2;
    }
    operands->InsertItemLast(negation);
  }
  out = m_ExpressionFactory->CreateExpression(file, line, OV3Expression::AND, operands);
  if (!out) {
    delete operands;
    return 2;
  }
  return 0;
}

// switch_instruction_case: expression instruction. out is the guarded if-then, or null when
// the case adds nothing.
int OV3CModelGenerator::GenerateSwitchCaseInstruction(UTASTNode& node, OV3Instruction*& out,
                                                      UTList* conditions) {
  out = nullptr;
  if (node.GetCode() != SWITCH_INSTRUCTION_CASE) return 1;
  UTASTNode* conditionNode = node.GetFirstChild();
  UTASTNode* instructionNode = conditionNode ? conditionNode->GetNextSibling() : nullptr;
  if (!instructionNode) return 1;
  OV3Expression* c = nullptr;
  int r = GenerateExpression(*conditionNode, c);
  if (!Goes(r)) return r;
  if (!c) return r == 3 ? 3 : 1;
  OV3Expression* guard = nullptr;
  // The guard must be built before c joins conditions; otherwise it would demand both not(c) and c
  // and could never hold.
  int step = GenerateSwitchCaseConditionInstruction(guard, c, conditions);
  if (!Goes(step)) return step;
  // c is recorded before the instruction is built, so a case that adds no instruction still keeps
  // the later cases and the default from acting on its condition. conditions must not be null
  // here, although the guard helper accepts null.
  conditions->InsertItemLast(c);
  OV3Instruction* instruction = nullptr;
  r = Worst(r, GenerateInstruction(*instructionNode, instruction));
  if (!Goes(r)) return r;
  // Without an instruction out stays null under a passing code, and GenerateSwitchInstruction
  // leaves the case out of the block.
  if (instruction) {
    out = NewIfThen(FileOf(node), LineOf(node), guard, instruction);
    if (!out) return 2;
  }
  return r;
}

// switch_instruction_default: instruction, guarded by the negation of every case.
int OV3CModelGenerator::GenerateSwitchDefaultInstruction(UTASTNode& node, OV3Instruction*& out,
                                                         UTList* conditions) {
  out = nullptr;
  if (node.GetCode() != SWITCH_INSTRUCTION_DEFAULT || !node.GetFirstChild()) return 1;
  const UTString& file = FileOf(node);
  int line = LineOf(node);
  OV3Expression* guard = nullptr;
  int r = GenerateSwitchDefaultConditionInstruction(guard, conditions, file, line);
  if (!Goes(r)) return r;
  OV3Instruction* instruction = nullptr;
  // Overwriting r loses nothing: the guard step gives only 0 or 2, and a 2 has already been
  // returned.
  r = GenerateInstruction(*node.GetFirstChild(), instruction);
  if (!Goes(r)) return r;
  if (!instruction) return r == 3 ? 3 : 1;
  out = NewIfThen(file, line, guard, instruction);
  return out ? r : 2;
}

// switch_instruction: switch_instruction_case_list switch_instruction_default
// Lowered to a block of if-thens, each case guarded by the negation of the earlier ones.
int OV3CModelGenerator::GenerateSwitchInstruction(UTASTNode& node, OV3Instruction*& out) {
  out = nullptr;
  UTASTNode* cases = node.GetFirstChild();
  UTASTNode* fallback = cases ? cases->GetNextSibling() : nullptr;
  // Without any case the default is the only child: nothing to switch on.
  if (!fallback || cases->GetCode() != SWITCH_INSTRUCTION_CASE_LIST) return 1;
  // Shared by all cases of this switch: each case reads the earlier conditions for its guard and
  // then adds its own, and the default reads them all.
  UTList conditions;
  UTList* block = new UTList();
  int r = 0;
  // The cases must be taken in source order, unlike in GenerateSwitchExpression, since each guard
  // depends on those before it. c1: i1, c2: i2, default d becomes [if c1 then i1, if and(not(c1),
  // c2) then i2, if and(not(c1), not(c2)) then d].
  for (UTASTNode* item = cases->GetFirstChild(); item; item = item->GetNextSibling()) {
    OV3Instruction* guarded = nullptr;
    r = Worst(r, GenerateSwitchCaseInstruction(*item, guarded, &conditions));
    if (!Goes(r)) {
      delete block;
      return r;
    }
    if (guarded) block->InsertItemLast(guarded);
  }
  OV3Instruction* guarded = nullptr;
  r = Worst(r, GenerateSwitchDefaultInstruction(*fallback, guarded, &conditions));
  if (!Goes(r)) {
    delete block;
    return r;
  }
  block->InsertItemLast(guarded);
  out = m_InstructionFactory->CreateInstruction(FileOf(node), LineOf(node), block);
  if (!out) {
    delete block;
    return 2;
  }
  return r;
}

// function_call_instruction: path_identifier function_call_argument_list?
int OV3CModelGenerator::GenerateFunctionCallInstruction(UTASTNode& node, OV3Instruction*& out) {
  out = nullptr;
  const UTString* name = nullptr;
  UTList* arguments = nullptr;
  int r = 0;
  // The children are recognised by their code and not by their position. A second argument list,
  // like a child of another kind, falls to the last branch and is refused.
  for (UTASTNode* child = node.GetFirstChild(); child; child = child->GetNextSibling()) {
    if (child->GetCode() == PATH_IDENTIFIER) {
      name = child->GetText();
    } else if (child->GetCode() == FUNCTION_CALL_ARGUMENT_LIST && !arguments) {
      r = Worst(r, GenerateFunctionCallArguments(*child, arguments));
      if (!Goes(r)) return r;
    } else {
      delete arguments;
      return 1;
    }
  }
  // A call without arguments gets an empty list, as in GenerateOperatorCall.
  if (!arguments) arguments = new UTList();
  if (!name) {
    delete arguments;
    return 1;
  }
  out = m_InstructionFactory->CreateInstruction(FileOf(node), LineOf(node), *name, arguments);
  if (!out) {
    delete arguments;
    return 2;
  }
  return r;
}

// A function call's arguments are built like an operator call's.
int OV3CModelGenerator::GenerateFunctionCallArguments(UTASTNode& node, UTList*& arguments) {
  return GenerateOperatorCallArguments(node, arguments);
}

// assignment_instruction: path_identifier expression
int OV3CModelGenerator::GenerateAssignment(UTASTNode& node, OV3Instruction*& out) {
  out = nullptr;
  UTASTNode* target = node.GetFirstChild();
  // An assignment without a target gives code 0 and no instruction; a surrounding block then
  // leaves it out.
  if (!target) return 0;
  OV3Expression* lhs = nullptr;
  m_LeftHandSideMode = true;
  int r = GenerateExpression(*target, lhs);
  // The mode must be off before the source is built, or its literals and operators would be
  // refused with 1. It is reset ahead of the test of r so that a failing target does not leave it
  // on for the rest of the tree.
  m_LeftHandSideMode = false;
  if (!Goes(r)) return r;
  UTASTNode* source = target->GetNextSibling();
  if (!source) return r;
  OV3Expression* rhs = nullptr;
  r = Worst(r, GenerateExpression(*source, rhs));
  if (!Goes(r)) return r;
  if (!lhs || !rhs) return r == 3 ? 3 : 1;
  out = m_InstructionFactory->CreateInstruction(FileOf(node), LineOf(node),
                                                OV3Instruction::ASSIGNMENT, lhs, rhs);
  return out ? r : 2;
}

// bidirectional_assignment_instruction: path_identifier path_identifier
int OV3CModelGenerator::GenerateBidirectionalAssignment(UTASTNode& node, OV3Instruction*& out) {
  out = nullptr;
  UTASTNode* first = node.GetFirstChild();
  UTASTNode* second = first ? first->GetNextSibling() : nullptr;
  if (!second) return 1;
  OV3Expression* lhs = nullptr;
  OV3Expression* rhs = nullptr;
  m_LeftHandSideMode = true;
  int r = GenerateExpression(*first, lhs);
  // The mode covers both sides, since each is assigned from the other: a number or an operator on
  // either side is refused with 1.
  if (Goes(r)) r = Worst(r, GenerateExpression(*second, rhs));
  // Reset before any return, whether or not a side failed, for the same reason as in
  // GenerateAssignment.
  m_LeftHandSideMode = false;
  if (!Goes(r)) return r;
  if (!lhs || !rhs) return r == 3 ? 3 : 1;
  out = m_InstructionFactory->CreateInstruction(FileOf(node), LineOf(node),
                                                OV3Instruction::BIDIRECTIONAL, lhs, rhs);
  return out ? r : 2;
}
