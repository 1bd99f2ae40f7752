// TREEGENPartialEvaluator: partial evaluation of glue expressions over the first inputs.
// Invariant: an abstract value holds every value the expression can take over the free inputs,
// and a residual text determines the expression's value for each completion among the
// assignments of the same level (a fold leaves out its operands that read only free inputs:
// at one level they are the same ones). A sub-expression that reads no free input is evaluated
// by the engine's own evaluator, so the operator rules below only ever combine what that
// evaluator computed; they over-approximate where unsure.
#include "treegen/TREEGENPartialEvaluator.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "gtscore/GTSConstant.h"
#include "gtscore/GTSExpression.h"
#include "gtscore/GTSOperator.h"
#include "gtscore/GTSParameterReference.h"
#include "gtscore/GTSResultCode.h"
#include "gtscore/GTSVariable.h"
#include "gtscore/GTSVariableReference.h"
#include "gtsengine/GTSExpressionEvaluator.h"
#include "gtsengine/GTSInterpretationContext.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTString.h"

namespace {

// Sets of possible values grow no larger: past it, integers become a range, others anything.
constexpr std::size_t kSetLimit = 16;
// Integer ranges stay within the engine's 32-bit integers, where sums are exact.
constexpr long long kRangeLimit = 1LL << 30;

bool Same(UTVariant const& a, UTVariant const& b) {
  if (a.GetType() != b.GetType()) return false;
  if (a.IsNil()) return true;
  if (!a.Equals(b)) return false;
  return !a.IsSymbol() || a.ToInteger() == b.ToInteger();
}

// A text that tells values apart exactly (type, then the value's bits or text).
bool AppendKey(UTVariant const& value, std::string& text) {
  char buffer[64];
  switch (value.GetType()) {
    case 0: text += 'n'; return true;
    case 1: text += value.ToBoolean() ? 't' : 'f'; return true;
    case 2: text += 'i' + std::to_string(value.ToInteger()); return true;
    case 3: std::snprintf(buffer, sizeof buffer, "d%a", value.ToReal()); break;
    case 4:
    case 5: {
      UTString name = value.ToString();
      text += value.IsString() ? 's' : 'y';
      text += std::to_string(name.GetLength()) + ":";
      text.append(name.ToCString(), name.GetLength());
      if (value.IsSymbol()) text += "#" + std::to_string(value.ToInteger());
      return true;
    }
    default: return false;
  }
  text += buffer;
  return true;
}

// The operator applied as the engine's evaluator applies it: a fold step for the n-ary ones
// (acc, operand), first and last argument for the binary ones, the first for the unary ones.
void Apply(int id, UTVariant const& a, UTVariant const& b, UTVariant& out) {
  switch (id) {
    case GTSOperator::Or: out.SetOr(a, b); break;
    case GTSOperator::And: out.SetAnd(a, b); break;
    case GTSOperator::Add: out.SetAdd(a, b); break;
    case GTSOperator::Mul: out.SetMul(a, b); break;
    case GTSOperator::Lt: out.SetLt(a, b); break;
    case GTSOperator::Leq: out.SetLeq(a, b); break;
    case GTSOperator::Gt: out.SetGt(a, b); break;
    case GTSOperator::Geq: out.SetGeq(a, b); break;
    case GTSOperator::Eq: out.SetEq(a, b); break;
    case GTSOperator::Df: out.SetNeq(a, b); break;
    case GTSOperator::Sub: out.SetSub(a, b); break;
    case GTSOperator::Div: out.SetDiv(a, b); break;
    case GTSOperator::IntDiv: out.SetIntDiv(a, b); break;
    case GTSOperator::Mod: out.SetMod(a, b); break;
    case GTSOperator::Pow: out.SetPow(a, b); break;
    case GTSOperator::Not: out.SetNot(a); break;
    case GTSOperator::Plus: out.Set(a); break;
    case GTSOperator::Minus: out.SetNeg(a); break;
    case GTSOperator::Abs: out.SetAbs(a); break;
    case GTSOperator::Ceil: out.SetCeil(a); break;
    case GTSOperator::Exp: out.SetExp(a); break;
    case GTSOperator::Floor: out.SetFloor(a); break;
    case GTSOperator::Log: out.SetLog(a); break;
    case GTSOperator::Log10: out.SetLog10(a); break;
    case GTSOperator::Sqrt: out.SetSqrt(a); break;
    case GTSOperator::Real: out.Set(a.ToReal()); break;
    default: out.Set(a.ToInteger()); break;
  }
}

bool IsFold(int id) {
  return id == GTSOperator::Or || id == GTSOperator::And || id == GTSOperator::Add ||
         id == GTSOperator::Mul;
}

bool IsBinary(int id) {
  return (id >= GTSOperator::Lt && id <= GTSOperator::Df) || id == GTSOperator::Sub ||
         id == GTSOperator::Div || id == GTSOperator::IntDiv || id == GTSOperator::Mod ||
         id == GTSOperator::Pow;
}

bool IsOrdering(int id) {
  return id == GTSOperator::Lt || id == GTSOperator::Leq || id == GTSOperator::Gt ||
         id == GTSOperator::Geq;
}

// Adds the value unless an identical one is there.
void Insert(std::vector<UTVariant>& values, UTVariant const& value) {
  for (UTVariant const& held : values) {
    if (Same(held, value)) return;
  }
  values.push_back(value);
}

// Folds one more operand into the values reached so far: every a op b, each value once.
void FoldInto(int id, std::vector<UTVariant>& acc, std::vector<UTVariant> const& values) {
  std::vector<UTVariant> next;
  for (UTVariant const& a : acc) {
    for (UTVariant const& b : values) {
      UTVariant c;
      Apply(id, a, b, c);
      Insert(next, c);
    }
  }
  acc.swap(next);
}

// What a group of operands of an Or or an And may give (bit 0: false, bit 1: true), or of a sum
// its bounds and the sum of its operands' magnitudes (below the range limit, every partial sum
// in any order is exact, so the sum may be taken in any order). Not usable: a value outside
// that form (nil, a real, a text), for which the fold is visited operand by operand.
struct Part {
  bool usable = true;
  unsigned bits = 0;
  long long lo = 0;
  long long hi = 0;
  long long magnitude = 0;
};

Part Neutral(int id) {
  Part part;
  part.bits = id == GTSOperator::Or ? 1u : 2u;
  return part;
}

Part Join(int id, Part const& a, Part const& b) {
  Part part;
  part.usable = a.usable && b.usable;
  // The value that decides the operator alone (true for Or, false for And), and the other.
  unsigned absorbing = id == GTSOperator::Or ? 2u : 1u;
  unsigned neutral = 3u ^ absorbing;
  if ((a.bits & absorbing && b.bits) || (b.bits & absorbing && a.bits)) part.bits |= absorbing;
  if (a.bits & neutral && b.bits & neutral) part.bits |= neutral;
  part.lo = a.lo + b.lo;
  part.hi = a.hi + b.hi;
  part.magnitude = a.magnitude + b.magnitude;
  if (part.magnitude > kRangeLimit) part.usable = false;
  return part;
}

Part OfValue(int id, UTVariant const& value) {
  Part part;
  if (id == GTSOperator::Add) {
    part.usable = value.IsInt();
    if (part.usable) {
      part.lo = part.hi = value.ToInteger();
      part.magnitude = std::llabs(part.lo);
    }
  } else {
    part.usable = value.IsBool();
    if (part.usable) part.bits = value.ToBoolean() ? 2u : 1u;
  }
  return part;
}

// What an operand's abstract value may give to the fold (Abstract is the evaluator's own type).
template <typename Abstract>
Part OfAbstract(int id, Abstract const& abstract) {
  Part part;
  if (id == GTSOperator::Add && abstract.kind == Abstract::Range) {
    part.lo = abstract.lo;
    part.hi = abstract.hi;
    part.magnitude = std::max(std::llabs(part.lo), std::llabs(part.hi));
    part.usable = part.magnitude <= kRangeLimit;
    return part;
  }
  if (abstract.kind != Abstract::Known && abstract.kind != Abstract::Set) {
    part.usable = false;
    return part;
  }
  for (std::size_t v = 0; v < abstract.values.size() && part.usable; ++v) {
    Part one = OfValue(id, abstract.values[v]);
    if (v == 0) {
      part = one;
    } else {
      // Either value: the union of the sets, the hull of the bounds.
      part.usable = one.usable;
      part.bits |= one.bits;
      part.lo = std::min(part.lo, one.lo);
      part.hi = std::max(part.hi, one.hi);
      part.magnitude = std::max(part.magnitude, one.magnitude);
    }
  }
  part.usable = part.usable && !abstract.values.empty() && part.magnitude <= kRangeLimit;
  return part;
}

}  // namespace

