// MONTEDistributionPrinter: plain expressions used as distributions.
#include "montec/MONTEDistributionPrinter.h"

#include "gtscore/GTSDistribution.h"
#include "gtscore/GTSExpression.h"
#include "montec/MONTEExpressionPrinter.h"

// Stores the writer, then lets Accept call back the Visit method that matches the distribution;
// only VisitExpression writes text, through a temporary expression printer that shares the same
// data memory.
int MONTEDistributionPrinter::PrintDistribution(GTSDistribution& distribution,
                                                UTStreamWriter& writer) {
  m_Writer = &writer;
  return distribution.Accept(*this);
}

int MONTEDistributionPrinter::VisitExpression(GTSExpression& expression) {
  // The writer is null until PrintDistribution has run, so an earlier direct visit gives 1.
  if (!m_Writer) return 1;
  return MONTEExpressionPrinter(m_Memory, 0).PrintExpression(expression, *m_Writer);
}
