// GTSXmlDistributionPrinter: GTS XML form of distributions.
#include "gtscore/GTSXmlDistributionPrinter.h"

#include "gtscore/GTSDistributionPoint.h"
#include "gtscore/GTSEmpiricalDistribution.h"
#include "gtscore/GTSExpression.h"
#include "gtscore/GTSStandardDistribution.h"
#include "gtscore/GTSWriterText.h"
#include "gtscore/GTSXmlExpressionPrinter.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"

using namespace GTSWriterText;

namespace {

// Writes every expression of the list one level below the indenter; the last item's result.
int PrintExpressions(UTList& expressions, UTIndenter const& indenter, UTTextWriter& writer) {
  int result = 0;
  for (UTListCell* cell = expressions.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSExpression* expression = static_cast<GTSExpression*>(cell->GetItem());
    if (!expression) {
      result = 1;
      continue;
    }
    // The printer gets its own depth, one more than the indenter's, so the caller's indenter needs
    // no moving and restoring: an element at depth 2 has its expressions at depth 3.
    GTSXmlExpressionPrinter printer(indenter.GetIndentationDepth() + 1);
    result = printer.PrintExpression(*expression, writer);
  }
  return result;
}

}  // namespace

// The depth is that of the outermost element written. The writer stays null until
// PrintDistribution sets it, which is what the visit methods test.
GTSXmlDistributionPrinter::GTSXmlDistributionPrinter(int depth) : m_Writer(nullptr) {
  IndentTo(m_Indenter, depth);
}

GTSXmlDistributionPrinter::~GTSXmlDistributionPrinter() {}

int GTSXmlDistributionPrinter::PrintDistribution(GTSDistribution& distribution,
                                                 UTTextWriter& writer) {
  // The visit methods have no writer parameter, so it is kept here for them. It stays set after
  // the call and must still be alive if a visit method is called directly later.
  m_Writer = &writer;
  return distribution.Accept(*this);
}

// Uses the writer it is given and not m_Writer, so it also works before any PrintDistribution. A
// point with a null or empty coordinate list becomes one empty element and gives 0.
int GTSXmlDistributionPrinter::PrintDistributionPoint(GTSDistributionPoint& point,
                                                      UTTextWriter& writer) {
  UTList* coordinates = point.GetCoordinates();
  BeginTag(writer, m_Indenter, "point");
  if (!coordinates || coordinates->IsEmpty()) {
    EndEmptyTag(writer);
    return 0;
  }
  EndOpenTag(writer);
  int result = PrintExpressions(*coordinates, m_Indenter, writer);
  CloseTag(writer, m_Indenter, "point");
  return result;
}

int GTSXmlDistributionPrinter::VisitStandardDistribution(GTSStandardDistribution& distribution) {
  if (!m_Writer) return 1;
  UTList* arguments = distribution.GetArguments();
  BeginTag(*m_Writer, m_Indenter, distribution.GetName());
  if (!arguments || arguments->IsEmpty()) {
    EndEmptyTag(*m_Writer);
    return 0;
  }
  EndOpenTag(*m_Writer);
  int result = PrintExpressions(*arguments, m_Indenter, *m_Writer);
  CloseTag(*m_Writer, m_Indenter, distribution.GetName());
  return result;
}

int GTSXmlDistributionPrinter::VisitEmpiricalDistribution(GTSEmpiricalDistribution& distribution) {
  if (!m_Writer) return 1;
  UTList* points = distribution.GetPoints();
  BeginTag(*m_Writer, m_Indenter, "curve");
  if (!points || points->IsEmpty()) {
    EndEmptyTag(*m_Writer);
    return 0;
  }
  EndOpenTag(*m_Writer);
  // PrintDistributionPoint writes at the indenter's current depth, so the indenter itself has to
  // move here. For a curve at depth 1 the points stand at depth 2 and their coordinates at depth
  // 3.
  m_Indenter.IndentMore();
  int result = 0;
  // Stops at the first point that fails, which keeps its code as the result. The indentation and
  // the closing tag after the loop are still done, so the curve element stays balanced.
  for (UTListCell* cell = points->GetNthCell(1); cell && result == 0; cell = cell->GetNextCell()) {
    GTSDistributionPoint* point = static_cast<GTSDistributionPoint*>(cell->GetItem());
    result = point ? PrintDistributionPoint(*point, *m_Writer) : 1;
  }
  m_Indenter.IndentLess();
  CloseTag(*m_Writer, m_Indenter, "curve");
  return result;
}

int GTSXmlDistributionPrinter::VisitExpression(GTSExpression& expression) {
  if (!m_Writer) return 1;
  // An expression gets no element around it, so it starts at the distribution's own depth and not
  // one deeper.
  GTSXmlExpressionPrinter printer(m_Indenter.GetIndentationDepth());
  return printer.PrintExpression(expression, *m_Writer);
}
