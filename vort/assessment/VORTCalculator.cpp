// VORTCalculator: evaluation of stochastic expressions by functor, with the standby and
// periodic-test formulas.
#include "vort/assessment/VORTCalculator.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <vector>

#include "quil/extensions/QUILManagedValue.h"
#include "quil/extensions/QUILMersenneTwisterRandomizer.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/model/VORTEmpiricalDistribution.h"
#include "vort/model/VORTListWalk.h"
#include "vort/model/VORTParameter.h"
#include "vort/model/VORTStochasticExpression.h"
#include "quil/extensions/QUILAttributeList.h"

namespace {

// MAXREAL is the largest finite double and serves as the open upper bound of arguments; MINPOS is
// the smallest positive normal double; EPS, 2 to the power -52, replaces zero divisors.
const double MAXREAL = 1.7976931348623157e308;
const double MINPOS = 2.2250738585072014e-308;
const double EPS = 2.220446049250313e-16;
const double PI = 3.141592653589793;

// Functor codes of the evaluation table.
enum Functor {
  // The order of the codes matters: Evaluate leaves the value untouched for codes up to 4 other
  // than the parameter, and for codes from F_UNIFORM_DEVIATE on. A computed functor added above
  // that one would not be evaluated.
  F_PARAMETER = 0, F_PI = 5, F_MISSION_TIME = 6, F_AND = 7, F_OR = 8, F_NOT = 9, F_EQ = 10,
  F_DF = 11, F_LT = 12, F_GT = 13, F_LEQ = 14, F_GEQ = 15, F_NEG = 16, F_ADD = 17, F_SUB = 18,
  F_MUL = 19, F_DIV = 20, F_ABS = 21, F_ACOS = 22, F_ASIN = 23, F_ATAN = 24, F_COS = 25,
  F_COSH = 26, F_EXP = 27, F_LOG = 28, F_LOG10 = 29, F_MOD = 30, F_POW = 31, F_SIN = 32,
  F_SINH = 33, F_TAN = 34, F_TANH = 35, F_SQRT = 36, F_CEIL = 37, F_FLOOR = 38, F_MIN = 39,
  F_MAX = 40, F_MEAN = 41, F_ITE = 42, F_SWITCH = 43, F_CASE = 44, F_DIRAC = 45,
  F_PERIODIC = 46, F_EXPONENTIAL = 47, F_GLM = 48, F_MTT = 49, F_DORMANT = 50, F_WEIBULL = 51,
  F_STANDBY = 52, F_PERIODIC_TEST = 53, F_BOUND_TIME = 54, F_FAILURE_ON_DEMAND = 55,
  F_EMPIRICAL_DISTRIBUTION = 56, F_UNIFORM_DEVIATE = 57, F_LOGUNIFORM_DEVIATE = 58,
  F_NORMAL_DEVIATE = 59, F_LOGNORMAL_DEVIATE = 60, F_TRIANGULAR_DEVIATE = 61,
  F_BETA_DEVIATE = 62, F_GAMMA_DEVIATE = 63, F_HISTOGRAM = 64
};

VORTStochasticExpression* AsExpression(void* item) { return static_cast<VORTStochasticExpression*>(item); }

// Children are numbered from 1. A null expression or one without a child list gives null, so
// lookups can be nested.
VORTStochasticExpression* Child(VORTTerm* e, int n) {
  if (e == nullptr || e->GetChildren() == nullptr) return nullptr;
  return AsExpression(e->GetChildren()->GetNthItem(n));
}

QUILManagedValue* ValueOf(VORTTerm* e) { return static_cast<VORTStochasticExpression*>(e)->GetValue(); }

// A value that is nil stands for a missing or non-numeric operand of the managed operations.
QUILManagedValue* ChildValue(VORTTerm* e, int n) {
  VORTStochasticExpression* c = Child(e, n);
  return c != nullptr ? c->GetValue() : nullptr;
}

// A missing, nil or numeric value counts as false, so a condition that is not a Boolean selects
// the else branch.
bool IsTrue(QUILManagedValue* v) { return v != nullptr && v->GetType() == QUILManagedValue::BOOL && v->GetBool(); }

// The tolerance is relative, with no absolute part, so tiny probabilities are still told apart:
// 1e-20 and 1.1e-20 are not close, and 0 is close to nothing but 0.
bool Close(double a, double b) {
  return std::fabs(a - b) <= 1e-12 * std::max(std::fabs(a), std::fabs(b));
}

}  // namespace

