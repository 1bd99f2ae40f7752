// TREEGENFaultTreeTXTPrinter: the equation text of the Boolean route, one line per equation:
// the gate name, " = ", the formula, " ;\n". Every piece of a formula ends with one blank.
#pragma once

#include "treegen/TREEGENBooleanExpressionVisitor.h"

class TREEGENBooleanEquation;
class UTAVLTree;
class UTTextWriter;

class TREEGENFaultTreeTXTPrinter : public TREEGENBooleanExpressionVisitor {
public:
  TREEGENFaultTreeTXTPrinter() : _writer(nullptr) {}
  ~TREEGENFaultTreeTXTPrinter() override {}

  // Every equation of the tree in its order; the result of the last one (0 for none).
  int PrintFaultTree(UTAVLTree& equations, UTTextWriter& writer);
  // 1 without writer; 0 and nothing written without gate variable.
  int PrintBooleanEquation(TREEGENBooleanEquation& equation);

  int VisitBooleanOperator(TREEGENBooleanOperator& node) override;
  int VisitBooleanVariableReference(TREEGENBooleanVariableReference& node) override;
  int VisitBooleanLiteral(TREEGENBooleanLiteral& node) override;
  int VisitBooleanConstant(TREEGENBooleanConstant& node) override;

private:
  UTTextWriter* _writer;
};
