// MONTEConditionHasher: the canonical text of the condition of a conditional assignment, in the
// exact form of the expression hasher with variables written as global names of their kind.
#pragma once

#include "montec/MONTEExpressionHasher.h"

class MONTEConditionHasher : public MONTEExpressionHasher {
public:
  MONTEConditionHasher(MONTEDataMemory const& memory, EXPRESSION_PRINTER_TYPE type)
      : MONTEExpressionHasher(&memory, type) {}
  ~MONTEConditionHasher() override {}

  // A new string, which the caller frees.
  UTString* HashExpression(GTSExpression& condition) {
    return new UTString(*MONTEExpressionHasher::HashExpression(condition));
  }
};