// One pending expression. The time is kept per frame because bound-time evaluates its third child
// at another time than its own. The step tells where to resume once the children pushed above are
// done; index is the branch chosen by ite, or the zero-based position reached by switch.
struct VORTCalculator::Frame {
  VORTStochasticExpression* expression;
  double t;
  int step;
  int index;
};

// The seed is a constant, so the generator of each calculator starts from the same point.
VORTCalculator::VORTCalculator() : _randomizer(new QUILMersenneTwisterRandomizer()) {
  _randomizer->Reseed(12345);
  QUILMemoryManager::TraceNew(this, "VORTCalculator");
}

VORTCalculator::~VORTCalculator() {
  delete _randomizer;
  QUILMemoryManager::TraceDelete(this, "VORTCalculator");
}

// Post-order walk with an explicit stack. Most functors evaluate every child, then combine
// (step 0 pushes, step 1 computes); ite, switch and bound-time evaluate selectively, so they
// move through steps of their own.
QUILManagedValue* VORTCalculator::Evaluate(VORTTerm* root, double t) {
  if (root == nullptr) return nullptr;
  std::vector<Frame> stack;
  stack.push_back({AsExpression(root), t, 0, 0});
  while (!stack.empty()) {
    // Frames are reached by position, because a push can reallocate the stack and leave references
    // to its frames dangling.
    size_t top = stack.size() - 1;
    VORTStochasticExpression* e = stack[top].expression;
    double time = stack[top].t;
    QUILManagedValue* value = e->GetValue();
    switch (e->GetKind()) {
    case F_PARAMETER: {
      // A reference that is unset or leads to something other than a parameter gives 0.0 instead
      // of keeping an earlier value.
      VORTPort* port = e->GetReferredPort();
      if (port != nullptr && port->GetKind() == VORT_PARAMETER)
        value->Set(static_cast<VORTParameter*>(port)->GetValue());
      else
        value->Set(0.0);
      stack.pop_back();
      break;
    }
    case F_PI:
      value->Set(PI);
      stack.pop_back();
      break;
    case F_MISSION_TIME:
      value->Set(time);
      stack.pop_back();
      break;
    case F_EMPIRICAL_DISTRIBUTION: {
      auto* d = static_cast<VORTEmpiricalDistribution*>(
          e->GetAttributes()->GetAttributeValue("__EMPIRICAL_DISTRIBUTION__"));
      value->Set(d != nullptr ? d->GetValue(time) : 0.0);
      stack.pop_back();
      break;
    }
    // Step 0 evaluates the condition, step 1 picks a branch and step 2 copies its value. The
    // branch not chosen is not evaluated and keeps whatever value it had.
    case F_ITE:
      if (stack[top].step == 0) {
        stack[top].step = 1;
        if (Child(e, 1) != nullptr) stack.push_back({Child(e, 1), time, 0, 0});
      } else if (stack[top].step == 1) {
        int chosen = IsTrue(ChildValue(e, 1)) ? 2 : 3;
        stack[top].step = 2;
        stack[top].index = chosen;
        if (Child(e, chosen) != nullptr) stack.push_back({Child(e, chosen), time, 0, 0});
      } else {
        value->Set(ChildValue(e, stack[top].index));
        stack.pop_back();
      }
      break;
    // Children are tried in order, and the first case that is true wins. For case(false, a),
    // case(true, b), c, index 0 fails, index 1 takes b through step 3, and c is not evaluated. A
    // child that is not a case ends the search as the default, so cases placed after it are out of
    // reach.
    case F_SWITCH: {
      // This reference dies with the next push, so step is set before pushing and f is not touched
      // afterwards.
      Frame& f = stack[top];
      if (f.step == 0) {
        VORTStochasticExpression* c = Child(e, f.index + 1);
        if (c == nullptr) {
          stack.pop_back();  // nothing taken: the value stays as it was
        } else if (c->GetKind() == F_CASE) {
          f.step = 1;
          if (Child(c, 1) != nullptr) stack.push_back({Child(c, 1), time, 0, 0});
        } else {
          f.step = 2;
          stack.push_back({c, time, 0, 0});
        }
      } else if (f.step == 1) {
        VORTStochasticExpression* c = Child(e, f.index + 1);
        // A true case that has no second child is passed over like a false one.
        if (IsTrue(ChildValue(c, 1)) && Child(c, 2) != nullptr) {
          f.step = 3;
          stack.push_back({Child(c, 2), time, 0, 0});
        } else {
          // Nothing is pushed here, so the loop returns to this same frame and looks at the next
          // child.
          f.step = 0;
          f.index++;
        }
      } else if (f.step == 2) {
        value->Set(ChildValue(e, f.index + 1));
        stack.pop_back();
      } else {
        value->Set(ChildValue(Child(e, f.index + 1), 2));
        stack.pop_back();
      }
      break;
    }
    case F_BOUND_TIME:
      if (stack[top].step == 0) {
        stack[top].step = 1;
        // The start and the duration are evaluated first, at the outer time, because the time for
        // the third child is derived from them.
        for (int n = 2; n >= 1; n--)
          if (Child(e, n) != nullptr) stack.push_back({Child(e, n), time, 0, 0});
      } else if (stack[top].step == 1) {
        double s = _Argument(e, 1, 0.0, MAXREAL);
        double d = _Argument(e, 2, 0.0, MAXREAL);
        // The third child sees a clock that starts at s and stops after d. With s = 10 and d = 5,
        // time 8 gives 0, time 12 gives 2 and time 20 gives 5.
        double shifted = time < s ? 0.0 : (time <= s + d ? time - s : d);
        stack[top].step = 2;
        if (Child(e, 3) != nullptr) stack.push_back({Child(e, 3), shifted, 0, 0});
      } else {
        // The lower bound is MINPOS, so the result is above zero even when the third child gives 0
        // or is missing.
        value->Set(Child(e, 3) != nullptr ? _Clamp(Child(e, 3), MINPOS, MAXREAL) : MINPOS);
        stack.pop_back();
      }
      break;
    default:
      if (e->GetKind() <= 4 || e->GetKind() == F_CASE || e->GetKind() >= F_UNIFORM_DEVIATE) {
        // Constants, a case met outside a switch and deviates keep their value.
        stack.pop_back();
      } else if (stack[top].step == 0) {
        // The frame stays below its children and is met again with step 1 when they are done,
        // their results waiting in their own value objects.
        stack[top].step = 1;
        // Pushed last to first so that the first child is evaluated first.
        std::vector<VORTStochasticExpression*> children;
        VORTForEachItem(e->GetChildren(), [&](void* item) { children.push_back(AsExpression(item)); });
        for (size_t i = children.size(); i-- > 0;) stack.push_back({children[i], time, 0, 0});
      } else {
        _Compute(e, time);
        stack.pop_back();
      }
      break;
    }
  }
  // The result belongs to the root expression, and the next evaluation of that expression
  // overwrites it.
  return AsExpression(root)->GetValue();
}

