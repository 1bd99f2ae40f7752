// MONTEPolicyMemoryExpressionChecker: true only for an expression that is itself a string
// constant "MEMORY".
#pragma once

#include "gtscore/GTSExpressionVisitor.h"

// Declares a visitor whose visits record a verdict in m_Answer, which checkPolicy resets, fills
// through Accept and returns.
class GTSExpression;

class MONTEPolicyMemoryExpressionChecker : public GTSExpressionVisitor {
public:
  MONTEPolicyMemoryExpressionChecker() : m_Answer(false) {}
  ~MONTEPolicyMemoryExpressionChecker() override {}

  bool checkPolicy(GTSExpression& expression);

  int VisitOperator(GTSOperator&) override;
  int VisitVariableReference(GTSVariableReference&) override;
  int VisitParameterReference(GTSParameterReference&) override;
  // Leaves m_Answer untouched: the answer is false because checkPolicy set it so before the
  // dispatch.
  int VisitObserverReference(GTSObserverReference&) override { return 0; }
  int VisitEventReference(GTSEventReference&) override;
  int VisitConstant(GTSConstant& node) override;

private:
  bool m_Answer;
};
