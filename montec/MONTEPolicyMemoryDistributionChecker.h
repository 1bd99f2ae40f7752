// MONTEPolicyMemoryDistributionChecker: true for a "policy" value that is an expression the
// expression checker accepts; standard and empirical distributions answer false.
#pragma once

#include "gtscore/GTSDistributionVisitor.h"

class GTSDistribution;

class MONTEPolicyMemoryDistributionChecker : public GTSDistributionVisitor {
public:
  MONTEPolicyMemoryDistributionChecker() : m_Answer(false) {}
  ~MONTEPolicyMemoryDistributionChecker() override {}

  bool checkPolicyMemory(GTSDistribution& distribution);

  int VisitStandardDistribution(GTSStandardDistribution&) override;
  int VisitEmpiricalDistribution(GTSEmpiricalDistribution&) override;
  int VisitExpression(GTSExpression& expression) override;

private:
  bool m_Answer;
};