// Writes a corrected number back into the expression, so later readers see the same bounded value:
// within 0 to 1, a stored 1.3 becomes 1.0. A value already in range is not rewritten. A non-number
// is read as 0.0 and stays as it is if 0.0 is in range.
double VORTCalculator::_Clamp(VORTTerm* expression, double low, double high) {
  QUILManagedValue* value = ValueOf(expression);
  double x = value->IsNumber() ? value->ToDouble() : 0.0;
  // A NaN must never become a probability or a rate: it counts as the lower bound.
  if (std::isnan(x)) x = low;
  else if (x >= low && x <= high) return x;
  else x = x < low ? low : high;
  value->Set(x);
  return x;
}

// Reads the value left by an earlier evaluation and does not evaluate the child itself. A missing
// argument counts as the lower bound.
double VORTCalculator::_Argument(VORTTerm* expression, int n, double low, double high) {
  VORTStochasticExpression* c = Child(expression, n);
  return c != nullptr ? _Clamp(c, low, high) : low;
}

// Takes integer values alone: a real 3.0 gives 0, as does a missing argument. An integer outside 0
// to high is cut to the nearer end and stored back.
int VORTCalculator::_IntegerArgument(VORTTerm* expression, int n, int high) {
  VORTStochasticExpression* c = Child(expression, n);
  if (c == nullptr || c->GetValue()->GetType() != QUILManagedValue::INT) return 0;
  int v = c->GetValue()->GetInt();
  if (v < 0) c->GetValue()->Set(v = 0);
  else if (v > high) c->GetValue()->Set(v = high);
  return v;
}

