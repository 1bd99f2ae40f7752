// GTSDependencyGraphEdgeBuilder: parameters' own expressions are not followed.
#include "gtsengine/GTSDependencyGraphEdgeBuilder.h"

#include "gtscore/GTSExpression.h"
#include "gtscore/GTSOperator.h"
#include "gtscore/GTSResultCode.h"
#include "gtscore/GTSVariableReference.h"
#include "gtsengine/GTSDependencyGraph.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"

// Walks an expression tree and records its variable reads as edges leaving one fixed vertex, that
// of the assigned variable. Operators pass the visitor on to their arguments, variable references
// add the edges, and the other leaves end the walk with success. One builder can serve several
// expressions of the same assignment.
GTSDependencyGraphEdgeBuilder::GTSDependencyGraphEdgeBuilder(GTSDependencyGraph& graph,
                                                             UTAdjacencyListVertex& assigned)
    : m_Graph(&graph), m_Assigned(&assigned) {}

GTSDependencyGraphEdgeBuilder::~GTSDependencyGraphEdgeBuilder() {}

int GTSDependencyGraphEdgeBuilder::BuildEdges(GTSExpression& expression) {
  return expression.Accept(static_cast<GTSExpressionVisitor&>(*this));
}

int GTSDependencyGraphEdgeBuilder::VisitOperator(GTSOperator& node) {
  UTList* arguments = node.GetArguments();
  if (!arguments) return 0;
  int code = 0;
  for (UTListCell* cell = arguments->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSExpression* argument = static_cast<GTSExpression*>(cell->GetItem());
    if (!argument) continue;
    code = argument->Accept(static_cast<GTSExpressionVisitor&>(*this));
    // The first failing argument ends the walk; edges already added stay in the graph.
    if (!GTSResultCode::IsSuccess(code)) return code;
  }
  return code;
}

int GTSDependencyGraphEdgeBuilder::VisitVariableReference(GTSVariableReference& node) {
  if (!node.GetVariable()) return 1;
  // A variable that is read but not yet assigned gets its vertex here, and a later assignment to
  // it finds the same one.
  UTAdjacencyListVertex* vertex = m_Graph->GetOrAddVertex(*node.GetVariable());
  if (!vertex) return 2;
  // A variable that reads itself, as in x := x + 1, gets an edge to its own vertex.
  m_Graph->AddDependency(*m_Assigned, *vertex);
  return 0;
}

int GTSDependencyGraphEdgeBuilder::VisitParameterReference(GTSParameterReference&) { return 0; }

int GTSDependencyGraphEdgeBuilder::VisitObserverReference(GTSObserverReference&) { return 0; }

int GTSDependencyGraphEdgeBuilder::VisitEventReference(GTSEventReference&) { return 0; }

int GTSDependencyGraphEdgeBuilder::VisitConstant(GTSConstant&) { return 0; }
