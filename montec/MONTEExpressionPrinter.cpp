// MONTEExpressionPrinter: the C++ text of expressions and, in its condition variant, of the
// conditions of conditional assignments.
#include "montec/MONTEExpressionPrinter.h"

#include <cmath>
#include <cstdio>

#include "gtscore/GTSConstant.h"
#include "gtscore/GTSEvent.h"
#include "gtscore/GTSEventReference.h"
#include "gtscore/GTSExpression.h"
#include "gtscore/GTSObserver.h"
#include "gtscore/GTSObserverReference.h"
#include "gtscore/GTSOperator.h"
#include "gtscore/GTSParameter.h"
#include "gtscore/GTSParameterReference.h"
#include "gtscore/GTSResultCode.h"
#include "gtscore/GTSVariable.h"
#include "gtscore/GTSVariableReference.h"
#include "montec/MONTECMessenger.h"
#include "montec/MONTECombinedTypeChecker.h"
#include "montec/MONTEDataMemory.h"
#include "montec/MONTEObfuscation.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTStreamWriter.h"
#include "utility/UTString.h"
#include "utility/UTVariant.h"

namespace {

// Prints an expression tree as C++ text while walking it. PrintExpression stores the writer and
// visits the root; leaves write themselves, and VisitOperator chooses a Print helper by operator
// code, whose PrintArgument calls lead back into the tree. Text goes straight to the writer, so a
// failure leaves what was already written in place and is signalled by the result code, which the
// helpers pass upwards. Two flags alter the output: m_CommittedState selects how state variables
// are read, and m_Condition selects the condition variant of markers, conditionals, minimum and
// maximum.
bool IsSuccess(int result) { return GTSResultCode::IsSuccess(result); }

// Markers of a missing argument before the last one: expression printer, condition printer.
char const* const kNaryMarkers[2][6] = {
    {" ::NOK::31:: ", " ::NOK::32:: ", " ::NOK::33:: ", " ::NOK::34:: ", " ::NOK::35:: ",
     " ::NOK::36:: "},
    {" ::NOK::17:: ", " ::NOK::18:: ", " ::NOK::19:: ", " ::NOK::20:: ", " ::NOK::21:: ",
     " ::NOK::22:: "}};

// Indexed by operator code minus Abs: with abs at 18, log10 at 24 is entry 6. Entry 2 is null
// because code 20 is not among those VisitOperator's default branch lists. Each text opens two
// parentheses, which the " ) ) " passed beside it closes.
char const* const kFunctions[] = {"std::abs( (", "std::ceil( (", nullptr, "std::exp( (",
                                  "std::floor( (", "std::log( (", "std::log10( ("};

}  // namespace

MONTEExpressionPrinter::MONTEExpressionPrinter(MONTEDataMemory const& memory,
                                               EXPRESSION_PRINTER_TYPE type)
    : m_Writer(nullptr),
      m_Memory(memory),
      m_Type(type),
      m_TypeFixed(type != 0),
      m_CommittedState(false),
      m_Condition(false) {}

// One flag sets both the condition variant and the reading of committed state. The type starts
// undecided, so the first node that calls FixType sets it.
MONTEExpressionPrinter::MONTEExpressionPrinter(MONTEDataMemory const& memory, bool condition)
    : m_Writer(nullptr),
      m_Memory(memory),
      m_Type(0),
      m_TypeFixed(false),
      m_CommittedState(condition),
      m_Condition(condition) {}

// The writer is kept by pointer, so it must live as long as visits are made. On failure the caller
// has to drop or ignore the partial text, since nothing is taken back.
int MONTEExpressionPrinter::PrintExpression(GTSExpression& expression, UTStreamWriter& writer) {
  m_Writer = &writer;
  return expression.Accept(*this);
}

void MONTEExpressionPrinter::Write(char const* text) { m_Writer->Write(UTString(text)); }

void MONTEExpressionPrinter::Write(UTString const& text) { m_Writer->Write(text); }

