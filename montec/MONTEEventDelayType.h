// MONTEEventDelayType: classifies a delay distribution: 0 none recognised, 1 empirical,
// 2 exponential, 3 Dirac or a plain expression, 4 Weibull, 5 constant, 6 uniform (names compared
// exactly).
#pragma once

#include "gtscore/GTSDistributionVisitor.h"

class GTSDistribution;

class MONTEEventDelayType : public GTSDistributionVisitor {
public:
  MONTEEventDelayType() : m_Type(0) {}
  ~MONTEEventDelayType() override {}

  // Always 0.
  int searchDelayType(GTSDistribution& distribution);
  int getDelayType() const { return m_Type; }

  int VisitStandardDistribution(GTSStandardDistribution& distribution) override;
  int VisitEmpiricalDistribution(GTSEmpiricalDistribution&) override;
  int VisitExpression(GTSExpression&) override;

private:
  int m_Type;
};
