// TREEGENFaultTreeTXTPrinter: the equation text of the Boolean route.
#include "treegen/TREEGENFaultTreeTXTPrinter.h"

#include "gtscore/GTSEvent.h"
#include "treegen/TREEGENBooleanEquation.h"
#include "treegen/TREEGENBooleanExpression.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"
#include "utility/UTListCursor.h"
#include "utility/UTTextWriter.h"

// Turns equations into text by visiting their formulas. PrintFaultTree stores the writer and hands
// each tree item to PrintBooleanEquation, which writes the gate name and lets the expression call
// back the Visit methods through Accept. The methods share only _writer, so it must be set before
// any of them can write; until then they return 1. The writer is not owned and the pointer stays
// set after PrintFaultTree returns, so it must outlive any later direct call.
int TREEGENFaultTreeTXTPrinter::PrintFaultTree(UTAVLTree& equations, UTTextWriter& writer) {
  _writer = &writer;
  UTList items;
  equations.CollectItems(items);
  UTListCursor cursor(items);
  int result = 0;
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    result = PrintBooleanEquation(*static_cast<TREEGENBooleanEquation*>(cursor.GetItem()));
  }
  return result;
}

int TREEGENFaultTreeTXTPrinter::PrintBooleanEquation(TREEGENBooleanEquation& equation) {
  if (_writer == nullptr) return 1;
  if (equation.GetVariable() == nullptr) return 0;
  _writer->Write(equation.GetVariable()->GetName());
  _writer->Write(UTString(" = "));
  int result = 0;
  // A missing formula is not an error: the line still gets its name, sign and terminator, and the
  // result is 0.
  if (equation.GetExpression() != nullptr) result = equation.GetExpression()->Accept(*this);
  _writer->Write(UTString(" ;\n"));
  return result;
}

// Recurses through Accept and puts parentheses around each operator, so nesting needs no
// precedence rules. With S as the sign, arguments a and negated b give "( a S -b ) ".
int TREEGENFaultTreeTXTPrinter::VisitBooleanOperator(TREEGENBooleanOperator& node) {
  if (_writer == nullptr) return 1;
  UTList* arguments = node.GetArguments();
  if (arguments == nullptr) return 0;
  UTString sign = TREEGENBooleanOperator::OperatorNameToString(node.GetIdentifier());
  _writer->Write(UTString("( "));
  UTListCursor cursor(arguments);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    TREEGENBooleanExpression* argument = static_cast<TREEGENBooleanExpression*>(cursor.GetItem());
    if (argument != nullptr) argument->Accept(*this);
    // The sign only separates arguments; a single argument gives "( a ) " without any sign.
    if (!cursor.IsOnLastItem()) {
      _writer->Write(sign);
      _writer->Write(UTString(" "));
    }
  }
  _writer->Write(UTString(") "));
  return 0;
}

int TREEGENFaultTreeTXTPrinter::VisitBooleanVariableReference(
    TREEGENBooleanVariableReference& node) {
  if (_writer == nullptr) return 1;
  if (node.GetBooleanVariable() != nullptr) _writer->Write(node.GetBooleanVariable()->GetName());
  _writer->Write(UTString(" "));
  return 0;
}

int TREEGENFaultTreeTXTPrinter::VisitBooleanLiteral(TREEGENBooleanLiteral& node) {
  if (_writer == nullptr) return 1;
  if (node.IsANegation()) _writer->Write(UTString("-"));
  if (node.GetEvent() != nullptr) _writer->Write(node.GetEvent()->GetName());
  _writer->Write(UTString(" "));
  return 0;
}

int TREEGENFaultTreeTXTPrinter::VisitBooleanConstant(TREEGENBooleanConstant& node) {
  if (_writer == nullptr) return 1;
  _writer->Write(UTString(node.GetValue() ? "1 " : "0 "));
  return 0;
}
