// GTSExpressionCloner: copies expressions through their own Copy; references in the copy still
// point to the elements of the source model.
#pragma once

#include "gtscore/GTSExpressionVisitor.h"

class GTSExpression;

class GTSExpressionCloner : public GTSExpressionVisitor {
public:
  GTSExpressionCloner();
  ~GTSExpressionCloner() override;

  // out is set only on success.
  int CloneExpression(GTSExpression& expression, GTSExpression*& copy);

  int VisitOperator(GTSOperator& node) override;
  int VisitVariableReference(GTSVariableReference& node) override;
  int VisitParameterReference(GTSParameterReference& node) override;
  int VisitObserverReference(GTSObserverReference& node) override;
  int VisitEventReference(GTSEventReference& node) override;
  int VisitConstant(GTSConstant& node) override;

private:
  GTSExpression* m_Copy;
};