// An Or, And or sum over its operands: each operand is fixed once the inputs up to the highest it
// reads are assigned, free while none it reads is; between the two ("spread") it is visited.
struct TREEGENPartialEvaluator::Fold {
  struct Carry {
    unsigned long long stamp = 0;
    Part part;
  };
  int id = 0;
  std::size_t number = 0;
  bool usable = true;
  std::vector<long> lowest;
  std::vector<long> highest;
  // The levels at which operands become fixed (ascending, 0 first), the operands each fixes and
  // the fold of all operands fixed up to it, stamped with the assignment it was computed for.
  std::vector<std::size_t> fixLevels;
  std::vector<std::vector<std::size_t>> fixed;
  std::vector<Carry> carried;
  std::vector<std::size_t> spread;
  // By ascending lowest input read, that position and the fold of the operands reading only
  // inputs at or above it, each over every value of its inputs; built on first use.
  bool freeBuilt = false;
  std::vector<std::pair<long, Part>> free;
  // The fold of the operands fixed at the level of the last evaluation.
  Part current;
};


// The values an abstract value stands for, when they are few enough to list.
bool TREEGENPartialEvaluator::Listed(Abstract const& part, std::vector<UTVariant>& values) {
  if (part.kind == Abstract::Known || part.kind == Abstract::Set) {
    values = part.values;
    return true;
  }
  if (part.kind == Abstract::Range && part.hi - part.lo < static_cast<long long>(kSetLimit)) {
    values.clear();
    for (long long v = part.lo; v <= part.hi; ++v) values.emplace_back(static_cast<int>(v));
    return true;
  }
  return false;
}

