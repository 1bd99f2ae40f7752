// GTSExpressionVisitor: one visit operation per expression node kind; an operator does not
// visit its arguments itself, the visitor decides.
#pragma once

class GTSConstant;
class GTSEventReference;
class GTSObserverReference;
class GTSOperator;
class GTSParameterReference;
class GTSVariableReference;

class GTSExpressionVisitor {
public:
  virtual ~GTSExpressionVisitor();
  virtual int VisitOperator(GTSOperator& node) = 0;
  virtual int VisitVariableReference(GTSVariableReference& node) = 0;
  virtual int VisitParameterReference(GTSParameterReference& node) = 0;
  virtual int VisitObserverReference(GTSObserverReference& node) = 0;
  virtual int VisitEventReference(GTSEventReference& node) = 0;
  virtual int VisitConstant(GTSConstant& node) = 0;
};
