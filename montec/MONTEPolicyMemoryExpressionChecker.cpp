// MONTEPolicyMemoryExpressionChecker: the expression side of the memory-policy test.
#include "montec/MONTEPolicyMemoryExpressionChecker.h"

#include "gtscore/GTSConstant.h"
#include "gtscore/GTSExpression.h"
#include "utility/UTString.h"
#include "utility/UTVariant.h"

// Dispatches on the root node of the expression only: no visit goes down into operands, so an
// operator answers false whatever its arguments are. The verdict travels through m_Answer, which
// is reset first so that one checker can serve several calls.
bool MONTEPolicyMemoryExpressionChecker::checkPolicy(GTSExpression& expression) {
  m_Answer = false;
  expression.Accept(*this);
  return m_Answer;
}

int MONTEPolicyMemoryExpressionChecker::VisitOperator(GTSOperator&) {
  m_Answer = false;
  return 0;
}

int MONTEPolicyMemoryExpressionChecker::VisitVariableReference(GTSVariableReference&) {
  m_Answer = false;
  return 0;
}

int MONTEPolicyMemoryExpressionChecker::VisitParameterReference(GTSParameterReference&) {
  m_Answer = false;
  return 0;
}

int MONTEPolicyMemoryExpressionChecker::VisitEventReference(GTSEventReference&) {
  m_Answer = false;
  return 0;
}

int MONTEPolicyMemoryExpressionChecker::VisitConstant(GTSConstant& node) {
  UTVariant& value = node.GetConstant();
  // The type is tested first, so a constant of another type is refused without comparing its text.
  m_Answer = value.GetType() == 4 && value.ToString() == UTString("MEMORY");
  return 0;
}