// A null expression gives 0.0 even when low is higher, whereas a missing argument in
// EvaluateRealArgument gives low.
double VORTCalculator::EvaluateReal(VORTTerm* expression, double t, double low, double high) {
  if (expression == nullptr) return 0.0;
  Evaluate(expression, t);
  return _Clamp(expression, low, high);
}

double VORTCalculator::EvaluateProbability(VORTTerm* expression, double t) {
  return EvaluateReal(expression, t, 0.0, 1.0);
}

double VORTCalculator::EvaluateRealArgument(VORTTerm* expression, int n, double t, double low,
                                            double high) {
  VORTStochasticExpression* c = Child(expression, n);
  return c != nullptr ? EvaluateReal(c, t, low, high) : low;
}

int VORTCalculator::EvaluateIntegerArgument(VORTTerm* expression, int n, double t, int high) {
  VORTStochasticExpression* c = Child(expression, n);
  if (c == nullptr) return 0;
  Evaluate(c, t);
  return _IntegerArgument(expression, n, high);
}

// Combines the children's values, which Evaluate must have computed just before, into the value of
// the expression. Where a managed operation lacks an operand, Set() without argument makes the
// result nil.
void VORTCalculator::_Compute(VORTTerm* expression, double t) {
  auto* e = AsExpression(expression);
  QUILManagedValue* value = e->GetValue();
  int kind = e->GetKind();
  QUILManagedValue* a = ChildValue(e, 1);
  QUILManagedValue* b = ChildValue(e, 2);
  int n = e->GetNumberOfChildren();
  auto fold = [&](auto op) {
    VORTForEachItem(e->GetChildren(), [&](void* item) { op(AsExpression(item)->GetValue()); });
  };
  // Binary and unary managed operations need their operands; the reader's arity check
  // guarantees them, a missing one gives nil.
  bool unary = a != nullptr;
  bool binary = a != nullptr && b != nullptr;
  switch (kind) {
  // The folds start from the neutral value of their operation, so an expression without children
  // gives true for and, false for or, 0 for a sum and 1 for a product.
  case F_AND:
    value->Set(true);
    fold([&](QUILManagedValue* v) { value->SetAnd(v); });
    break;
  case F_OR:
    value->Set(false);
    fold([&](QUILManagedValue* v) { value->SetOr(v); });
    break;
  case F_NOT:
    if (a != nullptr && a->GetType() == QUILManagedValue::BOOL) value->Set(!a->GetBool());
    else value->Set();
    break;
  case F_EQ:
  case F_DF:
    if (!binary) { value->Set(); break; }
    // Equality and difference share one comparison: the second test keeps its outcome for F_EQ and
    // flips it for F_DF.
    value->Set((a->Compare(b) == 0) == (kind == F_EQ));
    break;
  case F_LT: if (binary) value->Lt(a, b); else value->Set(); break;
  case F_GT: if (binary) value->Gt(a, b); else value->Set(); break;
  case F_LEQ: if (binary) value->Leq(a, b); else value->Set(); break;
  case F_GEQ: if (binary) value->Geq(a, b); else value->Set(); break;
  case F_SUB: if (binary) value->Sub(a, b); else value->Set(); break;
  case F_DIV: if (binary) value->Div(a, b); else value->Set(); break;
  case F_MOD: if (binary) value->Mod(a, b); else value->Set(); break;
  case F_POW: if (binary) value->Pow(a, b); else value->Set(); break;
  case F_NEG: if (unary) value->Neg(a); else value->Set(); break;
  case F_ABS: if (unary) value->Abs(a); else value->Set(); break;
  case F_EXP: if (unary) value->Exp(a); else value->Set(); break;
  case F_LOG: if (unary) value->Log(a); else value->Set(); break;
  case F_LOG10: if (unary) value->Log10(a); else value->Set(); break;
  case F_SQRT: if (unary) value->Sqrt(a); else value->Set(); break;
  case F_CEIL: if (unary) value->Ceil(a); else value->Set(); break;
  case F_FLOOR: if (unary) value->Floor(a); else value->Set(); break;
  case F_ACOS: case F_ASIN: case F_ATAN: case F_COS: case F_COSH: case F_SIN: case F_SINH:
  case F_TAN: case F_TANH: {
    // Outside its domain a function such as acos(2) stores NaN; it becomes the lower bound if the
    // value is later read through _Clamp.
    if (a == nullptr || !a->IsNumber()) { value->Set(); break; }
    double x = a->ToDouble();
    double r = 0.0;
    switch (kind) {
    case F_ACOS: r = std::acos(x); break;
    case F_ASIN: r = std::asin(x); break;
    case F_ATAN: r = std::atan(x); break;
    case F_COS: r = std::cos(x); break;
    case F_COSH: r = std::cosh(x); break;
    case F_SIN: r = std::sin(x); break;
    case F_SINH: r = std::sinh(x); break;
    case F_TAN: r = std::tan(x); break;
    default: r = std::tanh(x); break;
    }
    value->Set(r);
    break;
  }
  case F_ADD:
    value->Set(0);
    fold([&](QUILManagedValue* v) { value->SetAdd(v); });
    break;
  case F_MUL:
    value->Set(1);
    fold([&](QUILManagedValue* v) { value->SetMul(v); });
    break;
  case F_MIN:
    value->Set(MAXREAL);
    fold([&](QUILManagedValue* v) { value->SetMin(v); });
    break;
  case F_MAX:
    // Starts from the most negative double, as MINPOS is positive and would hide negative
    // operands.
    value->Set(-MAXREAL);
    fold([&](QUILManagedValue* v) { value->SetMax(v); });
    break;
  case F_MEAN:
    value->Set(0.0);
    fold([&](QUILManagedValue* v) { value->SetAdd(v); });
    value->SetDiv(n);
    break;
  case F_DIRAC: {
    double d = _Argument(e, 1, 0.0, MAXREAL);
    // The optional last argument replaces the evaluation time; the exponential, glm and weibull
    // cases follow the same rule.
    double time = n == 2 ? _Argument(e, 2, 0.0, MAXREAL) : t;
    // A Dirac(d) event has happened by the time exactly when the time has reached d.
    value->Set(time >= d ? 1.0 : 0.0);
    break;
  }
  case F_PERIODIC: {
    // Gives 1 when the third argument lies a whole number of periods from the first: for 2, 5 and
    // 12 the remainder of 10 by 5 is 0, for 2, 5 and 13 it is 1. A zero period makes fmod NaN,
    // which fails the test and gives 0.
    double r = std::fmod(_Argument(e, 3, 0.0, MAXREAL) - _Argument(e, 1, 0.0, MAXREAL),
                         _Argument(e, 2, 0.0, MAXREAL));
    value->Set(r == 0.0 ? 1.0 : 0.0);
    break;
  }
  case F_EXPONENTIAL: {
    double lambda = _Argument(e, 1, 0.0, MAXREAL);
    double time = n == 2 ? _Argument(e, 2, 0.0, MAXREAL) : t;
    // With lambda = 0.001 and a time of 100 this is 1 - exp(-0.1), about 0.095.
    value->Set(1.0 - std::exp(-lambda * time));
    break;
  }
  case F_GLM: {
    double gamma = _Argument(e, 1, 0.0, 1.0);
    double lambda = _Argument(e, 2, 0.0, MAXREAL);
    double mu = _Argument(e, 3, 0.0, MAXREAL);
    double time = n == 4 ? _Argument(e, 4, 0.0, MAXREAL) : t;
    double h = lambda + mu;
    // For h above 0 the curve starts at gamma at time 0 and tends to lambda / h: rates 0.01 and
    // 0.09 settle at 0.1.
    value->Set(h == 0.0 ? 0.0 : lambda / h - std::exp(-h * time) * (lambda - h * gamma) / h);
    break;
  }
  case F_MTT: {
    double ma = _Argument(e, 1, 0.0, MAXREAL);
    double mb = _Argument(e, 2, 0.0, MAXREAL);
    double x = _Argument(e, 3, 0.0, MAXREAL);
    // A zero mean time would divide by zero, so the smallest step around 1 stands in for it.
    if (ma == 0.0) ma = EPS;
    if (mb == 0.0) mb = EPS;
    double m = 1.0 / mb + 1.0 / ma;
    if (m == 0.0) m = EPS;
    // The two mean times are turned into rates, and the limit for large x is mb / (ma + mb): 900
    // and 100 give 0.1.
    value->Set((1.0 - std::exp(-m * x)) * ((1.0 / ma) / m));
    break;
  }
  case F_DORMANT: {
    double lambda = _Argument(e, 1, 0.0, MAXREAL);
    double d = _Argument(e, 2, 0.0, MAXREAL);
    double bigT = _Argument(e, 3, 0.0, MAXREAL);
    double lt = lambda * bigT;
    // lambda T = 0 would give 0/0: the limit is 0 (nothing can have failed).
    if (lt == 0.0) {
      value->Set(0.0);
      break;
    }
    double v = std::exp(-lt);
    double u = d * lambda * (1.0 - v);
    // With d = 0 this reduces to 1 - (1 - v) / lt, the mean of 1 - exp(-lambda x) over an interval
    // of length T. With lambda = 0.001, d = 10 and T = 100 it gives about 0.057.
    double r = (lt - (1.0 - v) + u) / (u + lt);
    value->Set(std::isnan(r) ? 0.0 : std::min(1.0, std::max(0.0, r)));
    break;
  }
  case F_WEIBULL: {
    double alpha = _Argument(e, 1, 0.0, MAXREAL);
    double beta = _Argument(e, 2, 0.0, MAXREAL);
    double t0 = _Argument(e, 3, 0.0, MAXREAL);
    double time = n == 4 ? _Argument(e, 4, 0.0, MAXREAL) : t;
    // Before t0 nothing can fail; returning here also keeps pow from a negative base.
    if (t0 >= time) {
      value->Set(0.0);
      break;
    }
    if (alpha == 0.0) alpha = EPS;
    // With alpha = 100, beta = 2, t0 = 0 and a time of 50 this is 1 - exp(-0.25), about 0.221.
    value->Set(1.0 - std::exp(-std::pow((time - t0) / alpha, beta)));
    break;
  }
  case F_STANDBY:
    value->Set(_EvaluateStandby(e));
    break;
  case F_PERIODIC_TEST:
    value->Set(_EvaluatePeriodicTest(e, t));
    break;
  case F_FAILURE_ON_DEMAND:
    value->Set(_Argument(e, 1, 0.0, 1.0));
    break;
  default:
    break;
  }
}

