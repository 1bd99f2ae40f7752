// MONTESymbolDistributionVisitor: symbol collection over one distribution.
#include "montec/MONTESymbolDistributionVisitor.h"

#include "gtscore/GTSDistribution.h"
#include "gtscore/GTSExpression.h"
#include "montec/MONTESymbolExpressionVisitor.h"

// Accept calls back the visit method for the distribution's kind; a plain expression goes on to an
// expression visitor working on the same data memory, whose result comes back unchanged.
int MONTESymbolDistributionVisitor::VisitSymbolDistribution(GTSDistribution& distribution) {
  return distribution.Accept(*this);
}

int MONTESymbolDistributionVisitor::VisitExpression(GTSExpression& expression) {
  return MONTESymbolExpressionVisitor(*m_Memory).VisitSymbolExpression(expression);
}