// Nodes call this before printing their arguments, so a root operator sets type 1 and the leaves
// below it no longer change it.
void MONTEExpressionPrinter::FixType(EXPRESSION_PRINTER_TYPE type) {
  if (m_TypeFixed) return;
  m_Type = type;
  m_TypeFixed = true;
}

int MONTEExpressionPrinter::VisitVariableReference(GTSVariableReference& node) {
  MONTEObfuscation* renamer = MONTEObfuscation::Get();
  if (!m_Writer || !renamer || !node.GetVariable()) return 1;
  FixType(2);
  GTSVariable& variable = *node.GetVariable();
  // Kind 0 alone is affected by the committed setting; a variable of another kind is read through
  // its current value even when m_CommittedState is set.
  bool state = m_Memory.getVariableKindFromName(variable.GetName()) == 0;
  Write(*renamer->GetVariableName(variable));
  Write(m_CommittedState && state ? "->JJ7M5WJJ " : "->HJJJLEGR ");
  return 0;
}

// The renamer fills the name through its reference argument. Nothing is written unless it reports
// success and supplies a name, and its code is returned as it is.
int MONTEExpressionPrinter::VisitParameterReference(GTSParameterReference& node) {
  MONTEObfuscation* renamer = MONTEObfuscation::Get();
  if (!m_Writer || !renamer || !node.GetParameter()) return 1;
  FixType(3);
  UTString* name = nullptr;
  int result = renamer->GetParameterName(*node.GetParameter(), name);
  if (IsSuccess(result) && name) {
    Write(*name);
    Write("->I3Q0CEJ2");
  }
  return result;
}

// The generated code has no object for an observer that an expression could read: writing
// nothing in its place would leave code that does not compile.
int MONTEExpressionPrinter::VisitObserverReference(GTSObserverReference& node) {
  // The messenger may be absent; the visit fails with 1 either way, so the caller learns of the
  // problem even without a report.
  if (MONTECMessenger* messenger = MONTECMessenger::Get()) {
    messenger->ReportErrorObserverReference(node.GetObserver() ? node.GetObserver()->GetName()
                                                               : UTString());
  }
  return 1;
}

int MONTEExpressionPrinter::VisitEventReference(GTSEventReference& node) {
  // Returning 0 lets an enclosing operator carry on as if the argument had been printed.
  if (m_Condition) return 0;
  MONTEObfuscation* renamer = MONTEObfuscation::Get();
  if (!m_Writer || !renamer) return 1;
  Write(*renamer->GetEventName(node.GetEvent()));
  return 0;
}

int MONTEExpressionPrinter::VisitConstant(GTSConstant& node) {
  MONTEObfuscation* renamer = MONTEObfuscation::Get();
  if (!m_Writer || !renamer) return 1;
  FixType(4);
  UTVariant& value = node.GetConstant();
  MONTECMessenger* messenger = MONTECMessenger::Get();
  switch (value.GetType()) {
    // Nil counts as success but leaves no text, unlike in MONTEExpressionHasher, which writes NIL.
    case 0: return 0;
    case 3:
      // Infinity and NaN have no C++ literal; printed as text they would become undeclared names
      // such as inf in the generated source.
      if (!std::isfinite(value.ToReal())) {
        char text[16];
        std::snprintf(text, sizeof text, "%g", value.ToReal());
        if (messenger) messenger->ReportErrorNotFiniteReal(UTString(text));
        return 1;
      }
      // Every digit the value needs: "%g" alone would round a rate to six digits.
      Write(UTString::ToRoundTripString(value.ToReal()));
      return 0;
    case 4:
      // The text would become code as it stands.
      if (messenger) messenger->ReportErrorStringConstant(value.ToString());
      return 1;
    // A symbol is written by its generated name, not by its own text.
    case 5: Write(*renamer->GetSymbolName(&value)); return 0;
    default: Write(value.ToString()); return 0;
  }
}