void TREEGENPartialEvaluator::Settle(std::vector<UTVariant> const& values, Abstract& out) {
  out.kind = values.size() == 1 ? Abstract::Known : Abstract::Set;
  out.values = values;
  if (values.size() > kSetLimit) out.kind = Abstract::Any;
}

TREEGENPartialEvaluator::TREEGENPartialEvaluator(
    std::vector<GTSVariable*> const& inputs, std::vector<std::vector<UTVariant>> const& values)
    : _values(values), _stamps(values.size() + 1, 0), _told(0), _clock(1), _context(nullptr),
      _level(0), _sound(true) {
  for (std::size_t p = 0; p < inputs.size(); ++p) _positions[inputs[p]] = p;
  // No input assigned: one assignment, always the same.
  _stamps[0] = _clock;
}

bool TREEGENPartialEvaluator::Key(UTVariant const& value, std::string& text) {
  return AppendKey(value, text);
}

void TREEGENPartialEvaluator::Assigned(std::size_t position) {
  if (position + 1 >= _stamps.size()) return;
  // An input above untold ones starts no known assignment: the levels up to _told keep theirs.
  if (position > _told) return;
  _stamps[position + 1] = ++_clock;
  _told = position + 1;
}

TREEGENPartialEvaluator::~TREEGENPartialEvaluator() = default;

bool TREEGENPartialEvaluator::Evaluate(GTSExpression& expression,
                                       GTSInterpretationContext& context, std::size_t level,
                                       UTVariant& value, std::string& residual) {
  _context = &context;
  _level = level;
  residual.clear();
  Abstract result;
  Visit(&expression, result, residual);
  if (!_sound || result.kind != Abstract::Known) return false;
  value = result.values[0];
  return true;
}

long TREEGENPartialEvaluator::Depth(GTSExpression* expression) {
  auto found = _depths.find(expression);
  if (found != _depths.end()) return found->second;
  long depth = -1;
  if (auto* reference = dynamic_cast<GTSVariableReference*>(expression)) {
    auto position = _positions.find(reference->GetVariable());
    if (position != _positions.end()) depth = static_cast<long>(position->second);
  } else if (auto* node = dynamic_cast<GTSOperator*>(expression)) {
    if (UTList* arguments = node->GetArguments()) {
      for (UTListCell* cell = arguments->GetNthCell(1); cell; cell = cell->GetNextCell()) {
        auto* argument = static_cast<GTSExpression*>(cell->GetItem());
        if (argument) depth = std::max(depth, Depth(argument));
      }
    }
  }
  _depths[expression] = depth;
  return depth;
}

