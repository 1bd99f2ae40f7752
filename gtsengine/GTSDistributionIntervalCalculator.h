// GTSDistributionIntervalCalculator: turns a delay distribution into the interval of its
// possible values, evaluating expressions in the current state.
#pragma once

#include "gtscore/GTSDistributionVisitor.h"

class GTSDistribution;
class GTSInterpretationContext;
class GTSInterval;

class GTSDistributionIntervalCalculator : public GTSDistributionVisitor {
public:
  GTSDistributionIntervalCalculator();
  ~GTSDistributionIntervalCalculator() override;

  // On success a new interval that the caller frees (GTSInterval::Free); none on failure.
  int CalculateDistributionInterval(GTSDistribution& delay, GTSInterpretationContext& context,
                                    GTSInterval*& interval);

  int VisitStandardDistribution(GTSStandardDistribution& distribution) override;
  int VisitEmpiricalDistribution(GTSEmpiricalDistribution& distribution) override;
  int VisitExpression(GTSExpression& expression) override;

  static void Free(void* calculator);

private:
  GTSInterpretationContext* m_Context;
  GTSInterval* m_Interval;
};
