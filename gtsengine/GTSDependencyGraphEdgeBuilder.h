// GTSDependencyGraphEdgeBuilder: walks one expression and adds an edge from the assigned
// variable to every variable the expression reads.
#pragma once

#include "gtscore/GTSExpressionVisitor.h"

class GTSDependencyGraph;
class GTSExpression;
class UTAdjacencyListVertex;

class GTSDependencyGraphEdgeBuilder : public GTSExpressionVisitor {
public:
  GTSDependencyGraphEdgeBuilder(GTSDependencyGraph& graph, UTAdjacencyListVertex& assigned);
  ~GTSDependencyGraphEdgeBuilder() override;

  // 2 when a vertex cannot be created.
  int BuildEdges(GTSExpression& expression);

  int VisitOperator(GTSOperator& node) override;
  int VisitVariableReference(GTSVariableReference& node) override;
  int VisitParameterReference(GTSParameterReference& node) override;
  int VisitObserverReference(GTSObserverReference& node) override;
  int VisitEventReference(GTSEventReference& node) override;
  int VisitConstant(GTSConstant& node) override;

private:
  GTSDependencyGraph* m_Graph;
  UTAdjacencyListVertex* m_Assigned;
};