long TREEGENPartialEvaluator::Lowest(GTSExpression* expression) {
  auto found = _lowests.find(expression);
  if (found != _lowests.end()) return found->second;
  long lowest = -1;
  if (auto* reference = dynamic_cast<GTSVariableReference*>(expression)) {
    auto position = _positions.find(reference->GetVariable());
    if (position != _positions.end()) lowest = static_cast<long>(position->second);
  } else if (auto* node = dynamic_cast<GTSOperator*>(expression)) {
    if (UTList* arguments = node->GetArguments()) {
      for (UTListCell* cell = arguments->GetNthCell(1); cell; cell = cell->GetNextCell()) {
        auto* argument = static_cast<GTSExpression*>(cell->GetItem());
        long low = argument ? Lowest(argument) : -1;
        if (low >= 0 && (lowest < 0 || low < lowest)) lowest = low;
      }
    }
  }
  _lowests[expression] = lowest;
  return lowest;
}

TREEGENPartialEvaluator::Fold& TREEGENPartialEvaluator::FoldOf(
    GTSOperator& node, int id, std::vector<GTSExpression*> const& operands) {
  std::unique_ptr<Fold>& held = _folds[&node];
  if (held) return *held;
  held = std::make_unique<Fold>();
  Fold& fold = *held;
  std::vector<std::pair<std::size_t, std::size_t>> byLevel;
  for (std::size_t i = 0; i < operands.size(); ++i) {
    if (!operands[i]) {
      fold.usable = false;
      return fold;
    }
    long low = Lowest(operands[i]);
    long high = Depth(operands[i]);
    fold.lowest.push_back(low);
    fold.highest.push_back(high);
    byLevel.emplace_back(static_cast<std::size_t>(high + 1), i);
    if (low < high) fold.spread.push_back(i);
  }
  std::stable_sort(byLevel.begin(), byLevel.end(),
                   [](auto const& a, auto const& b) { return a.first < b.first; });
  fold.fixLevels.push_back(0);
  fold.fixed.emplace_back();
  for (auto const& [level, i] : byLevel) {
    if (level != fold.fixLevels.back()) {
      fold.fixLevels.push_back(level);
      fold.fixed.emplace_back();
    }
    fold.fixed.back().push_back(i);
  }
  fold.carried.resize(fold.fixLevels.size());
  fold.id = id;
  fold.number = _folds.size();
  return fold;
}

bool TREEGENPartialEvaluator::Carried(Fold& fold, std::vector<GTSExpression*> const& operands,
                                      std::size_t level) {
  int id = fold.id;
  Part& part = fold.current;
  // The fold of the operands fixed at entry j of the fix levels into part; false on a failed
  // evaluation (the evaluator is then unsound).
  auto fix = [&](std::size_t j, Part& into) {
    for (std::size_t i : fold.fixed[j]) {
      if (!into.usable) return true;
      GTSExpressionEvaluator evaluator;
      UTVariant value;
      if (!GTSResultCode::IsSuccess(evaluator.EvaluateExpression(*operands[i], *_context, value))) {
        _sound = false;
        return false;
      }
      into = Join(id, into, OfValue(id, value));
    }
    return true;
  };
  // The last fix level at or below the level.
  std::size_t top = static_cast<std::size_t>(
      std::upper_bound(fold.fixLevels.begin(), fold.fixLevels.end(), level) -
      fold.fixLevels.begin()) - 1;
  if (level > _told) {
    // The assignment was not told: from the start, kept nowhere.
    part = Neutral(id);
    for (std::size_t j = 0; j <= top; ++j) {
      if (!fix(j, part)) return false;
    }
    return true;
  }
  // Entry j depends on the inputs below its fix level only, so its stamp is that level's.
  std::size_t j = top + 1;
  while (j-- > 0) {
    if (fold.carried[j].stamp == _stamps[fold.fixLevels[j]]) break;
  }
  if (j > top) {
    j = 0;
    fold.carried[0].part = Neutral(id);
    if (!fix(0, fold.carried[0].part)) return false;
    fold.carried[0].stamp = _stamps[0];
  }
  for (++j; j <= top; ++j) {
    fold.carried[j].part = fold.carried[j - 1].part;
    if (!fix(j, fold.carried[j].part)) return false;
    fold.carried[j].stamp = _stamps[fold.fixLevels[j]];
  }
  part = fold.carried[top].part;
  return true;
}