// Steady state of the birth-and-death chain on the number i of failed components. The terms
// q[i] are produced in order and summed as they come, so no table of n + 1 reals is needed
// (n may be as large as an int); they are rescaled when they grow large, which leaves every
// ratio q[i]/S unchanged.
double VORTCalculator::_EvaluateStandby(VORTTerm* e) {
  int n = _IntegerArgument(e, 1, INT_MAX);
  // k and r are cut to n, so at least one failure is needed to lose a system with k >= 1.
  int k = _IntegerArgument(e, 2, n);
  int r = _IntegerArgument(e, 3, n);
  double la = _Argument(e, 4, 0.0, MAXREAL);
  double ls = _Argument(e, 5, 0.0, MAXREAL);
  double mu = _Argument(e, 6, 0.0, MAXREAL);
  // A system that needs no working component cannot fail.
  if (k == 0) return 0.0;
  // Without repair every component fails in the end: the limit is 1 (k >= 1 here).
  if (r == 0 || mu == 0.0) return 1.0;
  double q = 1.0;
  double sum = 1.0;
  double failed = n - k + 1 <= 0 ? 1.0 : 0.0;
  for (int i = 1; i <= n; i++) {
    double w = static_cast<double>(n) - i + 1;
    // w components still work before the i-th failure. While w is at least k, k of them run at
    // rate la and the others wait at rate ls; below k they all run at la.
    double birth = i > n - k + 1 ? w * la : (w - k) * ls + k * la;
    // At most r repairs go on at once. For n = 3, k = 2, r = 1, la = 0.01, ls = 0.001 and mu = 0.1
    // the terms are 1, 0.21, 0.042 and 0.0042; the last two count as failed, giving 0.0462 /
    // 1.2562, about 0.037.
    q = q * birth / (std::min(i, r) * mu);
    sum += q;
    if (i >= n - k + 1) failed += q;
    if (q > 1e200 || sum > 1e200) {
      q *= 1e-200;
      sum *= 1e-200;
      failed *= 1e-200;
    }
  }
  double p = failed / sum;
  // Rates large enough to overflow give infinity over infinity, and that case counts as failed.
  if (std::isnan(p)) return 1.0;
  return std::min(1.0, std::max(0.0, p));
}

