// TREEGENBooleanExpressionVisitor: one visit per kind of Boolean formula of the equation route.
#pragma once

class TREEGENBooleanConstant;
class TREEGENBooleanLiteral;
class TREEGENBooleanOperator;
class TREEGENBooleanVariableReference;

class TREEGENBooleanExpressionVisitor {
public:
  virtual ~TREEGENBooleanExpressionVisitor() {}
  virtual int VisitBooleanOperator(TREEGENBooleanOperator& node) = 0;
  virtual int VisitBooleanVariableReference(TREEGENBooleanVariableReference& node) = 0;
  virtual int VisitBooleanLiteral(TREEGENBooleanLiteral& node) = 0;
  virtual int VisitBooleanConstant(TREEGENBooleanConstant& node) = 0;
};
