// MONTEExpressionExplorer: lists the identifiers of the variables an expression reads, in visit
// order, with repetitions.
#pragma once

#include "gtscore/GTSExpressionVisitor.h"

class GTSExpression;
class UTList;

class MONTEExpressionExplorer : public GTSExpressionVisitor {
public:
  MONTEExpressionExplorer() : m_List(nullptr) {}
  ~MONTEExpressionExplorer() override;

  // On 0, `identifiers` receives a new list of heap ints, freed by the caller with
  // UTFreePrimitiveType::FreeInt; on any other result it is left as it was.
  int ExploreExpression(GTSExpression& expression, UTList*& identifiers);

  // Stops at the first argument that does not give 0; 1 on a null argument.
  int VisitOperator(GTSOperator& node) override;
  int VisitVariableReference(GTSVariableReference& node) override;
  int VisitParameterReference(GTSParameterReference&) override { return 0; }
  int VisitObserverReference(GTSObserverReference&) override { return 0; }
  int VisitEventReference(GTSEventReference&) override { return 0; }
  int VisitConstant(GTSConstant&) override { return 0; }

private:
  UTList* m_List;
};
