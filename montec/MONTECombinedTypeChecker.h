// MONTECombinedTypeChecker: tells whether the operands of a "min" or "max" mix integers and
// reals anywhere inside its arguments, in which case every argument is cast to double (the two
// arguments of std::min and std::max must have one type).
#pragma once

#include "gtscore/GTSExpressionVisitor.h"

class MONTEDataMemory;
class UTList;

class MONTECombinedTypeChecker : public GTSExpressionVisitor {
public:
  explicit MONTECombinedTypeChecker(MONTEDataMemory const& memory)
      : m_Memory(memory), m_Integer(false), m_Real(false) {}
  ~MONTECombinedTypeChecker() override {}

  // Only ever sets `mixed` to true; the caller starts it false. The last argument's result.
  int CheckIntAndReal(UTList& arguments, bool& mixed);

  int VisitOperator(GTSOperator& node) override;
  int VisitVariableReference(GTSVariableReference& node) override;
  int VisitParameterReference(GTSParameterReference& node) override;
  // An observer counts as the variable of the same name, when there is one.
  int VisitObserverReference(GTSObserverReference& node) override;
  int VisitEventReference(GTSEventReference&) override { return 0; }
  int VisitConstant(GTSConstant& node) override;

private:
  int VisitList(UTList& arguments);
  void CountType(int dataMemoryType);

  MONTEDataMemory const& m_Memory;
  bool m_Integer;
  bool m_Real;
};
