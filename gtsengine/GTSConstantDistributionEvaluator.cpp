// GTSConstantDistributionEvaluator: constant values of default attributes, without a state.
#include "gtsengine/GTSConstantDistributionEvaluator.h"

#include "gtscore/GTSDistribution.h"
#include "gtscore/GTSExpression.h"
#include "gtscore/GTSResultCode.h"
#include "gtsengine/GTSExpressionEvaluator.h"

// Reduces a distribution to a constant by double dispatch: EvaluateConstantDistribution calls
// Accept, the matching Visit method leaves its answer in m_Result, and the answer is copied out on
// a success code. m_Result outlives the call, so a visitor that succeeds has to set it.
GTSConstantDistributionEvaluator::GTSConstantDistributionEvaluator() {}

GTSConstantDistributionEvaluator::~GTSConstantDistributionEvaluator() {}

int GTSConstantDistributionEvaluator::EvaluateConstantDistribution(GTSDistribution& distribution,
                                                                   UTVariant& value) {
  int code = distribution.Accept(*this);
  if (GTSResultCode::IsSuccess(code)) value.Set(m_Result);
  return code;
}

int GTSConstantDistributionEvaluator::VisitStandardDistribution(GTSStandardDistribution&) {
  // Clears what an earlier evaluation left; without it a reused evaluator would hand out the old
  // constant here.
  m_Result.Set();
  return 0;
}

int GTSConstantDistributionEvaluator::VisitEmpiricalDistribution(GTSEmpiricalDistribution&) {
  m_Result.Set();
  return 0;
}

int GTSConstantDistributionEvaluator::VisitExpression(GTSExpression& expression) {
  // Built without a context, so no model state takes part.
  GTSExpressionEvaluator evaluator;
  return evaluator.EvaluateConstantExpression(expression, m_Result);
}

void GTSConstantDistributionEvaluator::Free(void* evaluator) {
  delete static_cast<GTSConstantDistributionEvaluator*>(evaluator);
}
