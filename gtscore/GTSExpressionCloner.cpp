// GTSExpressionCloner: expression copies for the model cloner.
#include "gtscore/GTSExpressionCloner.h"

#include "gtscore/GTSConstant.h"
#include "gtscore/GTSEventReference.h"
#include "gtscore/GTSObserverReference.h"
#include "gtscore/GTSOperator.h"
#include "gtscore/GTSParameterReference.h"
#include "gtscore/GTSResultCode.h"
#include "gtscore/GTSVariableReference.h"

// Copies an expression by letting it call back the visit method for its kind, which passes m_Copy
// to the node's own Copy. CloneExpression then hands the result to the caller, who owns it; the
// destructor only drops the pointer.
GTSExpressionCloner::GTSExpressionCloner() : m_Copy(nullptr) {}

GTSExpressionCloner::~GTSExpressionCloner() { m_Copy = nullptr; }

int GTSExpressionCloner::CloneExpression(GTSExpression& expression, GTSExpression*& copy) {
  // Clearing first keeps a copy already handed out by an earlier call from showing up again as
  // this call's result.
  m_Copy = nullptr;
  int result = expression.Accept(*this);
  if (GTSResultCode::IsSuccess(result)) copy = m_Copy;
  return result;
}

// The operator's own Copy deals with its arguments; this visitor does not walk them.
int GTSExpressionCloner::VisitOperator(GTSOperator& node) { return node.Copy(m_Copy); }

int GTSExpressionCloner::VisitVariableReference(GTSVariableReference& node) {
  return node.Copy(m_Copy);
}

int GTSExpressionCloner::VisitParameterReference(GTSParameterReference& node) {
  return node.Copy(m_Copy);
}

int GTSExpressionCloner::VisitObserverReference(GTSObserverReference& node) {
  return node.Copy(m_Copy);
}

int GTSExpressionCloner::VisitEventReference(GTSEventReference& node) { return node.Copy(m_Copy); }

int GTSExpressionCloner::VisitConstant(GTSConstant& node) { return node.Copy(m_Copy); }
