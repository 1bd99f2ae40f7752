// TREEGENPartialEvaluator: evaluates a glue expression while only the first inputs have values,
// so that the glue's tabulation stops branching once the value no longer depends on the rest.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "utility/UTVariant.h"

class GTSExpression;
class GTSInterpretationContext;
class GTSOperator;
class GTSVariable;

class TREEGENPartialEvaluator {
public:
  // inputs[p] is the input at position p, values[p] the values it may take (a copy is kept).
  TREEGENPartialEvaluator(std::vector<GTSVariable*> const& inputs,
                          std::vector<std::vector<UTVariant>> const& values);
  virtual ~TREEGENPartialEvaluator();

  // Evaluates the expression with the inputs at positions below level set in the context and the
  // others free. True when the value is the same for every value of the free inputs, then held
  // in value. residual receives a text such that two assignments of the same level with equal
  // texts give the expression equal values for every value of the free inputs. False as well when
  // some completion could fail to evaluate (IsSound() then tells the caller to give up).
  bool Evaluate(GTSExpression& expression, GTSInterpretationContext& context, std::size_t level,
                UTVariant& value, std::string& residual);
  // False once an expression met something this evaluator cannot vouch for (an operand that may
  // fail to evaluate): its answers are then not to be used.
  bool IsSound() const { return _sound; }

private:
  // The values an expression may take over the free inputs: one known value, a small set, a
  // range of integers, or anything.
  struct Abstract {
    enum Kind { Known, Set, Range, Any } kind = Any;
    std::vector<UTVariant> values;
    long long lo = 0;
    long long hi = 0;
  };

  TREEGENPartialEvaluator(TREEGENPartialEvaluator const&) = delete;
  TREEGENPartialEvaluator& operator=(TREEGENPartialEvaluator const&) = delete;

  void Visit(GTSExpression* expression, Abstract& out, std::string& residual);
  void VisitNode(GTSExpression* expression, Abstract& out, std::string& residual);
  void VisitOperator(GTSOperator& node, Abstract& out, std::string& residual);
  // The values of operator id over its operands' values (never a fold of Or, And or sums).
  void Combine(int id, std::vector<Abstract> const& parts, Abstract& out);
  // The highest input position the expression reads, -1 for none (kept per node).
  long Depth(GTSExpression* expression);
  static bool Listed(Abstract const& part, std::vector<UTVariant>& values);
  // Known for one value, a set for a few, anything past the set limit.
  static void Settle(std::vector<UTVariant> const& values, Abstract& out);
  void Known(UTVariant const& value, Abstract& out, std::string& residual);

  std::unordered_map<GTSVariable*, std::size_t> _positions;
  std::vector<std::vector<UTVariant>> _values;
  std::unordered_map<GTSExpression*, long> _depths;
  // The residual texts met so far, numbered.
  std::unordered_map<std::string, std::size_t> _residuals;
  GTSInterpretationContext* _context;
  std::size_t _level;
  bool _sound;
};
