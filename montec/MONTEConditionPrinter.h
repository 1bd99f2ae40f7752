// MONTEConditionPrinter: writes the condition of a conditional assignment as C++: the
// expression printer's texts, except that state variables are read through their committed
// value ("JJ7M5WJJ"), "ite" has no enclosing text, "min" and "max" are never cast, event
// references write nothing, and the markers are numbered apart.
#pragma once

#include "montec/MONTEExpressionPrinter.h"

class MONTEConditionPrinter : public MONTEExpressionPrinter {
public:
  explicit MONTEConditionPrinter(MONTEDataMemory const& memory)
      : MONTEExpressionPrinter(memory, true) {}
  ~MONTEConditionPrinter() override {}

  // Appends the text to the writer; the root's result code.
  int PrintCondition(GTSExpression& condition, UTStreamWriter& writer) {
    return PrintExpression(condition, writer);
  }
};
