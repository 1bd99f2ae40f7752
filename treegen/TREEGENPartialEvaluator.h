// TREEGENPartialEvaluator: evaluates a glue expression while only the first inputs have values,
// so that the glue's tabulation stops branching once the value no longer depends on the rest.
#pragma once

#include <memory>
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
  // Tells that the input at this position got a new value in the context, the inputs above it
  // being unassigned until told in turn. Folds then carry over what the inputs below a level fixed
  // instead of reading every operand again; without these calls every evaluation reads them all.
  void Assigned(std::size_t position);
  // Appends a text that tells values apart exactly (type, then bits or text); false for a value
  // of no known type.
  static bool Key(UTVariant const& value, std::string& text);

private:
  // The values an expression may take over the free inputs: one known value, a small set, a
  // range of integers, or anything.
  struct Abstract {
    enum Kind { Known, Set, Range, Any } kind = Any;
    std::vector<UTVariant> values;
    long long lo = 0;
    long long hi = 0;
  };

  // Per Or, And or sum: its operands by the inputs they read, and what is known of them level by
  // level (defined with the evaluator).
  struct Fold;

  TREEGENPartialEvaluator(TREEGENPartialEvaluator const&) = delete;
  TREEGENPartialEvaluator& operator=(TREEGENPartialEvaluator const&) = delete;

  void Visit(GTSExpression* expression, Abstract& out, std::string& residual);
  void VisitNode(GTSExpression* expression, Abstract& out, std::string& residual);
  void VisitOperator(GTSOperator& node, Abstract& out, std::string& residual);
  // Or, And or a sum that stands for its operands fixed by the assigned inputs by their fold and
  // for those that read only free inputs by nothing (the same for every assignment of a level);
  // false when the operands' values leave that form (the caller then visits every operand).
  bool VisitFold(GTSOperator& node, int id, std::vector<GTSExpression*> const& operands,
                 Abstract& out, std::string& residual);
  Fold& FoldOf(GTSOperator& node, int id, std::vector<GTSExpression*> const& operands);
  // The fold of the operands fixed below the level into the fold's current part, carried over
  // from a lower level computed for the same assignment; false when an operand failed to
  // evaluate (the evaluator is then unsound).
  bool Carried(Fold& fold, std::vector<GTSExpression*> const& operands, std::size_t level);
  // The values of operator id over its operands' values (never a fold of Or, And or sums).
  void Combine(int id, std::vector<Abstract> const& parts, Abstract& out);
  // The highest input position the expression reads, -1 for none (kept per node).
  long Depth(GTSExpression* expression);
  // The lowest input position the expression reads, -1 for none (kept per node).
  long Lowest(GTSExpression* expression);
  static bool Listed(Abstract const& part, std::vector<UTVariant>& values);
  // Known for one value, a set for a few, anything past the set limit.
  static void Settle(std::vector<UTVariant> const& values, Abstract& out);
  void Known(UTVariant const& value, Abstract& out, std::string& residual);

  std::unordered_map<GTSVariable*, std::size_t> _positions;
  std::vector<std::vector<UTVariant>> _values;
  std::unordered_map<GTSExpression*, long> _depths;
  std::unordered_map<GTSExpression*, long> _lowests;
  std::unordered_map<GTSOperator*, std::vector<GTSExpression*>> _operands;
  std::unordered_map<GTSOperator*, std::unique_ptr<Fold>> _folds;
  // _stamps[l] names the assignment of the inputs below l (0 for none known); levels up to
  // _told have theirs.
  std::vector<unsigned long long> _stamps;
  std::size_t _told;
  unsigned long long _clock;
  // The residual texts met so far, numbered.
  std::unordered_map<std::string, std::size_t> _residuals;
  GTSInterpretationContext* _context;
  std::size_t _level;
  bool _sound;
};
