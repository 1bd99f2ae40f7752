// VORTScriptCalculator: gives values to script expressions (arguments, option values,
// assignments, conditions) with the typed operations of managed values.
#pragma once

class QUILManagedValue;
class VORTInterpreter;
class VORTScriptExpression;

// Reports nothing: an operand of an unsuitable type makes a result nil (or another value of
// the kind's table) and the command that reads the value reports. Counted as
// "VORTScriptCalculator".
class VORTScriptCalculator {
public:
  // Most items that range, count and append build; beyond it the result is nil.
  static constexpr int kMaximumNumberOfItems = 10000000;

  explicit VORTScriptCalculator(VORTInterpreter* interpreter);
  ~VORTScriptCalculator();
  VORTScriptCalculator(const VORTScriptCalculator&) = delete;
  VORTScriptCalculator& operator=(const VORTScriptCalculator&) = delete;

  // The node's value after evaluating it; it belongs to the node and stays valid until the node
  // is evaluated again or deleted.
  QUILManagedValue* Evaluate(VORTScriptExpression* node);
  // Evaluates every operand in order and folds it into the node's value with the operation.
  void Accumulate(VORTScriptExpression* node, void (QUILManagedValue::*operation)(QUILManagedValue*));
  // A list of reals from start to end by step; nil for operands that are not numbers, a step
  // that is not above 0, bounds that are not finite, or more than kMaximumNumberOfItems items.
  void EvaluateRange(VORTScriptExpression* node);

private:
  void _EvaluateCount(VORTScriptExpression* node);
  void _EvaluateAppend(VORTScriptExpression* node);

  VORTInterpreter* _interpreter;
};