bool TREEGENPartialEvaluator::VisitFold(GTSOperator& node, int id,
                                        std::vector<GTSExpression*> const& operands,
                                        Abstract& out, std::string& residual) {
  Fold& fold = FoldOf(node, id, operands);
  if (!fold.usable) return false;
  if (!fold.freeBuilt) {
    fold.freeBuilt = true;
    // Each operand over every value of its inputs: visited as at level 0, an expression that may
    // fail there only makes its part unusable, as the levels where it is free see it whole.
    std::vector<std::pair<long, Part>> parts;
    std::size_t level = _level;
    bool sound = _sound;
    _level = 0;
    for (std::size_t i = 0; i < operands.size(); ++i) {
      if (fold.lowest[i] < 0) continue;
      Abstract abstract;
      std::string text;
      _sound = true;
      Visit(operands[i], abstract, text);
      Part part;
      part.usable = false;
      if (_sound) part = OfAbstract(id, abstract);
      parts.emplace_back(fold.lowest[i], part);
    }
    _level = level;
    _sound = sound;
    std::stable_sort(parts.begin(), parts.end(),
                     [](auto const& a, auto const& b) { return a.first > b.first; });
    Part all = Neutral(id);
    for (auto const& [lowest, part] : parts) {
      all = Join(id, all, part);
      if (!fold.free.empty() && fold.free.back().first == lowest) {
        fold.free.back().second = all;
      } else {
        fold.free.emplace_back(lowest, all);
      }
    }
    std::reverse(fold.free.begin(), fold.free.end());
  }
  if (!Carried(fold, operands, _level)) {
    out.kind = Abstract::Any;
    return true;
  }
  Part fixed = fold.current;
  // The operands reading only free inputs: those from the first lowest position at the level.
  auto first = std::lower_bound(fold.free.begin(), fold.free.end(), static_cast<long>(_level),
                                [](auto const& entry, long level) { return entry.first < level; });
  Part rest = first == fold.free.end() ? Neutral(id) : first->second;
  if (!fixed.usable || !rest.usable) return false;
  std::string unknown;
  long level = static_cast<long>(_level);
  for (std::size_t i : fold.spread) {
    if (fold.lowest[i] >= level || fold.highest[i] < level) continue;
    Abstract abstract;
    std::string text;
    Visit(operands[i], abstract, text);
    if (!_sound) {
      out.kind = Abstract::Any;
      return true;
    }
    Part part = OfAbstract(id, abstract);
    if (!part.usable) return false;
    if (abstract.kind == Abstract::Known) {
      fixed = Join(id, fixed, part);
    } else {
      rest = Join(id, rest, part);
      unknown += std::to_string(i) + ':' + text;
      unknown += ',';
    }
  }
  Part all = Join(id, fixed, rest);
  if (!all.usable) return false;
  if (id == GTSOperator::Add) {
    if (all.lo == all.hi) {
      Known(UTVariant(static_cast<int>(all.lo)), out, residual);
      return true;
    }
    out.kind = Abstract::Range;
    out.lo = all.lo;
    out.hi = all.hi;
    out.values.clear();
  } else {
    if (all.bits != 3) {
      Known(UTVariant(all.bits == 2), out, residual);
      return true;
    }
    out.kind = Abstract::Set;
    out.values = {UTVariant(false), UTVariant(true)};
  }
  // The operands free at this level are left out: every assignment of the level has the same.
  // The fold's own number: the operands it leaves out are its own.
  residual += "F" + std::to_string(fold.number) + "(";
  if (id == GTSOperator::Add) {
    residual += std::to_string(fixed.lo);
  } else {
    residual += fixed.bits == 2 ? 't' : 'f';
  }
  residual += ';' + unknown + ')';
  return true;
}

void TREEGENPartialEvaluator::Known(UTVariant const& value, Abstract& out,
                                    std::string& residual) {
  out.kind = Abstract::Known;
  out.values.assign(1, value);
  residual += 'k';
  if (!AppendKey(value, residual)) _sound = false;
}

