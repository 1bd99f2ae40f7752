// MONTEPolicyMemoryDistributionChecker: the distribution side of the memory-policy test.
#include "montec/MONTEPolicyMemoryDistributionChecker.h"

#include "gtscore/GTSDistribution.h"
#include "gtscore/GTSExpression.h"
#include "montec/MONTEPolicyMemoryExpressionChecker.h"

// Lets the distribution dispatch itself to the visit method of its kind, which leaves the verdict
// in m_Answer for checkPolicyMemory to return. The visits return 0 whatever the verdict, so only
// m_Answer tells yes from no.
bool MONTEPolicyMemoryDistributionChecker::checkPolicyMemory(GTSDistribution& distribution) {
  m_Answer = false;
  distribution.Accept(*this);
  return m_Answer;
}

int MONTEPolicyMemoryDistributionChecker::VisitStandardDistribution(GTSStandardDistribution&) {
  m_Answer = false;
  return 0;
}

int MONTEPolicyMemoryDistributionChecker::VisitEmpiricalDistribution(GTSEmpiricalDistribution&) {
  m_Answer = false;
  return 0;
}

int MONTEPolicyMemoryDistributionChecker::VisitExpression(GTSExpression& expression) {
  m_Answer = MONTEPolicyMemoryExpressionChecker().checkPolicy(expression);
  return 0;
}
