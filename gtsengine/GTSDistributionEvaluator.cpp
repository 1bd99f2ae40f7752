// GTSDistributionEvaluator: Dirac and expression distributions have a value; others are nil.
#include "gtsengine/GTSDistributionEvaluator.h"

#include "gtscore/GTSDistribution.h"
#include "gtscore/GTSExpression.h"
#include "gtscore/GTSResultCode.h"
#include "gtscore/GTSStandardDistribution.h"
#include "gtsengine/GTSExpressionEvaluator.h"
#include "utility/UTList.h"
#include "utility/UTString.h"

// Computes the value of a distribution in a given state. EvaluateDistribution stores the context,
// dispatches through Accept, and copies m_Result out if the visitor succeeds. Both members persist
// between calls, so each visitor that succeeds has to overwrite m_Result.
GTSDistributionEvaluator::GTSDistributionEvaluator() : m_Context(nullptr) {}

GTSDistributionEvaluator::~GTSDistributionEvaluator() {}

int GTSDistributionEvaluator::EvaluateDistribution(GTSDistribution& distribution,
                                                   GTSInterpretationContext& context,
                                                   UTVariant& value) {
  // Stored before Accept because the visitors take no context argument; the pointer is kept after
  // the call, so the context must still exist if a visitor is called directly.
  m_Context = &context;
  int code = distribution.Accept(*this);
  if (GTSResultCode::IsSuccess(code)) value.Set(m_Result);
  return code;
}

int GTSDistributionEvaluator::VisitStandardDistribution(GTSStandardDistribution& distribution) {
  static UTString const dirac("Dirac");
  if (!(distribution.GetName() == dirac)) {
    // Nil with code 0 means there is no single value, which differs from the failure code for a
    // Dirac without an argument.
    m_Result.Set();
    return 0;
  }
  UTList* arguments = distribution.GetArguments();
  GTSExpression* first =
      arguments ? static_cast<GTSExpression*>(arguments->GetFirstItem()) : nullptr;
  if (!first) return 1;
  GTSExpressionEvaluator evaluator(m_Context);
  return evaluator.Evaluate(*first, m_Result);
}

int GTSDistributionEvaluator::VisitEmpiricalDistribution(GTSEmpiricalDistribution&) {
  m_Result.Set();
  return 0;
}

int GTSDistributionEvaluator::VisitExpression(GTSExpression& expression) {
  // Holds only when the visitor is called before any EvaluateDistribution.
  if (!m_Context) return 1;
  GTSExpressionEvaluator evaluator(m_Context);
  return evaluator.Evaluate(expression, m_Result);
}

void GTSDistributionEvaluator::Free(void* evaluator) {
  delete static_cast<GTSDistributionEvaluator*>(evaluator);
}