double VORTCalculator::_EvaluatePeriodicTest(VORTTerm* e, double t) {
  int n = e->GetNumberOfChildren();
  if (n == 3) {
    double lambda = _Argument(e, 1, 0.0, MAXREAL);
    double tau = _Argument(e, 2, 0.0, MAXREAL);
    double theta = _Argument(e, 3, 0.0, MAXREAL);
    double x = t;
    // Up to theta no test has taken place, so the age is t itself; afterwards it is the time since
    // the last test. With theta = 100 and tau = 50, t = 80 gives 80, t = 170 gives 20 and t = 200
    // gives 50.
    if (t > theta) {
      x = std::fmod(t - theta, tau);
      // Just before a test the unavailability is at its highest.
      if (x == 0.0) x = tau;
    }
    return 1.0 - std::exp(-lambda * x);
  }
  if (n == 4) {
    double lambda = _Argument(e, 1, 0.0, MAXREAL);
    // The short form is a test of zero duration that finds every hidden failure, with repairs that
    // succeed: gamma 0, pi 0, sigma 1 and omega 0.
    return ComputePeriodicTestUnavailability(lambda, lambda, _Argument(e, 2, 0.0, MAXREAL),
                                             _Argument(e, 3, 0.0, MAXREAL),
                                             _Argument(e, 4, 0.0, MAXREAL), 0.0, 0.0, true, 1.0,
                                             0.0, t);
  }
  // Other argument counts are read as the long form, in the order of the function's parameters. A
  // missing real counts as 0 and a missing flag as false.
  return ComputePeriodicTestUnavailability(
      _Argument(e, 1, 0.0, MAXREAL), _Argument(e, 2, 0.0, MAXREAL), _Argument(e, 3, 0.0, MAXREAL),
      _Argument(e, 4, 0.0, MAXREAL), _Argument(e, 5, 0.0, MAXREAL), _Argument(e, 6, 0.0, 1.0),
      _Argument(e, 7, 0.0, MAXREAL), IsTrue(ChildValue(e, 8)), _Argument(e, 9, 0.0, 1.0),
      _Argument(e, 10, 0.0, 1.0), t);
}

