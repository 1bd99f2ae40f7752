// MONTEFixPointExpressionExplorer: the flow variables an expression reads, in order of first
// visit with repetitions; a generated fixpoint function tests their assigned flags.
#pragma once

#include "gtscore/GTSExpressionVisitor.h"

class GTSExpression;
class MONTEDataMemory;
class UTList;

class MONTEFixPointExpressionExplorer : public GTSExpressionVisitor {
public:
  explicit MONTEFixPointExpressionExplorer(MONTEDataMemory const& memory);
  ~MONTEFixPointExpressionExplorer() override;

  // A new list of GTSVariable pointers; the caller deletes the list, not its items.
  UTList* ExploreExpression(GTSExpression& expression);

  int VisitOperator(GTSOperator& node) override;
  int VisitVariableReference(GTSVariableReference& node) override;
  int VisitParameterReference(GTSParameterReference& node) override;
  int VisitObserverReference(GTSObserverReference& node) override;
  int VisitEventReference(GTSEventReference& node) override;
  int VisitConstant(GTSConstant& node) override;

private:
  MONTEDataMemory const& m_Memory;
  UTList* m_List;
};
