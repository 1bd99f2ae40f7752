// MONTEAffectedGuardsVisitor: lists the variables an expression reads, in visit order, with
// repetitions; parameters, observers, events and constants are not followed.
#pragma once

#include "gtscore/GTSExpressionVisitor.h"
#include "utility/UTList.h"

class GTSExpression;

class MONTEAffectedGuardsVisitor : public GTSExpressionVisitor {
public:
  MONTEAffectedGuardsVisitor() {}
  ~MONTEAffectedGuardsVisitor() override {}

  // Appends to the list; a result code.
  int ExploreExpression(GTSExpression& expression);
  // GTSVariable items, owned by the model.
  UTList& GetList() { return m_Variables; }

  int VisitOperator(GTSOperator& node) override;
  int VisitVariableReference(GTSVariableReference& node) override;
  int VisitParameterReference(GTSParameterReference&) override { return 0; }
  int VisitObserverReference(GTSObserverReference&) override { return 0; }
  int VisitEventReference(GTSEventReference&) override { return 0; }
  int VisitConstant(GTSConstant&) override { return 0; }

  // The argument rule of the analyses: 1 without argument list or on a null argument; the
  // first result other than 0, 3 or 5 stops the walk; otherwise the last argument's result
  // (0 for an empty list).
  static int VisitArguments(GTSOperator& node, GTSExpressionVisitor& visitor);

private:
  UTList m_Variables;
};
