// GTSTxtExpressionPrinter: writes expressions in GTS text syntax. The first infix operator a
// printer writes stands bare; every operator clears that right before its arguments, so every
// nested infix operator is parenthesised.
#pragma once

#include "gtscore/GTSExpressionVisitor.h"
#include "utility/UTIndenter.h"

class GTSExpression;
class UTAVLTree;
class UTTextWriter;

class GTSTxtExpressionPrinter : public GTSExpressionVisitor {
public:
  explicit GTSTxtExpressionPrinter(int depth);
  ~GTSTxtExpressionPrinter() override;

  // Store the writer (and the tree, which stays set for later calls), then dispatch. With a
  // tree, every parameter reference met is also inserted into it.
  int PrintExpression(GTSExpression& expression, UTTextWriter& writer);
  int PrintExpression(GTSExpression& expression, UTTextWriter& writer, UTAVLTree& parameters);

  // Each returns 1 when no writer is set. An operator without argument list writes nothing and
  // fails; an operator gives the result of its last printed argument.
  int VisitOperator(GTSOperator& node) override;
  int VisitVariableReference(GTSVariableReference& node) override;
  int VisitParameterReference(GTSParameterReference& node) override;
  int VisitObserverReference(GTSObserverReference& node) override;
  int VisitEventReference(GTSEventReference& node) override;
  int VisitConstant(GTSConstant& node) override;

  static void Free(void* printer);

private:
  int PrintArgument(void* argument);

  UTTextWriter* m_Writer;
  UTIndenter m_Indenter;
  bool m_IsBare;
  UTAVLTree* m_Parameters;
};