void TREEGENPartialEvaluator::Visit(GTSExpression* expression, Abstract& out,
                                    std::string& residual) {
  // Each node's residual is interned and stands in its parent's as its number, so that texts
  // stay as short as the node's own operands and equal texts stay equal.
  std::size_t start = residual.size();
  VisitNode(expression, out, residual);
  // A known value's text is short already.
  if (out.kind == Abstract::Known && residual[start] == 'k') return;
  auto interned = _residuals.emplace(residual.substr(start), _residuals.size());
  residual.resize(start);
  residual += '#';
  residual += std::to_string(interned.first->second);
}

void TREEGENPartialEvaluator::VisitNode(GTSExpression* expression, Abstract& out,
                                        std::string& residual) {
  if (!expression || !_sound) {
    _sound = false;
    return;
  }
  long depth = Depth(expression);
  if (depth < static_cast<long>(_level)) {
    // Reads only assigned inputs (or none): the engine's value, the same for every completion.
    GTSExpressionEvaluator evaluator;
    UTVariant value;
    int code = evaluator.EvaluateExpression(*expression, *_context, value);
    if (!GTSResultCode::IsSuccess(code)) {
      _sound = false;
      return;
    }
    Known(value, out, residual);
    return;
  }
  if (auto* reference = dynamic_cast<GTSVariableReference*>(expression)) {
    // The position tells free inputs apart: two operands reading different ones differ.
    std::size_t position = _positions[reference->GetVariable()];
    Settle(_values[position], out);
    residual += 'v' + std::to_string(position);
    return;
  }
  if (auto* node = dynamic_cast<GTSOperator*>(expression)) {
    VisitOperator(*node, out, residual);
    return;
  }
  _sound = false;
}

