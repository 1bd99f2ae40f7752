// VORTCalculator: random deviates, their central values and their draws from the calculator's
// generator.
#include "vort/assessment/VORTCalculator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/extensions/QUILManagedValue.h"
#include "quil/extensions/QUILMersenneTwisterRandomizer.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/model/VORTEmpiricalDistribution.h"
#include "vort/model/VORTListWalk.h"
#include "vort/model/VORTParameter.h"
#include "vort/model/VORTStochasticExpression.h"
#include "vort/model/VORTVariable.h"

namespace {

// The largest finite double, the smallest positive normal double and the spacing of doubles just
// above 1.
const double MAXREAL = 1.7976931348623157e308;
const double MINPOS = 2.2250738585072014e-308;
const double EPS = 2.220446049250313e-16;

enum Deviate {
  UNIFORM = 57, LOGUNIFORM = 58, NORMAL = 59, LOGNORMAL = 60, TRIANGULAR = 61, BETA = 62,
  GAMMA = 63, HISTOGRAM = 64
};

// Relies on the deviate kinds being contiguous, 57 to 64.
bool IsDeviate(int kind) { return kind >= UNIFORM && kind <= HISTOGRAM; }

// The two-sided normal quantile of a confidence level: the first bound the level does not
// exceed.
double NormalQuantile(double c) {
  static const double bounds[][2] = {
      {0.5, 0.6745},     {0.68269, 1.0},   {0.9, 1.6449},   {0.95, 1.9599},
      {0.9545, 2.0},     {0.99, 2.5759},   {0.9973, 3.0},   {0.999, 3.2905},
      {0.9999, 3.8906},  {0.99993, 4.0}};
  // The bounds must stay in ascending order, as the first match wins: 0.9 gives 1.6449, while 0.92
  // moves on to the 0.95 row and gives 1.9599.
  for (const auto& b : bounds)
    if (c <= b[0]) return b[1];
  return 4.4172;
}

VORTEmpiricalDistribution* Histogram(VORTTerm* e) {
  return static_cast<VORTEmpiricalDistribution*>(e->GetAttributes()->GetAttributeValue("__HISTOGRAM__"));
}

}  // namespace

// Expects nested deviates to be set already, which the child-first order of _WalkDeviates ensures;
// evaluating an argument then reads the value they keep. Arguments are evaluated at time 0,
// whatever the mission time.
void VORTCalculator::_SetDeviate(VORTTerm* e, bool draw) {
  int kind = e->GetKind();
  double result = 0.0;
  if (kind == HISTOGRAM) {
    // A histogram without its table (never expected after loading) holds 0.
    VORTEmpiricalDistribution* d = Histogram(e);
    // The central value is the table's value at 0.5. A draw takes a number from the generator even
    // when there is no table.
    double u = draw ? _randomizer->GetUniformDeviate() : 0.5;
    result = d != nullptr ? d->GetValue(u) : 0.0;
    static_cast<VORTStochasticExpression*>(e)->GetValue()->Set(result);
    return;
  }
  // DrawLognormalDeviate evaluates the arguments and stores the value itself.
  if (kind == LOGNORMAL && draw) {
    DrawLognormalDeviate(e);
    return;
  }
  // LOGUNIFORM keeps a lower bound of exactly 0 so that a zero or negative first argument reaches
  // the test below and holds 0; for the other kinds such arguments are raised to MINPOS.
  double low = kind == LOGUNIFORM ? 0.0 : MINPOS;
  double a = EvaluateRealArgument(e, 1, 0.0, low, MAXREAL);
  double b = EvaluateRealArgument(e, 2, 0.0, low, MAXREAL);
  switch (kind) {
  case UNIFORM:
    result = draw ? a + _randomizer->GetUniformDeviate() * (b - a) : (a + b) / 2.0;
    break;
  case LOGUNIFORM:
    // Logarithmically uniform on [a, b]; an empty or non-positive range holds a.
    if (a <= 0.0 || b <= a) {
      result = a;
    } else {
      double la = std::log(a);
      double lb = std::log(b);
      // The central value is the mean of the law, not its median: a = 1 and b = 100 give 99 /
      // 4.605, about 21.5.
      result = draw ? std::exp(la + _randomizer->GetUniformDeviate() * (lb - la)) : (b - a) / (lb - la);
      // Rounding in log and exp can push the result slightly past a bound.
      result = std::min(b, std::max(a, result));
    }
    break;
  case NORMAL:
    result = draw ? a + _randomizer->GetNormalDeviate() * b : a;
    break;
  case LOGNORMAL:
    result = a;
    break;
  case TRIANGULAR: {
    double c = EvaluateRealArgument(e, 3, 0.0, MINPOS, MAXREAL);
    if (!draw) {
      result = (a + b + c) / 3.0;
      break;
    }
    // Drawn before the range test, so a draw uses one number of the sequence even when the range
    // is empty.
    double u = _randomizer->GetUniformDeviate();
    if (b <= a) {
      result = a;
      break;
    }
    // Inverse of the distribution function of the triangular law on [a, b] with the mode
    // clipped into it.
    double m = std::min(b, std::max(a, c));
    // The probability of falling below the mode. With a = 1, b = 11 and m = 3 it is 0.2; u = 0.05
    // takes the left branch and gives 1 + sqrt(1) = 2, and both branches meet at 3 when u = 0.2.
    double split = (m - a) / (b - a);
    result = u < split ? a + std::sqrt(u * (b - a) * (m - a)) : b - std::sqrt((1.0 - u) * (b - a) * (b - m));
    break;
  }
  case BETA:
    if (draw) {
      double ga = _randomizer->GetGammaDeviate(a);
      double gb = _randomizer->GetGammaDeviate(b);
      // A beta draw is the share of one gamma draw in the sum of two; if both come out as 0, the
      // mean replaces the undefined quotient.
      result = ga + gb > 0.0 ? ga / (ga + gb) : a / (a + b);
    } else {
      double sum = a + b;
      result = a / (sum == 0.0 ? EPS : sum);
    }
    break;
  case GAMMA:
    // a is the shape and b the scale, hence the mean a * b.
    result = draw ? _randomizer->GetGammaDeviate(a) * b : a * b;
    break;
  default:
    return;
  }
  static_cast<VORTStochasticExpression*>(e)->GetValue()->Set(result);
}

