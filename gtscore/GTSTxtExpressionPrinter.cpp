// GTSTxtExpressionPrinter: GTS text form of expressions.
#include "gtscore/GTSTxtExpressionPrinter.h"

#include "gtscore/GTSConstant.h"
#include "gtscore/GTSEvent.h"
#include "gtscore/GTSEventReference.h"
#include "gtscore/GTSObserver.h"
#include "gtscore/GTSObserverReference.h"
#include "gtscore/GTSOperator.h"
#include "gtscore/GTSParameter.h"
#include "gtscore/GTSParameterReference.h"
#include "gtscore/GTSResultCode.h"
#include "gtscore/GTSVariable.h"
#include "gtscore/GTSVariableReference.h"
#include "gtscore/GTSWriterText.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"

using namespace GTSWriterText;

// Writes an expression tree as GTS text by recursion: PrintExpression stores the writer and calls
// Accept, and an operator sends its arguments back to this same printer through PrintArgument. The
// walk shares the writer, the optional parameter tree and m_IsBare, which is true until the first
// operator clears it. Nothing sets m_IsBare again, so a printer reused after printing an operator
// puts the next outermost infix operator in parentheses.
GTSTxtExpressionPrinter::GTSTxtExpressionPrinter(int depth)
    : m_Writer(nullptr), m_IsBare(true), m_Parameters(nullptr) {
  IndentTo(m_Indenter, depth);
}

GTSTxtExpressionPrinter::~GTSTxtExpressionPrinter() {}

int GTSTxtExpressionPrinter::PrintExpression(GTSExpression& expression, UTTextWriter& writer) {
  m_Writer = &writer;
  return expression.Accept(*this);
}

int GTSTxtExpressionPrinter::PrintExpression(GTSExpression& expression, UTTextWriter& writer,
                                             UTAVLTree& parameters) {
  m_Parameters = &parameters;
  return PrintExpression(expression, writer);
}

int GTSTxtExpressionPrinter::PrintArgument(void* argument) {
  // Reached with null from the built-in call form, which does not skip null items; the infix and
  // plain call loops filter them out first.
  if (!argument) return 1;
  return static_cast<GTSExpression*>(argument)->Accept(*this);
}