// The result of a present argument is passed through unchanged. A null marker leaves no trace in
// the text, so the result of 1 and the report are then the signs of the gap.
int MONTEExpressionPrinter::PrintArgument(GTSExpression* argument, GTSOperator& node,
                                          char const* marker) {
  if (argument) return argument->Accept(*this);
  if (marker) Write(marker);
  if (MONTECMessenger* messenger = MONTECMessenger::Get()) {
    messenger->ReportErrorMissingArgument(GTSOperator::OperatorNameToString(node.GetIdentifier()));
  }
  return 1;
}

// An unknown operator foo leaves "::NOK::37::foo::" in an expression. Its arguments are not
// visited, and the 1 makes the enclosing helpers fail in turn.
int MONTEExpressionPrinter::PrintUnknown(UTString const& name) {
  Write(m_Condition ? "::NOK::23::" : "::NOK::37::");
  Write(name);
  Write("::");
  if (MONTECMessenger* messenger = MONTECMessenger::Get()) {
    messenger->ReportErrorUnknownOperator(name);
  }
  return 1;
}

int MONTEExpressionPrinter::VisitOperator(GTSOperator& node) {
  if (!m_Writer) return 1;
  FixType(1);
  UTVariant const& identifier = node.GetIdentifier();
  // Names are handled before codes, because ToInteger is meaningful just for integer identifiers.
  // "time" is the one name with a translation.
  if (!identifier.IsInt()) {
    if (identifier.ToString() == UTString("time")) {
      Write("( HA5W6VFET1->E7XJH6UUEX )");
      return 0;
    }
    return PrintUnknown(identifier.ToString());
  }
  int op = identifier.ToInteger();
  // Checked before the switch because the default branch uses the code to index a table.
  if (op < 0 || op > 30) return PrintUnknown(identifier.ToString());
  UTList* arguments = node.GetArguments();
  if (!arguments) return 1;
  int style = m_Condition ? 1 : 0;
  switch (op) {
    case GTSOperator::Not: return PrintUnary(node, *arguments, "!( ", " )", nullptr);
    case GTSOperator::Or: return PrintNary(node, *arguments, " || ", kNaryMarkers[style][0]);
    case GTSOperator::And: return PrintNary(node, *arguments, " && ", kNaryMarkers[style][1]);
    case GTSOperator::Add: return PrintNary(node, *arguments, " + ", kNaryMarkers[style][2]);
    case GTSOperator::Sub: return PrintNary(node, *arguments, " - ", kNaryMarkers[style][3]);
    case GTSOperator::Mul: return PrintNary(node, *arguments, " * ", kNaryMarkers[style][4]);
    case GTSOperator::Div:
    case GTSOperator::IntDiv: return PrintNary(node, *arguments, " / ", kNaryMarkers[style][5]);
    case GTSOperator::Lt: return PrintBinary(node, *arguments, "( ", " < ", " )", nullptr, false);
    case GTSOperator::Leq: return PrintBinary(node, *arguments, "( ", " <= ", " )", nullptr, false);
    case GTSOperator::Gt: return PrintBinary(node, *arguments, "( ", " > ", " )", nullptr, false);
    case GTSOperator::Geq: return PrintBinary(node, *arguments, "( ", " >= ", " )", nullptr, false);
    case GTSOperator::Eq: return PrintBinary(node, *arguments, "( ", " == ", " )", nullptr, false);
    case GTSOperator::Df: return PrintBinary(node, *arguments, "( ", " != ", " )", nullptr, false);
    case GTSOperator::Plus: return PrintUnary(node, *arguments, "", "", nullptr);
    // No parentheses are needed around an operand such as a sum, since PrintNary brings its own:
    // -(1 + 2) prints as "-( 1 + 2 )".
    case GTSOperator::Minus: return PrintUnary(node, *arguments, "-", "", nullptr);
    case GTSOperator::Ite: return PrintIte(node, *arguments);
    case GTSOperator::Min: return PrintMinMax(node, *arguments, true);
    case GTSOperator::Max: return PrintMinMax(node, *arguments, false);
    case GTSOperator::Mod:
      // Operands get their own parentheses, so 7 mod 3 prints as "( (7 ) % ( 3 ) ) ". The
      // condition variant stops before the "%" when the first operand fails.
      return PrintBinary(node, *arguments, "( (", " ) % ( ", " ) ) ", " ::NOK:: ", m_Condition);
    case GTSOperator::Pow:
      return PrintBinary(node, *arguments, "std::pow( (", " ) , ( ", " ) ) ", " ::NOK:: ", false);
    case GTSOperator::Sqrt: return PrintUnary(node, *arguments, "std::sqrt( (", " ) ) ", " ::NOK:: ");
    case GTSOperator::Count: return PrintCount(node, *arguments);
    case GTSOperator::Real:
      return PrintUnary(node, *arguments, "static_cast< double >( (", " ) ) ", " ::NOK:: ");
    case GTSOperator::Integer:
      return PrintUnary(node, *arguments, "static_cast< int >( (", " ) ) ", " ::NOK:: ");
    // A new operator code needs its own case above: this branch indexes kFunctions, which has
    // seven entries counted from Abs.
    default:
      // abs, ceil, exp, floor, log, log10 (18, 19, 21 .. 24).
      return PrintUnary(node, *arguments, kFunctions[op - GTSOperator::Abs], " ) ) ", " ::NOK:: ");
  }
}