void TREEGENPartialEvaluator::VisitOperator(GTSOperator& node, Abstract& out,
                                            std::string& residual) {
  UTVariant const& identifier = node.GetIdentifier();
  UTList* arguments = node.GetArguments();
  // Only an operator with arguments reads a free input.
  if (!identifier.IsInt() || !arguments || !arguments->GetNthCell(1)) {
    _sound = false;
    return;
  }
  int id = identifier.ToInteger();
  // Kept per node: a wide fold is visited at every level.
  std::vector<GTSExpression*>& operands = _operands[&node];
  if (operands.empty()) {
    for (UTListCell* cell = arguments->GetNthCell(1); cell; cell = cell->GetNextCell()) {
      operands.push_back(static_cast<GTSExpression*>(cell->GetItem()));
    }
  }

  if (id == GTSOperator::Ite) {
    // Only the branch the condition picks is evaluated; a nil condition gives nil.
    Abstract condition;
    std::string conditionText;
    Visit(operands.front(), condition, conditionText);
    if (!_sound) return;
    GTSExpression* thenBranch = operands.size() > 1 ? operands[1] : operands.back();
    GTSExpression* elseBranch = operands.back();
    if (condition.kind == Abstract::Known) {
      if (condition.values[0].IsNil()) {
        Known(UTVariant(), out, residual);
      } else {
        Visit(condition.values[0].ToBoolean() ? thenBranch : elseBranch, out, residual);
      }
      return;
    }
    bool mayNil = condition.kind != Abstract::Set;
    bool mayTrue = condition.kind != Abstract::Set;
    bool mayFalse = condition.kind != Abstract::Set;
    if (condition.kind == Abstract::Set) {
      for (UTVariant const& value : condition.values) {
        if (value.IsNil()) mayNil = true;
        else if (value.ToBoolean()) mayTrue = true;
        else mayFalse = true;
      }
    }
    residual += "i(" + conditionText;
    Abstract branches;
    branches.kind = Abstract::Set;
    auto join = [&](Abstract const& part) {
      if (branches.kind == Abstract::Any || part.kind == Abstract::Any) {
        branches.kind = Abstract::Any;
      } else if (part.kind == Abstract::Range || branches.kind == Abstract::Range) {
        // Ranges join ranges and integer sets only.
        long long lo = kRangeLimit, hi = -kRangeLimit;
        bool integers = true;
        for (Abstract const* side : {static_cast<Abstract const*>(&branches), &part}) {
          if (side->kind == Abstract::Range) {
            lo = std::min(lo, side->lo);
            hi = std::max(hi, side->hi);
            continue;
          }
          for (UTVariant const& value : side->values) {
            if (!value.IsInt()) integers = false;
            else {
              lo = std::min<long long>(lo, value.ToInteger());
              hi = std::max<long long>(hi, value.ToInteger());
            }
          }
        }
        branches.kind = integers ? Abstract::Range : Abstract::Any;
        branches.lo = lo;
        branches.hi = hi;
        branches.values.clear();
      } else {
        for (UTVariant const& value : part.values) {
          bool present = false;
          for (UTVariant const& held : branches.values) present = present || Same(held, value);
          if (!present) branches.values.push_back(value);
        }
      }
    };
    for (auto [taken, branch] : {std::make_pair(mayTrue, thenBranch),
                                 std::make_pair(mayFalse, elseBranch)}) {
      Abstract part;
      std::string text;
      Visit(branch, part, text);
      if (!_sound) return;
      residual += "," + text;
      if (taken) join(part);
    }
    if (mayNil) {
      Abstract nil;
      nil.kind = Abstract::Set;
      nil.values.assign(1, UTVariant());
      join(nil);
    }
    residual += ')';
    out = branches;
    if (out.kind == Abstract::Set && out.values.size() > kSetLimit) out.kind = Abstract::Any;
    if (out.kind == Abstract::Set && out.values.size() == 1) out.kind = Abstract::Known;
    return;
  }

  if ((id == GTSOperator::Or || id == GTSOperator::And || id == GTSOperator::Add) &&
      VisitFold(node, id, operands, out, residual)) {
    return;
  }

  std::vector<Abstract> parts(operands.size());
  std::vector<std::string> texts(operands.size());
  for (std::size_t i = 0; i < operands.size(); ++i) {
    Visit(operands[i], parts[i], texts[i]);
    if (!_sound) return;
  }
  
  if (IsFold(id)) {
    // The fold is left to right from the operator's neutral value. Or and And are
    // three-valued logic and integer sums do not wrap here, so both are associative and
    // commutative: the known operands fold into one value of the residual, whatever their
    // place, and assignments with the same fold of them share it.
    UTVariant neutral;
    if (id == GTSOperator::Or) neutral.Set(false);
    if (id == GTSOperator::And) neutral.Set(true);
    if (id == GTSOperator::Add) neutral.Set(0);
    if (id == GTSOperator::Mul) neutral.Set(1);
    bool integers = id == GTSOperator::Add;
    long long lo = 0, hi = 0;
    for (Abstract const& part : parts) {
      if (part.kind == Abstract::Range) {
        lo += part.lo;
        hi += part.hi;
      } else if (part.kind == Abstract::Any) {
        integers = false;
      } else {
        long long least = kRangeLimit, most = -kRangeLimit;
        for (UTVariant const& value : part.values) {
          if (!value.IsInt()) integers = false;
          least = std::min<long long>(least, value.IsInt() ? value.ToInteger() : 0);
          most = std::max<long long>(most, value.IsInt() ? value.ToInteger() : 0);
        }
        lo += least;
        hi += most;
      }
      if (lo < -kRangeLimit || hi > kRangeLimit) integers = false;
    }
    bool logic = id == GTSOperator::Or || id == GTSOperator::And;
    if (logic || integers) {
      UTVariant known(neutral);
      std::string unknown;
      for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].kind == Abstract::Known) {
          UTVariant next;
          Apply(id, known, parts[i].values[0], next);
          known = next;
        } else {
          unknown += texts[i];
          unknown += ',';
        }
      }
      if (integers) {
        out.kind = lo == hi ? Abstract::Known : Abstract::Range;
        out.lo = lo;
        out.hi = hi;
        out.values.clear();
        if (lo == hi) {
          Known(UTVariant(static_cast<int>(lo)), out, residual);
          return;
        }
      } else {
        // Three-valued fold over the sets of what each operand means to the operator.
        std::vector<UTVariant> acc{neutral};
        for (Abstract const& part : parts) {
          std::vector<UTVariant> values;
          if (!Listed(part, values)) {
            if (part.kind == Abstract::Range) {
              values = {UTVariant(0), UTVariant(1)};
            } else {
              values = {UTVariant(false), UTVariant(true), UTVariant()};
            }
          }
          FoldInto(id, acc, values);
        }
        if (acc.size() == 1) {
          Known(acc[0], out, residual);
          return;
        }
        Settle(acc, out);
      }
      residual += "f" + std::to_string(id) + "(";
      if (!AppendKey(known, residual)) _sound = false;
      residual += ";" + unknown + ")";
      return;
    }
  }

  // Past this point the residual is the operator over its operands' residuals, unless the
  // value turns out known.
  if (id < 0 || id >= GTSOperator::OperatorNumber) {
    _sound = false;
    return;
  }
  std::string generic = "o" + std::to_string(id) + "(";
  for (std::string const& text : texts) generic += text + ",";
  generic += ')';
  Combine(id, parts, out);
  if (!_sound) return;
  if (out.kind == Abstract::Known) {
    UTVariant value = out.values[0];
    Known(value, out, residual);
  } else {
    residual += generic;
  }
}