int GTSTxtExpressionPrinter::VisitOperator(GTSOperator& node) {
  if (!m_Writer) return 1;
  UTList* arguments = node.GetArguments();
  if (!arguments) return 1;
  UTTextWriter& writer = *m_Writer;
  UTVariant const& identifier = node.GetIdentifier();
  int result = 0;
  // Tested before the identifier, so even an operator with an infix or if-then-else form is
  // written as name(a,b) when it is built in, under its XML name.
  if (node.IsBuiltin()) {
    m_IsBare = false;
    writer.Write(GTSOperator::OperatorNameToString(identifier));
    writer.Write('(');
    bool first = true;
    for (UTListCell* cell = arguments->GetNthCell(1); cell; cell = cell->GetNextCell()) {
      if (!first) writer.Write(',');
      first = false;
      result = PrintArgument(cell->GetItem());
      if (!GTSResultCode::IsSuccess(result)) break;
    }
    writer.Write(')');
    return result;
  }
  int id = identifier.ToInteger();
  switch (id) {
    case GTSOperator::Not:
      m_IsBare = false;
      writer.Write(GTSOperator::OperatorNameToTxtString(identifier));
      writer.Write(' ');
      return PrintArgument(arguments->GetLastItem());
    case GTSOperator::Plus:
    case GTSOperator::Minus:
      // No parentheses are needed here: with m_IsBare false an infix operand brings its own. For
      // an infix name x, the negation of a x b prints as -( a x b ).
      m_IsBare = false;
      writer.Write(id == GTSOperator::Plus ? '+' : '-');
      return PrintArgument(arguments->GetLastItem());
    case GTSOperator::Ite: {
      m_IsBare = false;
      void* condition = arguments->GetNthItem(1);
      void* then = arguments->GetNthItem(2);
      // Checked before any text goes out; a null else part is found only by PrintArgument, once
      // the else keyword is written.
      if (!condition || !then) return 1;
      Put(writer, " if ");
      result = PrintArgument(condition);
      Put(writer, " then ");
      result = PrintArgument(then);
      Put(writer, " else ");
      return PrintArgument(arguments->GetLastItem());
    }
    default:
      break;
  }
  // Ids 1 to 8 (Or to Df) and 11 to 14 (Add to Div) stand between their arguments. Plus and Minus,
  // 9 and 10, fall in the gap and have already returned.
  bool infix = (id >= GTSOperator::Or && id <= GTSOperator::Df) ||
               (id >= GTSOperator::Add && id <= GTSOperator::Div);
  UTString name = GTSOperator::OperatorNameToTxtString(identifier);
  if (infix) {
    // Saved before it is cleared: the arguments must see false, while this operator's closing
    // parenthesis must match its opening one. With infix names x and y, an outer y over a x b and
    // c prints as ( a x b ) y c.
    bool bare = m_IsBare;
    m_IsBare = false;
    if (!bare) Put(writer, "( ");
    bool first = true;
    for (UTListCell* cell = arguments->GetNthCell(1); cell; cell = cell->GetNextCell()) {
      // Skipping ahead of the separator means a null item leaves no dangling operator name, even
      // in first place.
      if (!cell->GetItem()) continue;
      if (!first) {
        writer.Write(' ');
        writer.Write(name);
        writer.Write(' ');
      }
      first = false;
      result = PrintArgument(cell->GetItem());
      // A failing argument ends the loop but not the method, so an opened parenthesis is still
      // closed.
      if (!GTSResultCode::IsSuccess(result)) break;
    }
    if (!bare) Put(writer, " )");
    return result;
  }
  // What remains, such as Min or Pow, is written as name( a , b ), with blanks and the text-syntax
  // name, unlike the built-in form above.
  m_IsBare = false;
  writer.Write(name);
  Put(writer, "( ");
  bool first = true;
  for (UTListCell* cell = arguments->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    if (!cell->GetItem()) continue;
    if (!first) Put(writer, " , ");
    first = false;
    result = PrintArgument(cell->GetItem());
    if (!GTSResultCode::IsSuccess(result)) break;
  }
  Put(writer, " )");
  return result;
}

int GTSTxtExpressionPrinter::VisitVariableReference(GTSVariableReference& node) {
  if (!m_Writer || !node.GetVariable()) return 1;
  m_Writer->Write(node.GetVariable()->GetName());
  return 0;
}

int GTSTxtExpressionPrinter::VisitParameterReference(GTSParameterReference& node) {
  // Done before the writer is tested, so a parameter is collected even when its name cannot be
  // written.
  if (m_Parameters && node.GetParameter()) m_Parameters->InsertItem(node.GetParameter());
  if (!m_Writer || !node.GetParameter()) return 1;
  m_Writer->Write(node.GetParameter()->GetName());
  return 0;
}

int GTSTxtExpressionPrinter::VisitObserverReference(GTSObserverReference& node) {
  if (!m_Writer || !node.GetObserver()) return 1;
  m_Writer->Write(node.GetObserver()->GetName());
  return 0;
}

int GTSTxtExpressionPrinter::VisitEventReference(GTSEventReference& node) {
  if (!m_Writer || !node.GetEvent()) return 1;
  m_Writer->Write(node.GetEvent()->GetName());
  return 0;
}

int GTSTxtExpressionPrinter::VisitConstant(GTSConstant& node) {
  if (!m_Writer) return 1;
  m_Writer->Write(ConstantText(node.GetConstant()));
  return 0;
}

void GTSTxtExpressionPrinter::Free(void* printer) {
  delete static_cast<GTSTxtExpressionPrinter*>(printer);
}
