// MONTESortedExpressionVisitor: tells a parameter reference and an operator apart for the
// parameter sorting; every visit gives 0.
#pragma once

#include "gtscore/GTSExpressionVisitor.h"

// Classifies the one node that accepts it, without going down into operands. CollectReferences
// relies on the two flags to choose its static_cast, and walks the arguments of operators itself.
// The flags are set but never cleared, so each expression needs a new visitor; with both false the
// node is passed over.
class MONTESortedExpressionVisitor : public GTSExpressionVisitor {
public:
  MONTESortedExpressionVisitor() : m_Parameter(false), m_Operator(false) {}
  ~MONTESortedExpressionVisitor() override {}

  bool IsParameterReference() const { return m_Parameter; }
  bool IsOperator() const { return m_Operator; }

  int VisitOperator(GTSOperator&) override {
    m_Operator = true;
    return 0;
  }
  int VisitVariableReference(GTSVariableReference&) override { return 0; }
  int VisitParameterReference(GTSParameterReference&) override {
    m_Parameter = true;
    return 0;
  }
  int VisitObserverReference(GTSObserverReference&) override { return 0; }
  int VisitEventReference(GTSEventReference&) override { return 0; }
  int VisitConstant(GTSConstant&) override { return 0; }

private:
  bool m_Parameter;
  bool m_Operator;
};
