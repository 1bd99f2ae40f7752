// WALKSIMExpressionPrinter: expression texts of the transition lines.
#include "walksim/WALKSIMExpressionPrinter.h"

#include "gtscore/GTSConstant.h"
#include "gtscore/GTSEvent.h"
#include "gtscore/GTSEventReference.h"
#include "gtscore/GTSExpression.h"
#include "gtscore/GTSObserver.h"
#include "gtscore/GTSObserverReference.h"
#include "gtscore/GTSOperator.h"
#include "gtscore/GTSParameter.h"
#include "gtscore/GTSParameterReference.h"
#include "gtscore/GTSVariable.h"
#include "gtscore/GTSVariableReference.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTString.h"
#include "utility/UTTextWriter.h"
#include "utility/UTVariant.h"

// Writes an expression tree as text, depth first. PrintExpression stores the writer and starts the
// walk; each node calls back the visit for its kind, and operators send their operands through
// Accept in turn. A code other than 0 travels up and stops the operands still to come, but text
// already written stays.
WALKSIMExpressionPrinter::WALKSIMExpressionPrinter(int depth) : m_Writer(nullptr) {
  for (int i = 0; i < depth; ++i) m_Indenter.IndentMore();
}

WALKSIMExpressionPrinter::~WALKSIMExpressionPrinter() {}

int WALKSIMExpressionPrinter::PrintExpression(GTSExpression& expression, UTTextWriter& writer) {
  m_Writer = &writer;
  return expression.Accept(*this);
}

// Does not test the writer: the visits do so before they call this or PrintArguments.
void WALKSIMExpressionPrinter::Write(char const* text) { m_Writer->Write(UTString(text)); }

int WALKSIMExpressionPrinter::PrintArguments(UTList& arguments, char const* separator) {
  bool first = true;
  for (UTListCell* cell = arguments.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    if (!first) Write(separator);
    first = false;
    GTSExpression* argument = static_cast<GTSExpression*>(cell->GetItem());
    // A null argument counts as a failure, after its separator has been written.
    int code = argument ? argument->Accept(*this) : 1;
    if (code != 0) return code;
  }
  return 0;
}

// built-in := name ("()" | "( " argument (" , " argument)* " )")
// unary := " ( " name " " last " ) ";  ite := " ( if " c " then " a " else " b " ) "
// infix := "( " argument (" " name " " argument)* " )";  function := name "( " arguments " )"
int WALKSIMExpressionPrinter::VisitOperator(GTSOperator& node) {
  if (!m_Writer) return 1;
  UTList* arguments = node.GetArguments();
  if (!arguments) return 1;
  UTString name = GTSOperator::OperatorNameToString(node.GetIdentifier());
  // Tested before the kind, so a built-in keeps the call form whatever its identifier is.
  if (node.IsBuiltin()) {
    m_Writer->Write(name);
    if (arguments->IsEmpty()) {
      Write("()");
      return 0;
    }
    Write("( ");
    int code = PrintArguments(*arguments, " , ");
    Write(" )");
    return code;
  }
  UTVariant const& identifier = node.GetIdentifier();
  // An identifier that is not an integer becomes -1, which matches none of the kinds below and
  // ends in the function form.
  int kind = identifier.IsInt() ? identifier.ToInteger() : -1;
  // Just the last argument is written, even if the list holds more; an empty list gives 1.
  if (kind == 0 || kind == 9 || kind == 10) {
    Write(" ( ");
    m_Writer->Write(name);
    Write(" ");
    GTSExpression* last = static_cast<GTSExpression*>(arguments->GetLastItem());
    int code = last ? last->Accept(*this) : 1;
    Write(" ) ");
    return code;
  }
  // Items count from 1: condition, then-part, and the last item as else-part. Each part is written
  // only if the one before succeeded, but the closing bracket always follows.
  if (kind == 15) {
    Write(" ( if ");
    GTSExpression* condition = static_cast<GTSExpression*>(arguments->GetNthItem(1));
    int code = condition ? condition->Accept(*this) : 1;
    if (code == 0) {
      Write(" then ");
      GTSExpression* then = static_cast<GTSExpression*>(arguments->GetNthItem(2));
      code = then ? then->Accept(*this) : 1;
    }
    if (code == 0) {
      Write(" else ");
      GTSExpression* last = static_cast<GTSExpression*>(arguments->GetLastItem());
      code = last ? last->Accept(*this) : 1;
    }
    Write(" ) ");
    return code;
  }
  // The name with a space on both sides serves as separator: "+" with a, b and c gives "( a + b +
  // c )". A single argument shows no operator: "( a )".
  if ((kind >= 1 && kind <= 8) || (kind >= 11 && kind <= 14)) {
    UTString separator(" ");
    separator.Append(name);
    separator.Append(' ');
    Write("( ");
    int code = PrintArguments(*arguments, separator.ToCString());
    Write(" )");
    return code;
  }
  // Reached by the kinds not handled above, such as -1 or 16. Unlike a built-in, an empty list
  // gives "(  )" with two spaces.
  m_Writer->Write(name);
  Write("( ");
  int code = PrintArguments(*arguments, " , ");
  Write(" )");
  return code;
}

// A reference without its variable writes nothing and still answers 0, so the surrounding text
// goes on with a gap; observers and events do the same.
int WALKSIMExpressionPrinter::VisitVariableReference(GTSVariableReference& node) {
  if (!m_Writer) return 1;
  if (node.GetVariable()) m_Writer->Write(node.GetVariable()->GetName());
  return 0;
}

int WALKSIMExpressionPrinter::VisitParameterReference(GTSParameterReference& node) {
  if (!m_Writer) return 1;
  GTSParameter* parameter = node.GetParameter();
  if (!parameter || !parameter->GetExpression()) return 0;
  // The definition stands in place of the name, and parameters inside it are expanded in the same
  // way. The operators' own brackets keep the grouping.
  return parameter->GetExpression()->Accept(*this);
}

int WALKSIMExpressionPrinter::VisitObserverReference(GTSObserverReference& node) {
  if (!m_Writer) return 1;
  if (node.GetObserver()) m_Writer->Write(node.GetObserver()->GetName());
  return 0;
}

int WALKSIMExpressionPrinter::VisitEventReference(GTSEventReference& node) {
  if (!m_Writer) return 1;
  if (node.GetEvent()) m_Writer->Write(node.GetEvent()->GetName());
  return 0;
}

int WALKSIMExpressionPrinter::VisitConstant(GTSConstant& node) {
  if (!m_Writer) return 1;
  m_Writer->Write(node.GetConstant().ToString());
  return 0;
}
