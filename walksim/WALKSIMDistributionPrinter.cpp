// WALKSIMDistributionPrinter: attribute values of the transition lines.
#include "walksim/WALKSIMDistributionPrinter.h"

#include "gtscore/GTSDistribution.h"
#include "gtscore/GTSDistributionPoint.h"
#include "gtscore/GTSEmpiricalDistribution.h"
#include "gtscore/GTSExpression.h"
#include "gtscore/GTSStandardDistribution.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTString.h"
#include "utility/UTTextWriter.h"
#include "walksim/WALKSIMExpressionPrinter.h"

// Writes the value of an attribute as one piece of text, whichever kind of distribution it is.
// PrintDistribution stores the writer and lets the distribution call back the visit for its kind;
// that visit writes the punctuation and hands each expression to VisitExpression. The stored
// writer is shared by the visits, so it has to be set before them.
WALKSIMDistributionPrinter::WALKSIMDistributionPrinter(int depth) : m_Writer(nullptr) {
  for (int i = 0; i < depth; ++i) m_Indenter.IndentMore();
}

WALKSIMDistributionPrinter::~WALKSIMDistributionPrinter() {}

int WALKSIMDistributionPrinter::PrintDistribution(GTSDistribution& distribution,
                                                  UTTextWriter& writer) {
  m_Writer = &writer;
  return distribution.Accept(*this);
}

// standard := name ["( " argument (" , " argument)* " )"]
int WALKSIMDistributionPrinter::VisitStandardDistribution(GTSStandardDistribution& distribution) {
  if (!m_Writer) return 1;
  m_Writer->Write(distribution.GetName());
  // No list gives the bare name, while an empty list still gets its brackets. A name f with
  // arguments 1 and 2 gives "f( 1 , 2 )".
  UTList* arguments = distribution.GetArguments();
  if (!arguments) return 0;
  m_Writer->Write(UTString("( "));
  int code = 0;
  bool first = true;
  for (UTListCell* cell = arguments->GetNthCell(1); cell && code == 0;
       cell = cell->GetNextCell()) {
    if (!first) m_Writer->Write(UTString(" , "));
    first = false;
    GTSExpression* argument = static_cast<GTSExpression*>(cell->GetItem());
    code = argument ? VisitExpression(*argument) : 1;
  }
  // Written after a failed argument as well, so the bracket is closed although the code is not 0.
  m_Writer->Write(UTString(" )"));
  return code;
}

// empirical := "[" point ("," point)* "]";  point := coordinate (":" coordinate)*
int WALKSIMDistributionPrinter::VisitEmpiricalDistribution(
    GTSEmpiricalDistribution& distribution) {
  if (!m_Writer) return 1;
  m_Writer->Write(UTString("["));
  int code = 0;
  UTList* points = distribution.GetPoints();
  for (UTListCell* cell = points ? points->GetNthCell(1) : nullptr; cell && code == 0;
       cell = cell->GetNextCell()) {
    // The comma goes before each cell but the first. Points with coordinates 0, 1 and 5, 2 give
    // "[0:1,5:2]".
    if (cell != points->GetNthCell(1)) m_Writer->Write(UTString(","));
    GTSDistributionPoint* point = static_cast<GTSDistributionPoint*>(cell->GetItem());
    // A null point, or one without coordinates, adds no text and is no error; a null coordinate
    // gives 1 and ends both loops.
    UTList* coordinates = point ? point->GetCoordinates() : nullptr;
    for (UTListCell* c = coordinates ? coordinates->GetNthCell(1) : nullptr; c && code == 0;
         c = c->GetNextCell()) {
      if (c != coordinates->GetNthCell(1)) m_Writer->Write(UTString(":"));
      GTSExpression* coordinate = static_cast<GTSExpression*>(c->GetItem());
      code = coordinate ? VisitExpression(*coordinate) : 1;
    }
  }
  m_Writer->Write(UTString("]"));
  return code;
}

int WALKSIMDistributionPrinter::VisitExpression(GTSExpression& expression) {
  if (!m_Writer) return 1;
  // Each expression gets its own printer, which starts at this printer's depth and writes to the
  // same writer, so the text continues where the punctuation stopped.
  WALKSIMExpressionPrinter printer(m_Indenter.GetIndentationDepth());
  return printer.PrintExpression(expression, *m_Writer);
}
