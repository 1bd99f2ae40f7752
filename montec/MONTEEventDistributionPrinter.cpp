// MONTEEventDistributionPrinter: one argument of a delay distribution.
#include "montec/MONTEEventDistributionPrinter.h"

#include "gtscore/GTSDistribution.h"
#include "gtscore/GTSExpression.h"
#include "gtscore/GTSStandardDistribution.h"
#include "montec/MONTEExpressionPrinter.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"

// Prints the part of a delay distribution that the selector names. The selector is set first, then
// PrintDistribution stores the writer and Accept leads to the matching Visit method, which passes
// the chosen expression to a temporary expression printer.
int MONTEEventDistributionPrinter::PrintDistribution(GTSDistribution& distribution,
                                                     UTStreamWriter& writer) {
  m_Writer = &writer;
  return distribution.Accept(*this);
}

int MONTEEventDistributionPrinter::VisitStandardDistribution(
    GTSStandardDistribution& distribution) {
  UTList* arguments = distribution.GetArguments();
  if (!m_Writer || !arguments) return 1;
  UTListCell* cell = arguments->GetNthCell(1);
  // Cells count from 1, and only selector 2 moves on. With a single argument the next cell is
  // null, so the method returns 1 and writes nothing.
  if (cell && m_Selector == 2) cell = cell->GetNextCell();
  GTSExpression* argument = cell ? static_cast<GTSExpression*>(cell->GetItem()) : nullptr;
  if (!argument) return 1;
  return MONTEExpressionPrinter(m_Memory, 0).PrintExpression(*argument, *m_Writer);
}

int MONTEEventDistributionPrinter::VisitEmpiricalDistribution(GTSEmpiricalDistribution&) {
  // Nothing is written for an empirical distribution, yet it counts as success once a writer is
  // set.
  return m_Writer ? 0 : 1;
}

int MONTEEventDistributionPrinter::VisitExpression(GTSExpression& expression) {
  if (!m_Writer) return 1;
  return MONTEExpressionPrinter(m_Memory, 0).PrintExpression(expression, *m_Writer);
}
