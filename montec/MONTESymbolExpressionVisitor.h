// MONTESymbolExpressionVisitor: enters every symbol constant of an expression into the data
// memory's symbols (first occurrence only).
#pragma once

#include "gtscore/GTSExpressionVisitor.h"

class GTSExpression;
class MONTEDataMemory;

class MONTESymbolExpressionVisitor : public GTSExpressionVisitor {
public:
  explicit MONTESymbolExpressionVisitor(MONTEDataMemory& memory) : m_Memory(&memory) {}
  ~MONTESymbolExpressionVisitor() override {}

  int VisitSymbolExpression(GTSExpression& expression);

  // 3 without argument list or on a null argument; the last argument's result otherwise.
  int VisitOperator(GTSOperator& node) override;
  int VisitVariableReference(GTSVariableReference&) override { return 0; }
  int VisitParameterReference(GTSParameterReference&) override { return 0; }
  int VisitObserverReference(GTSObserverReference&) override { return 0; }
  int VisitEventReference(GTSEventReference&) override { return 0; }
  // 0 for a symbol, 3 for any other constant.
  int VisitConstant(GTSConstant& node) override;

private:
  MONTEDataMemory* m_Memory;
};
