// GTSExpressionVariableFinder: collects the variables an expression reads, flow variables and
// state variables apart, or flow variables only.
#pragma once

#include "gtscore/GTSExpressionVisitor.h"

class GTSExpression;
class UTAVLTree;

class GTSExpressionVariableFinder : public GTSExpressionVisitor {
public:
  GTSExpressionVariableFinder();
  ~GTSExpressionVariableFinder() override;

  // Every variable read, each once (the tree does not own them).
  int Find(GTSExpression& expression, UTAVLTree& variables);
  // The flow variables read.
  int FindResetVariables(GTSExpression& expression, UTAVLTree& variables);

  int VisitOperator(GTSOperator& node) override;
  int VisitVariableReference(GTSVariableReference& node) override;
  int VisitParameterReference(GTSParameterReference& node) override;
  int VisitObserverReference(GTSObserverReference& node) override;
  int VisitEventReference(GTSEventReference& node) override;
  int VisitConstant(GTSConstant& node) override;

  static void Free(void* finder);

private:
  UTAVLTree* m_FlowVariables;
  UTAVLTree* m_StateVariables;
  bool m_FlowOnly;
};