void TREEGENPartialEvaluator::Combine(int id, std::vector<Abstract> const& parts, Abstract& out) {

  if (id == GTSOperator::Count) {
    // An operand that is not a Boolean would stop the count with a failure.
    for (Abstract const& part : parts) {
      std::vector<UTVariant> values;
      if (!Listed(part, values)) {
        _sound = false;
        return;
      }
      for (UTVariant const& value : values) {
        if (!value.IsBool() && !value.IsNil()) {
          _sound = false;
          return;
        }
      }
    }
    out.kind = Abstract::Any;
    return;
  }
  if (id == GTSOperator::Min || id == GTSOperator::Max) {
    out.kind = Abstract::Any;
    return;
  }

  // Every combination of the operands' listed values, as the evaluator computes it.
  std::vector<Abstract const*> used;
  if (IsFold(id)) {
    for (Abstract const& part : parts) used.push_back(&part);
  } else if (IsBinary(id)) {
    used = {&parts.front(), &parts.back()};
  } else {
    used = {&parts.front()};
  }
  if (IsOrdering(id) || id == GTSOperator::Eq || id == GTSOperator::Df) {
    // Integers against integers: comparisons are monotone, so the corners of the ranges decide.
    Abstract const& a = *used[0];
    Abstract const& b = *used[1];
    auto bounds = [](Abstract const& part, long long& lo, long long& hi) {
      if (part.kind == Abstract::Range) {
        lo = part.lo;
        hi = part.hi;
        return true;
      }
      if (part.kind == Abstract::Any) return false;
      lo = kRangeLimit;
      hi = -kRangeLimit;
      for (UTVariant const& value : part.values) {
        if (!value.IsInt()) return false;
        lo = std::min<long long>(lo, value.ToInteger());
        hi = std::max<long long>(hi, value.ToInteger());
      }
      return true;
    };
    long long alo, ahi, blo, bhi;
    if ((a.kind == Abstract::Range || b.kind == Abstract::Range) && bounds(a, alo, ahi) &&
        bounds(b, blo, bhi)) {
      std::vector<UTVariant> values;
      if (IsOrdering(id)) {
        for (long long x : {alo, ahi}) {
          for (long long y : {blo, bhi}) {
            UTVariant c;
            Apply(id, UTVariant(static_cast<int>(x)), UTVariant(static_cast<int>(y)), c);
            Insert(values, c);
          }
        }
      } else if (ahi < blo || bhi < alo) {
        UTVariant c;
        Apply(id, UTVariant(static_cast<int>(alo)), UTVariant(static_cast<int>(blo)), c);
        values.push_back(c);
      } else {
        values = {UTVariant(false), UTVariant(true)};
      }
      Settle(values, out);
      return;
    }
  }
  std::vector<std::vector<UTVariant>> lists(used.size());
  std::size_t combinations = 1;
  for (std::size_t i = 0; i < used.size(); ++i) {
    if (!Listed(*used[i], lists[i])) {
      out.kind = Abstract::Any;
      return;
    }
    combinations *= lists[i].size();
    if (combinations > kSetLimit * kSetLimit) {
      out.kind = Abstract::Any;
      return;
    }
  }
  std::vector<UTVariant> acc;
  if (IsFold(id)) {
    UTVariant neutral;
    if (id == GTSOperator::Add) neutral.Set(0);
    if (id == GTSOperator::Mul) neutral.Set(1);
    acc.push_back(neutral);
    for (auto const& list : lists) FoldInto(id, acc, list);
  } else if (IsBinary(id)) {
    for (UTVariant const& a : lists[0]) {
      for (UTVariant const& b : lists[1]) {
        UTVariant c;
        Apply(id, a, b, c);
        Insert(acc, c);
      }
    }
  } else {
    for (UTVariant const& a : lists[0]) {
      UTVariant c;
      Apply(id, a, a, c);
      Insert(acc, c);
    }
  }
  Settle(acc, out);
}