// ( a1 sep a2 sep ... an ): an error stops after the separator that follows it.
int MONTEExpressionPrinter::PrintNary(GTSOperator& node, UTList& arguments, char const* separator,
                                      char const* marker) {
  Write("( ");
  int result = 0;
  for (UTListCell* cell = arguments.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSExpression* argument = static_cast<GTSExpression*>(cell->GetItem());
    bool last = cell->GetNextCell() == nullptr;
    if (last) {
      // No marker for the last argument; a missing one is reported, and the parenthesis is still
      // closed below.
      result = PrintArgument(argument, node, nullptr);
      break;
    }
    result = PrintArgument(argument, node, marker);
    // The separator follows an argument even if it failed, but not a marker. 1 + (missing) + 3
    // stops as "( 1 +  ::NOK::33:: ", with the parenthesis left open.
    if (argument) Write(separator);
    if (!IsSuccess(result)) return result;
  }
  Write(" )");
  return result;
}

// open a middle b close; an error of a stops after the middle text (before it when asked).
int MONTEExpressionPrinter::PrintBinary(GTSOperator& node, UTList& arguments, char const* open,
                                        char const* middle, char const* close, char const* marker,
                                        bool stopBeforeMiddle) {
  Write(open);
  int result = PrintArgument(static_cast<GTSExpression*>(arguments.GetNthItem(1)), node, marker);
  // Tested before the middle text for callers that ask for it; the others get the middle text
  // first and stop at the next check.
  if (!IsSuccess(result) && stopBeforeMiddle) return result;
  Write(middle);
  if (!IsSuccess(result)) return result;
  result = PrintArgument(static_cast<GTSExpression*>(arguments.GetNthItem(2)), node, marker);
  // Written even when the second operand failed, so from here on the parentheses match.
  Write(close);
  return result;
}

// The closing text is written whatever the argument gave, which keeps open and close paired; the
// failure travels in the result alone.
int MONTEExpressionPrinter::PrintUnary(GTSOperator& node, UTList& arguments, char const* open,
                                       char const* close, char const* marker) {
  Write(open);
  int result = PrintArgument(static_cast<GTSExpression*>(arguments.GetNthItem(1)), node, marker);
  Write(close);
  return result;
}

