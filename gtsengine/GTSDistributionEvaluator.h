// GTSDistributionEvaluator: the value of a delay or default distribution in a context: a Dirac
// gives its argument, an expression its value, every other distribution nil.
#pragma once

#include "gtscore/GTSDistributionVisitor.h"
#include "utility/UTVariant.h"

class GTSDistribution;
class GTSInterpretationContext;

class GTSDistributionEvaluator : public GTSDistributionVisitor {
public:
  GTSDistributionEvaluator();
  ~GTSDistributionEvaluator() override;

  // The value is set only on a success code.
  int EvaluateDistribution(GTSDistribution& distribution, GTSInterpretationContext& context,
                           UTVariant& value);

  int VisitStandardDistribution(GTSStandardDistribution& distribution) override;
  int VisitEmpiricalDistribution(GTSEmpiricalDistribution& distribution) override;
  int VisitExpression(GTSExpression& expression) override;

  static void Free(void* evaluator);

private:
  GTSInterpretationContext* m_Context;
  UTVariant m_Result;
};
