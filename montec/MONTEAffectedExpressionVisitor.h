// MONTEAffectedExpressionVisitor: enters, for every variable an assigned expression reads, the
// dependency "the assigned variable must be recomputed when that variable changes".
#pragma once

#include "gtscore/GTSExpressionVisitor.h"

class GTSExpression;
class MONTEAffectedMap;

class MONTEAffectedExpressionVisitor : public GTSExpressionVisitor {
public:
  MONTEAffectedExpressionVisitor(int assigned, MONTEAffectedMap& map)
      : m_Assigned(assigned), m_Map(&map) {}
  ~MONTEAffectedExpressionVisitor() override {}

  int VisitExpression(GTSExpression& expression);

  int VisitOperator(GTSOperator& node) override;
  int VisitVariableReference(GTSVariableReference& node) override;
  int VisitParameterReference(GTSParameterReference&) override { return 0; }
  int VisitObserverReference(GTSObserverReference&) override { return 0; }
  int VisitEventReference(GTSEventReference&) override { return 0; }
  int VisitConstant(GTSConstant&) override { return 0; }

private:
  int m_Assigned;
  MONTEAffectedMap* m_Map;
};