// " ( a ? b : c ) " (the condition variant: "a ? b : c").
int MONTEExpressionPrinter::PrintIte(GTSOperator& node, UTList& arguments) {
  char const* const texts[2][4] = {{" ( ", " ? ", " : ", " ) "}, {"", " ? ", " : ", ""}};
  char const* const* text = texts[m_Condition ? 1 : 0];
  Write(text[0]);
  int result = 0;
  for (int i = 1; i <= 3; ++i) {
    result = PrintArgument(static_cast<GTSExpression*>(arguments.GetNthItem(i)), node, nullptr);
    // Entry i is the text that follows argument i, and it is written before the check: a failing
    // first argument still leaves " ? " behind it.
    Write(text[i]);
    if (!IsSuccess(result)) return result;
  }
  return result;
}

// ( std::min( (a1 ) , ( std::min( (a2 ) , ( an ) )  ) )  ) with casts to double when integer
// and real operands mix (never in conditions).
int MONTEExpressionPrinter::PrintMinMax(GTSOperator& node, UTList& arguments, bool isMin) {
  bool mixed = false;
  // The check runs before anything is written, so its failure adds no text for this operator. In
  // conditions mixed stays false and no cast is printed.
  if (!m_Condition) {
    MONTECombinedTypeChecker checker(m_Memory);
    int check = checker.CheckIntAndReal(arguments, mixed);
    if (!IsSuccess(check)) return check;
  }
  int n = arguments.GetItemNumber();
  Write("( ");
  // With one argument there is nothing to compare, so it is printed in parentheses without a call.
  if (n <= 1) {
    int result = 0;
    if (n == 1) result = PrintArgument(static_cast<GTSExpression*>(arguments.GetFirstItem()), node,
                                       " ::NOK:: ");
    Write(" ) ");
    return result;
  }
  int result = 0;
  for (UTListCell* cell = arguments.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSExpression* argument = static_cast<GTSExpression*>(cell->GetItem());
    bool last = cell->GetNextCell() == nullptr;
    if (!last) {
      if (argument) {
        Write(isMin ? "std::min( (" : "std::max( (");
        // std::min and std::max deduce a single type from both arguments; an int beside a double
        // would not compile, so each operand is cast.
        if (mixed) Write(" static_cast< double >( ");
        result = argument->Accept(*this);
        if (mixed) Write(" )");
        Write(" ) , ( ");
      } else {
        // A missing argument gives 1, so the return below leaves before the closing loop, and no
        // call is opened for it.
        result = PrintArgument(argument, node, " ::NOK:: ");
      }
      if (!IsSuccess(result)) return result;
      continue;
    }
    // The last operand opens no call of its own; it is the second argument of the innermost one
    // and needs the same cast.
    if (argument && mixed) Write(isMin ? "static_cast< double >( " : " static_cast< double >( ");
    result = PrintArgument(argument, node, " ::NOK:: ");
    if (argument && mixed) Write(" )");
  }
  // One closer for each call opened, n - 1 in all: for 1, 2, 3 two calls are open, giving "(
  // std::min( (1 ) , ( std::min( (2 ) , ( 3 ) )  ) )  ) ".
  for (int i = 1; i < n; ++i) Write(" ) ) ");
  Write(" ) ");
  return result;
}

// ( ( a1 ? 1 : 0 ) + ... + ( an ? 1 : 0 ) )
int MONTEExpressionPrinter::PrintCount(GTSOperator& node, UTList& arguments) {
  Write("( ");
  int result = 0;
  for (UTListCell* cell = arguments.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSExpression* argument = static_cast<GTSExpression*>(cell->GetItem());
    // Stops at once after the marker, leaving the outer parenthesis open.
    if (!argument) return PrintArgument(argument, node, " ::NOK:: ");
    // The parentheses around each term are required, as "?:" binds more loosely than "+" in C++.
    Write("( ");
    result = argument->Accept(*this);
    if (!IsSuccess(result)) return result;
    Write(" ? 1 : 0 )");
    if (cell->GetNextCell()) Write(" + ");
  }
  Write(" ) ");
  return result;
}