void VORTCalculator::DrawLognormalDeviate(VORTTerm* e) {
  if (e == nullptr) return;
  double m = EvaluateRealArgument(e, 1, 0.0, MINPOS, MAXREAL);
  double ef = EvaluateRealArgument(e, 2, 0.0, MINPOS, MAXREAL);
  double c = EvaluateRealArgument(e, 3, 0.0, MINPOS, MAXREAL);
  // The second argument is an error factor, the ratio of the upper confidence bound to the median:
  // 3 at level 0.9 gives 1.0986 / 1.6449, about 0.668. Subtracting sigma squared over 2 below
  // makes m the mean of the law, in line with the central value.
  double sigma = std::log(ef) / NormalQuantile(c);
  double z = _randomizer->GetNormalDeviate();
  static_cast<VORTStochasticExpression*>(e)->GetValue()->Set(
      std::exp(z * sigma + std::log(m) - sigma * sigma / 2.0));
}

// Post-order over the tree with an explicit stack: a deviate's arguments may hold deviates of
// their own, set before it.
void VORTCalculator::_WalkDeviates(VORTTerm* root, bool draw) {
  if (root == nullptr) return;
  // Each term is met twice: first with false, when its children are pushed above it, then with
  // true, when they are all done and it can be set.
  std::vector<std::pair<VORTTerm*, bool>> stack;
  stack.push_back({root, false});
  std::vector<VORTTerm*> children;
  while (!stack.empty()) {
    auto [term, expanded] = stack.back();
    if (expanded) {
      stack.pop_back();
      if (IsDeviate(term->GetKind())) _SetDeviate(term, draw);
      continue;
    }
    // Must precede the pushes, after which the top of the stack is a child.
    stack.back().second = true;
    children.clear();
    if (term->GetChildren() != nullptr)
      VORTForEachItem(term->GetChildren(), [&](void* item) { children.push_back(static_cast<VORTTerm*>(item)); });
    // Pushed last to first so that children are visited in child order.
    for (size_t i = children.size(); i-- > 0;) stack.push_back({children[i], false});
  }
}

void VORTCalculator::InitializeDeviatesOfExpression(VORTTerm* expression) {
  _WalkDeviates(expression, false);
}

void VORTCalculator::DrawDeviates(VORTTerm* expression) { _WalkDeviates(expression, true); }

void VORTCalculator::InitializeDeviatesOfParameters(QUILList* parameters) {
  if (parameters == nullptr) return;
  VORTForEachItem(parameters, [&](void* item) {
    _WalkDeviates(static_cast<VORTParameter*>(item)->GetDefinition(), false);
  });
}

void VORTCalculator::InitializeDeviatesOfBasicEvents(QUILList* events) {
  if (events == nullptr) return;
  VORTForEachItem(events, [&](void* item) {
    _WalkDeviates(static_cast<VORTVariable*>(item)->GetProbabilityExpression(), false);
  });
}

// Walks parameter definitions only; deviates written directly in the probability expression of a
// basic event are left to InitializeDeviatesOfBasicEvents.
void VORTCalculator::InitializeDeviates(VORTVariable* gate) {
  if (gate == nullptr) return;
  QUILList parameters;
  gate->CollectParameters(&parameters);
  InitializeDeviatesOfParameters(&parameters);
}
