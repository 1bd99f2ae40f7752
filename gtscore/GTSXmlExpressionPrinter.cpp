// GTSXmlExpressionPrinter: GTS XML form of expressions.
#include "gtscore/GTSXmlExpressionPrinter.h"

#include "gtscore/GTSConstant.h"
#include "gtscore/GTSEvent.h"
#include "gtscore/GTSEventReference.h"
#include "gtscore/GTSObserver.h"
#include "gtscore/GTSObserverReference.h"
#include "gtscore/GTSOperator.h"
#include "gtscore/GTSParameter.h"
#include "gtscore/GTSParameterReference.h"
#include "gtscore/GTSVariable.h"
#include "gtscore/GTSVariableReference.h"
#include "gtscore/GTSWriterText.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"

using namespace GTSWriterText;

// Walks an expression tree by double dispatch and writes each node when it is reached.
// PrintExpression stores the writer and hands control to the root's Accept; VisitOperator opens an
// element, sends its chosen arguments back through Accept one level deeper and closes the element,
// while references and constants end the recursion with one empty element. The writer and the
// indenter are shared by the whole walk, so a visit must leave the depth as it found it. A visit
// called before PrintExpression has given a writer writes nothing and returns 1.
GTSXmlExpressionPrinter::GTSXmlExpressionPrinter(int depth) : m_Writer(nullptr) {
  IndentTo(m_Indenter, depth);
}

GTSXmlExpressionPrinter::~GTSXmlExpressionPrinter() {}

void GTSXmlExpressionPrinter::SetDepth(int depth) { IndentTo(m_Indenter, depth); }

int GTSXmlExpressionPrinter::PrintExpression(GTSExpression& expression, UTTextWriter& writer) {
  m_Writer = &writer;
  return expression.Accept(*this);
}

int GTSXmlExpressionPrinter::VisitOperator(GTSOperator& node) {
  if (!m_Writer) return 1;
  UTList* arguments = node.GetArguments();
  if (!arguments) return 1;
  // Which arguments the element holds: all for a built-in operator; otherwise the operator id
  // (for an operator held by name, the decimal value of its name) decides, because the
  // one-argument and if-then-else operators read only some positions of their list.
  GTSExpression* selected[3];
  // Stays within the three places of the array: the if-then-else case adds at most three entries
  // and the one-argument case adds one.
  int selectedNumber = 0;
  bool all = true;
  int count = arguments->GetItemNumber();
  // With an empty list there is no first or last item to select, so the choice is skipped and the
  // operator is written below as an empty element.
  if (!node.IsBuiltin() && count > 0) {
    int id = node.GetIdentifier().ToInteger();
    if (id == GTSOperator::Not || id == GTSOperator::Plus || id == GTSOperator::Minus) {
      all = false;
      // Takes the last argument, so a list of a and b writes only b.
      selected[selectedNumber++] = static_cast<GTSExpression*>(arguments->GetLastItem());
    } else if (id == GTSOperator::Ite) {
      all = false;
      selected[selectedNumber++] = static_cast<GTSExpression*>(arguments->GetFirstItem());
      // The count test keeps position 2 from being asked for in a list of one. The first and last
      // items are taken in any case: a, b, c, d gives a, b, d, while a, b gives a, b, b.
      if (count >= 2) selected[selectedNumber++] = static_cast<GTSExpression*>(arguments->GetNthItem(2));
      selected[selectedNumber++] = static_cast<GTSExpression*>(arguments->GetLastItem());
    }
  }
  // Worked out once and used for both the opening and the closing tag, so the two cannot differ.
  UTString tag = GTSOperator::OperatorNameToString(node.GetIdentifier());
  BeginTag(*m_Writer, m_Indenter, tag);
  if (count == 0) {
    EndEmptyTag(*m_Writer);
    return 0;
  }
  EndOpenTag(*m_Writer);
  m_Indenter.IndentMore();
  int result = 0;
  if (all) {
    for (UTListCell* cell = arguments->GetNthCell(1); cell; cell = cell->GetNextCell()) {
      GTSExpression* argument = static_cast<GTSExpression*>(cell->GetItem());
      result = argument ? argument->Accept(*this) : 1;
    }
  } else {
    for (int i = 0; i < selectedNumber; ++i) {
      result = selected[i] ? selected[i]->Accept(*this) : 1;
    }
  }
  m_Indenter.IndentLess();
  CloseTag(*m_Writer, m_Indenter, tag);
  return result;
}

// Makes the writer test for the four reference visits. Only the name of the element is written,
// not its definition, so the walk does not go on into what the name stands for.
int GTSXmlExpressionPrinter::PrintReference(char const* tag, UTString const& name) {
  if (!m_Writer) return 1;
  BeginTag(*m_Writer, m_Indenter, tag);
  Attribute(*m_Writer, "name", name);
  EndEmptyTag(*m_Writer);
  return 0;
}

int GTSXmlExpressionPrinter::VisitVariableReference(GTSVariableReference& node) {
  // The name is read from the target, so a reference without one gives 1 before anything is
  // written. The other three reference visits do the same.
  if (!node.GetVariable()) return 1;
  return PrintReference("variable", node.GetVariable()->GetName());
}

int GTSXmlExpressionPrinter::VisitParameterReference(GTSParameterReference& node) {
  if (!node.GetParameter()) return 1;
  return PrintReference("parameter", node.GetParameter()->GetName());
}

int GTSXmlExpressionPrinter::VisitObserverReference(GTSObserverReference& node) {
  if (!node.GetObserver()) return 1;
  return PrintReference("observer", node.GetObserver()->GetName());
}

int GTSXmlExpressionPrinter::VisitEventReference(GTSEventReference& node) {
  if (!node.GetEvent()) return 1;
  return PrintReference("event", node.GetEvent()->GetName());
}

int GTSXmlExpressionPrinter::VisitConstant(GTSConstant& node) {
  if (!m_Writer) return 1;
  UTVariant const& value = node.GetConstant();
  char const* tag;
  // The numbers are the variant's type codes, the same ones GTSXMLReader::GetType gives for these
  // words. Any other code, 4 included, is written as a String.
  switch (value.GetType()) {
    case 1: tag = "Boolean"; break;
    case 2: tag = "Integer"; break;
    case 3: tag = "Real"; break;
    case 5: tag = "Symbol"; break;
    default: tag = "String"; break;
  }
  BeginTag(*m_Writer, m_Indenter, tag);
  Attribute(*m_Writer, "value", ConstantText(value));
  EndEmptyTag(*m_Writer);
  return 0;
}
