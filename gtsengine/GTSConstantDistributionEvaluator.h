// GTSConstantDistributionEvaluator: the value of a distribution that is a constant expression,
// evaluated without context; standard and empirical distributions give nil.
#pragma once

#include "gtscore/GTSDistributionVisitor.h"
#include "utility/UTVariant.h"

class GTSDistribution;

class GTSConstantDistributionEvaluator : public GTSDistributionVisitor {
public:
  GTSConstantDistributionEvaluator();
  ~GTSConstantDistributionEvaluator() override;

  // The value is set only on a success code.
  int EvaluateConstantDistribution(GTSDistribution& distribution, UTVariant& value);

  int VisitStandardDistribution(GTSStandardDistribution& distribution) override;
  int VisitEmpiricalDistribution(GTSEmpiricalDistribution& distribution) override;
  int VisitExpression(GTSExpression& expression) override;

  static void Free(void* evaluator);

private:
  UTVariant m_Result;
};
