// GTSTxtDistributionPrinter: GTS text form of distributions.
#include "gtscore/GTSTxtDistributionPrinter.h"

#include "gtscore/GTSDistributionPoint.h"
#include "gtscore/GTSEmpiricalDistribution.h"
#include "gtscore/GTSExpression.h"
#include "gtscore/GTSResultCode.h"
#include "gtscore/GTSStandardDistribution.h"
#include "gtscore/GTSTxtExpressionPrinter.h"
#include "gtscore/GTSWriterText.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"

using namespace GTSWriterText;

// Prints a distribution as GTS text by double dispatch: PrintDistribution stores the writer, then
// the distribution's Accept picks the Visit method that writes to it. Arguments, coordinates and
// plain expressions all go through the private PrintExpression, which passes on the indentation
// depth and, if one was given, the parameter tree. Failures travel back as result codes, with the
// text written so far left in place.
GTSTxtDistributionPrinter::GTSTxtDistributionPrinter(int depth)
    : m_Writer(nullptr), m_Parameters(nullptr) {
  IndentTo(m_Indenter, depth);
}

GTSTxtDistributionPrinter::~GTSTxtDistributionPrinter() {}

int GTSTxtDistributionPrinter::PrintDistribution(GTSDistribution& distribution,
                                                 UTTextWriter& writer) {
  m_Writer = &writer;
  return distribution.Accept(*this);
}

int GTSTxtDistributionPrinter::PrintDistribution(GTSDistribution& distribution,
                                                 UTTextWriter& writer, UTAVLTree& parameters) {
  // The tree stays set, so later calls without a tree still collect into this one.
  m_Parameters = &parameters;
  return PrintDistribution(distribution, writer);
}

// Each argument or coordinate gets a fresh expression printer.
int GTSTxtDistributionPrinter::PrintExpression(GTSExpression& expression, UTTextWriter& writer) {
  // Only the first infix operator of an expression printer stands bare; a shared printer would put
  // parentheses around an infix argument that follows an argument holding an operator.
  GTSTxtExpressionPrinter printer(m_Indenter.GetIndentationDepth());
  if (m_Parameters) return printer.PrintExpression(expression, writer, *m_Parameters);
  return printer.PrintExpression(expression, writer);
}

int GTSTxtDistributionPrinter::PrintDistributionPoint(GTSDistributionPoint& point,
                                                      UTTextWriter& writer) {
  UTList* coordinates = point.GetCoordinates();
  // A missing list fails, while an empty one writes nothing and gives 0. Two coordinates a and b
  // come out as a:b.
  if (!coordinates) return 1;
  int result = 0;
  bool first = true;
  for (UTListCell* cell = coordinates->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSExpression* coordinate = static_cast<GTSExpression*>(cell->GetItem());
    if (!coordinate) return 1;
    if (!first) writer.Write(':');
    first = false;
    result = PrintExpression(*coordinate, writer);
    if (!GTSResultCode::IsSuccess(result)) return result;
  }
  return result;
}

int GTSTxtDistributionPrinter::VisitStandardDistribution(GTSStandardDistribution& distribution) {
  if (!m_Writer) return 1;
  m_Writer->Write(distribution.GetName());
  UTList* arguments = distribution.GetArguments();
  // A null list leaves the bare name; an empty list still gives the name followed by ().
  if (!arguments) return 0;
  m_Writer->Write('(');
  int result = 0;
  bool first = true;
  for (UTListCell* cell = arguments->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSExpression* argument = static_cast<GTSExpression*>(cell->GetItem());
    // Skipped before the comma is considered, so the arguments a, null, b print as (a,b).
    if (!argument) continue;
    if (!first) m_Writer->Write(',');
    first = false;
    result = PrintExpression(*argument, *m_Writer);
    // Leaves the loop rather than the method, so the parenthesis is closed before the failure is
    // returned.
    if (!GTSResultCode::IsSuccess(result)) break;
  }
  m_Writer->Write(')');
  return result;
}

int GTSTxtDistributionPrinter::VisitEmpiricalDistribution(GTSEmpiricalDistribution& distribution) {
  if (!m_Writer) return 1;
  Put(*m_Writer, "[ ");
  int result = 0;
  if (UTList* points = distribution.GetPoints()) {
    bool first = true;
    for (UTListCell* cell = points->GetNthCell(1); cell; cell = cell->GetNextCell()) {
      GTSDistributionPoint* point = static_cast<GTSDistributionPoint*>(cell->GetItem());
      if (!first) Put(*m_Writer, " , ");
      first = false;
      // A null point is a failure, unlike a null argument of a law; the separator before it is
      // already written and the closing bracket still follows.
      result = point ? PrintDistributionPoint(*point, *m_Writer) : 1;
      if (!GTSResultCode::IsSuccess(result)) break;
    }
  }
  Put(*m_Writer, " ]");
  return result;
}

int GTSTxtDistributionPrinter::VisitExpression(GTSExpression& expression) {
  if (!m_Writer) return 1;
  return PrintExpression(expression, *m_Writer);
}

void GTSTxtDistributionPrinter::Free(void* printer) {
  delete static_cast<GTSTxtDistributionPrinter*>(printer);
}
