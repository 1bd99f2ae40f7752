// GTSDistributionIntervalCalculator: Dirac and expressions give points, uniform an open
// interval, every other distribution (0, +inf).
#include "gtsengine/GTSDistributionIntervalCalculator.h"

#include "gtscore/GTSDistribution.h"
#include "gtscore/GTSExpression.h"
#include "gtscore/GTSResultCode.h"
#include "gtscore/GTSStandardDistribution.h"
#include "gtsengine/GTSExpressionEvaluator.h"
#include "gtsengine/GTSInterval.h"
#include "utility/UTList.h"
#include "utility/UTString.h"
#include "utility/UTVariant.h"

// Bounds the values a delay can take in the current state. The visitors evaluate the arguments and
// leave a new interval in m_Interval, which CalculateDistributionInterval then passes to the
// caller. Until that transfer the calculator owns the interval, and it deletes any leftover at the
// next call or on destruction.
GTSDistributionIntervalCalculator::GTSDistributionIntervalCalculator()
    : m_Context(nullptr), m_Interval(nullptr) {}

GTSDistributionIntervalCalculator::~GTSDistributionIntervalCalculator() { delete m_Interval; }

int GTSDistributionIntervalCalculator::CalculateDistributionInterval(
    GTSDistribution& delay, GTSInterpretationContext& context, GTSInterval*& interval) {
  m_Context = &context;
  delete m_Interval;
  // Reset before the visit, so that a failing visitor cannot leave a dangling pointer to be
  // returned or deleted again.
  m_Interval = nullptr;
  int code = delay.Accept(*this);
  if (GTSResultCode::IsSuccess(code) && m_Interval) {
    interval = m_Interval;
    // Ownership has passed to the caller; keeping the pointer would lead to a second delete.
    m_Interval = nullptr;
  }
  return code;
}

int GTSDistributionIntervalCalculator::VisitStandardDistribution(
    GTSStandardDistribution& distribution) {
  static UTString const dirac("Dirac");
  static UTString const uniform("uniform");
  bool isDirac = distribution.GetName() == dirac;
  bool isUniform = distribution.GetName() == uniform;
  // Other names need no arguments here, so their parameters are not evaluated and cannot cause a
  // failure.
  if (!isDirac && !isUniform) {
    m_Interval = new GTSInterval(0.0, false);
    return 0;
  }
  UTList* arguments = distribution.GetArguments();
  GTSExpression* first =
      arguments ? static_cast<GTSExpression*>(arguments->GetFirstItem()) : nullptr;
  if (!first) return 1;
  GTSExpressionEvaluator evaluator(m_Context);
  UTVariant a;
  int code = evaluator.Evaluate(*first, a);
  if (!GTSResultCode::IsSuccess(code)) return code;
  if (isDirac) {
    // A Dirac delay has one possible value, used as both bounds.
    m_Interval = new GTSInterval(a.ToReal(), a.ToReal());
    return code;
  }
  // The bounds are the first and the last argument; the list is known to exist because first was
  // found in it.
  GTSExpression* last = static_cast<GTSExpression*>(arguments->GetLastItem());
  if (!last) return 1;
  UTVariant b;
  code = evaluator.Evaluate(*last, b);
  if (!GTSResultCode::IsSuccess(code)) return code;
  // Equal bounds need a case of their own: uniform(3, 3) gives the point 3, whereas an open
  // interval from 3 to 3 would contain nothing. uniform(2, 5) gives the interval with both ends
  // excluded.
  if (a.Equals(b)) {
    m_Interval = new GTSInterval(a.ToReal(), a.ToReal());
  } else {
    m_Interval = new GTSInterval(a.ToReal(), false, b.ToReal(), false);
  }
  return code;
}

int GTSDistributionIntervalCalculator::VisitEmpiricalDistribution(GTSEmpiricalDistribution&) {
  m_Interval = new GTSInterval(0.0, false);
  return 0;
}

int GTSDistributionIntervalCalculator::VisitExpression(GTSExpression& expression) {
  if (!m_Context) return 1;
  GTSExpressionEvaluator evaluator(m_Context);
  UTVariant value;
  int code = evaluator.Evaluate(expression, value);
  if (GTSResultCode::IsSuccess(code)) m_Interval = new GTSInterval(value.ToReal(), value.ToReal());
  return code;
}

void GTSDistributionIntervalCalculator::Free(void* calculator) {
  delete static_cast<GTSDistributionIntervalCalculator*>(calculator);
}