double ComputePeriodicTestUnavailability(double lambda, double lambdaTest, double mu, double tau,
                                         double theta, double gamma, double pi, bool x,
                                         double sigma, double omega, double t) {
  if (theta >= t) return 1.0 - std::exp(-lambda * t);
  // The state at the start of a test is w working, u failed without being noticed and r under
  // repair. The three add up to 1, and both phases below keep that sum.
  double w = std::exp(-lambda * theta);
  double u = 1.0 - w;
  double r = 0.0;
  double s = theta;
  // Without a period s would not advance, so the answer is the state reached at theta.
  if (tau == 0.0) return u;
  // On entry to each pass t is later than s: theta >= t returned above, and the interval phase
  // returns once s reaches t.
  for (;;) {
    // Test phase.
    bool last = false;
    double d = pi;
    if (t < s + pi) {
      d = t - s;
      last = true;
    } else if (t == s + pi) {
      last = true;
    }
    double e = std::exp(-lambdaTest * d);
    double f = std::exp(-mu * d);
    // A share gamma of the working part fails as the test starts; h adds to it what fails during
    // the test.
    double g = (1.0 - gamma) * w;
    double h = (1.0 - e) * g + gamma * w;
    // The test finds a share sigma of the failures, which goes to repair as i; the rest stays
    // hidden as j.
    double i = sigma * h + sigma * u;
    double j = (1.0 - sigma) * h + (1.0 - sigma) * u;
    // Infinite or NaN when lambda equals mu, but it is then not used: both places that need it
    // switch to the limit form of the formula.
    double k = mu / (mu - lambda);
    double l = lambda != mu ? k * (std::exp(-lambda * d) - f) : d * mu * f;
    // The part repaired during the test and still working, less the share omega of repairs that
    // leave the component failed.
    double m = (1.0 - omega) * r * l;
    double a = e * g + m;
    // When x is false the component does not serve while under test, so only the part back from
    // repair counts as available.
    if (last) return x ? 1.0 - a : 1.0 - m;
    // Interval phase.
    double previous = s;
    s = s + tau;
    double r1 = f * r + i;
    // Repairs that ended without giving a working component join the hidden failures until the
    // next test.
    double u1 = r - f * r - m + j;
    double c = tau - pi;
    last = false;
    if (t < s) {
      // t falls inside this interval, so the phase is cut to the time elapsed since the test
      // ended.
      c = (t - (s - tau)) - pi;
      last = true;
    } else if (t == s) {
      last = true;
    }
    double bigN = std::exp(-lambda * c);
    double o = std::exp(-mu * c);
    u1 = (1.0 - bigN) * a + u1;
    double p = bigN * a;
    k = lambda != mu ? k * (bigN - o) : c * mu * o;
    double a1 = (1.0 - omega) * r1 * k + p;
    if (last) return 1.0 - a1;
    double u2 = r1 - o * r1 - (1.0 - omega) * r1 * k + u1;
    double r2 = o * r1;
    // A start time too large for tau to move it would never reach t: the state reached is
    // the answer.
    if (s == previous) return 1.0 - a1;
    // The state after the interval is compared with the one before it, so the loop runs for the
    // transient and not for all t / tau intervals.
    if (Close(a1, w) && Close(u2, u) && Close(r2, r)) {
      // A fixed point, up to rounding: every later interval repeats this one.
      // One interval is kept in hand so that rounding never carries s past t.
      double jumps = std::floor((t - s) / tau) - 1.0;
      if (tau < t - s && jumps >= 1.0) s += jumps * tau;
    } else {
      w = a1;
      u = u2;
      r = r2;
    }
  }
}
