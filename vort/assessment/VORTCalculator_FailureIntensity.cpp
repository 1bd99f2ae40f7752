// VORTCalculator: failure rates and intensities of basic events, the unavailability and
// failure-intensity curves of a handle (singular points of periodic tests, smoothing) and the
// search of the time at which the top reaches a probability.
#include "vort/assessment/VORTCalculator.h"

#include <cmath>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "quil/extensions/QUILCurve.h"
#include "quil/extensions/QUILManagedValue.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "quil/src/Containers/QUILCursor.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/assessment/VORTFailureIntensityCurve.h"
#include "vort/model/VORTHandle.h"
#include "vort/model/VORTListWalk.h"
#include "vort/model/VORTParameter.h"
#include "vort/model/VORTStochasticExpression.h"
#include "vort/model/VORTVariable.h"
#include "vort/script/VORTMissionProfile.h"
#include "vort/script/VORTTimeToProbabilityProfile.h"

namespace {

const double MAXREAL = 1.7976931348623157e308;
const double MINPOS = 2.2250738585072014e-308;
const double EPS = 2.220446049250313e-16;

enum Functor {
  F_PARAMETER = 0, F_MISSION_TIME = 6, F_MUL = 19, F_ITE = 42, F_SWITCH = 43, F_CASE = 44,
  F_EXPONENTIAL = 47, F_GLM = 48, F_MTT = 49, F_DORMANT = 50, F_STANDBY = 52,
  F_PERIODIC_TEST = 53, F_FAILURE_ON_DEMAND = 55, F_EMPIRICAL_DISTRIBUTION = 56,
  F_UNIFORM_DEVIATE = 57
};

// Smoothing never splits points closer than this: it bounds the depth of the refinement.
const double SMOOTHING_GAP = 0.1;

VORTStochasticExpression* Child(VORTTerm* e, int n) {
  if (e == nullptr || e->GetChildren() == nullptr) return nullptr;
  return static_cast<VORTStochasticExpression*>(e->GetChildren()->GetNthItem(n));
}

// A number as a real, anything else (a missing child included) as 0.
double NumberOf(VORTTerm* e) {
  if (e == nullptr) return 0.0;
  QUILManagedValue* v = static_cast<VORTStochasticExpression*>(e)->GetValue();
  return v->IsNumber() ? v->ToDouble() : 0.0;
}

bool IsTrue(VORTTerm* e) {
  if (e == nullptr) return false;
  QUILManagedValue* v = static_cast<VORTStochasticExpression*>(e)->GetValue();
  return v->GetType() == QUILManagedValue::BOOL && v->GetBool();
}

// Whether a functor has a failure rate by itself (1), never (0), or when a child has one (2),
// as VORTStochasticExpression::HasFailureRate answers; a parameter reference asks its
// definition. Kept here so that one walk gives both the test and the rate.
int RateAnswer(int kind) {
  switch (kind) {
  case F_EXPONENTIAL: case F_GLM: case F_DORMANT: case F_STANDBY: case F_PERIODIC_TEST:
  case F_EMPIRICAL_DISTRIBUTION:
    return 1;
  case F_FAILURE_ON_DEMAND:
    return 0;
  default:
    if ((kind >= 1 && kind <= F_MISSION_TIME) || kind >= F_UNIFORM_DEVIATE) return 0;
    return 2;
  }
}

// The rate of a periodic test at t from the values of its children.
double PeriodicTestRate(VORTTerm* e, double t) {
  if (e->GetNumberOfChildren() != 10) return NumberOf(Child(e, 1));
  double theta = NumberOf(Child(e, 5));
  if (t <= theta) return NumberOf(Child(e, 1));
  double tau = NumberOf(Child(e, 4));
  double pi = NumberOf(Child(e, 7));
  return pi >= std::fmod(t - theta - EPS, tau) ? NumberOf(Child(e, 2)) : NumberOf(Child(e, 1));
}

// The probability-curve points as (time, probability), in increasing time.
std::vector<std::pair<double, double>> PointsOf(QUILAVLTree* tree, bool failureIntensity) {
  std::vector<std::pair<double, double>> points;
  std::unique_ptr<QUILCursor> cursor(tree->NewCursor());
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    if (failureIntensity) {
      auto* p = static_cast<VORTFailureIntensityPoint*>(cursor->GetItem());
      points.push_back({p->GetTime(), p->GetProbability()});
    } else {
      auto* p = static_cast<QUILCurvePoint*>(cursor->GetItem());
      points.push_back({p->GetX(), p->GetY()});
    }
  }
  return points;
}

// Refines every pair of consecutive points: a midpoint with a positive probability is added,
// and when linear interpolation misses it by more than the ratio, both halves are refined, the
// left one first. probabilityAt(m, &p) computes and adds the point (when p > 0).
template <class ProbabilityAt>
void Smooth(const std::vector<std::pair<double, double>>& points, double ratio, ProbabilityAt probabilityAt) {
  typedef std::pair<double, double> Point;
  std::vector<std::pair<Point, Point>> stack;
  for (size_t i = 1; i < points.size(); i++) {
    stack.push_back({points[i - 1], points[i]});
    while (!stack.empty()) {
      auto [a, b] = stack.back();
      stack.pop_back();
      if (!(b.first - a.first > SMOOTHING_GAP)) continue;
      double m = (a.first + b.first) / 2.0;
      // Times so large that no double lies between them cannot be split: without this test the
      // pair (m, b) would be the pair (a, b) again, for ever.
      if (!(m > a.first && m < b.first)) continue;
      double p = probabilityAt(m);
      if (!(p > 0.0)) continue;
      if (ratio < std::fabs(((a.second + b.second) / 2.0 - p) / p)) {
        stack.push_back({{m, p}, b});
        stack.push_back({a, {m, p}});
      }
    }
  }
}

// Calls add(time) for the singular times of every periodic test of the expression (children
// before their parent) that lie in [start, end].
template <class Add>
void SingularPoints(VORTCalculator* calculator, VORTTerm* root, double start, double end, Add add) {
  if (root == nullptr) return;
  std::vector<std::pair<VORTTerm*, bool>> stack{{root, false}};
  std::vector<VORTTerm*> children;
  auto within = [&](double s) {
    if (s >= start && s <= end) add(s);
  };
  while (!stack.empty()) {
    VORTTerm* term = stack.back().first;
    if (!stack.back().second) {
      stack.back().second = true;
      children.clear();
      if (term->GetChildren() != nullptr)
        VORTForEachItem(term->GetChildren(), [&](void* c) { children.push_back(static_cast<VORTTerm*>(c)); });
      for (size_t i = children.size(); i-- > 0;) stack.push_back({children[i], false});
      continue;
    }
    stack.pop_back();
    if (term->GetKind() != F_PERIODIC_TEST) continue;
    int n = term->GetNumberOfChildren();
    if (n != 3 && n != 4 && n != 10) continue;
    auto argument = [&](int k) { return calculator->EvaluateRealArgument(term, k, 0.0, MINPOS, MAXREAL); };
    double theta = argument(n == 10 ? 5 : n);
    double tau = argument(n == 10 ? 4 : n - 1);
    double pi = n == 10 ? argument(7) : 0.0;
    double m = n == 10 ? std::fmin(SMOOTHING_GAP, pi != 0.0 ? pi / 100.0 : tau / 1000.0)
                       : std::fmin(SMOOTHING_GAP, tau / 1000.0);
    // A test interval too small to move the time never reaches the end: no singular points.
    for (double s = theta; s <= end && s + tau > s; s += tau) {
      within(s);
      within(s + m);
      if (n == 10) {
        within(s + pi - m);
        within(s + pi);
        within(s + pi + m);
      }
    }
  }
}

}  // namespace

double VORTCalculator::ComputeFailureRate(VORTTerm* root, double t) {
  if (root == nullptr) return 0.0;
  // One post-order walk gives each node its rate and whether it has one (a product takes the
  // rate of a child that has one, else its value). Definitions reached through references are
  // walked once; a reference met again while its definition is open (a loop) counts as none.
  struct Result {
    bool has;
    double rate;
  };
  std::unordered_map<VORTTerm*, Result> done;
  std::unordered_map<VORTPort*, int> open;
  std::vector<std::pair<VORTTerm*, bool>> stack{{root, false}};
  auto resultOf = [&done](VORTTerm* e) { auto it = done.find(e); return it != done.end() ? it->second : Result{false, 0.0}; };
  while (!stack.empty()) {
    VORTTerm* e = stack.back().first;
    bool expanded = stack.back().second;
    if (done.count(e) != 0) {
      stack.pop_back();
      continue;
    }
    int kind = e->GetKind();
    VORTPort* port = kind == F_PARAMETER ? e->GetReferredPort() : nullptr;
    VORTTerm* definition = port != nullptr ? port->GetDefinition() : nullptr;
    if (!expanded) {
      stack.back().second = true;
      if (kind == F_PARAMETER) {
        if (definition != nullptr && open[port]++ == 0) stack.push_back({definition, false});
      } else if (RateAnswer(kind) == 2 || kind == F_ITE || kind == F_SWITCH) {
        std::vector<VORTTerm*> children;
        if (e->GetChildren() != nullptr)
          VORTForEachItem(e->GetChildren(), [&](void* c) { children.push_back(static_cast<VORTTerm*>(c)); });
        for (size_t i = children.size(); i-- > 0;) stack.push_back({children[i], false});
      }
      continue;
    }
    stack.pop_back();
    Result r{RateAnswer(kind) == 1, 0.0};
    if (RateAnswer(kind) == 2 && e->GetChildren() != nullptr)
      VORTForEachItem(e->GetChildren(), [&](void* c) { r.has = r.has || resultOf(static_cast<VORTTerm*>(c)).has; });
    switch (kind) {
    case F_PARAMETER:
      if (definition != nullptr) {
        r = resultOf(definition);
        if (--open[port] == 0) open.erase(port);
      }
      break;
    case F_MUL:
      r.rate = 1.0;
      VORTForEachItem(e->GetChildren(), [&](void* c) {
        VORTTerm* child = static_cast<VORTTerm*>(c);
        Result cr = resultOf(child);
        r.rate *= cr.has ? cr.rate : NumberOf(child);
      });
      break;
    case F_ITE:
      r.rate = resultOf(Child(e, IsTrue(Child(e, 1)) ? 2 : 3)).rate;
      break;
    case F_SWITCH: {
      // The alternative that evaluation selected: the value of the first case whose condition
      // holds, else the first child that is not a case.
      VORTTerm* chosen = nullptr;
      for (int i = 1; i <= e->GetNumberOfChildren() && chosen == nullptr; i++) {
        VORTTerm* c = Child(e, i);
        if (c->GetKind() != F_CASE)
          chosen = c;
        else if (IsTrue(Child(c, 1)))
          chosen = Child(c, 2);
      }
      r.rate = chosen != nullptr ? resultOf(chosen).rate : 0.0;
      break;
    }
    case F_EXPONENTIAL:
    case F_DORMANT:
      r.rate = NumberOf(Child(e, 1));
      break;
    case F_GLM:
      r.rate = NumberOf(Child(e, 2));
      break;
    case F_MTT: {
      double mtt = NumberOf(Child(e, 1));
      r.rate = mtt == 0.0 || std::isnan(mtt) ? MAXREAL : 1.0 / mtt;
      break;
    }
    case F_PERIODIC_TEST:
      r.rate = PeriodicTestRate(e, t);
      break;
    default:
      break;
    }
    done[e] = r;
  }
  return resultOf(root).rate;
}

void VORTCalculator::ComputeFailureIntensitiesOfBasicEvents(QUILList* events, double t) {
  if (events == nullptr) return;
  double time = std::fmax(0.0, t);
  VORTForEachItem(events, [&](void* item) {
    VORTVariable* e = static_cast<VORTVariable*>(item);
    auto* expression = static_cast<VORTStochasticExpression*>(e->GetProbabilityExpression());
    double q = 1.0;
    double w = 0.0;
    if (expression == nullptr) {
    } else if (expression->GetKind() == F_FAILURE_ON_DEMAND) {
      q = EvaluateProbability(expression, time);
      w = _Argument(expression, 2, 0.0, MAXREAL);
    } else if (!expression->IsTimeDependent()) {
      q = EvaluateProbability(expression, time);
    } else if (expression->HasFailureRate()) {
      q = EvaluateProbability(expression, time);
      w = (1.0 - q) * ComputeFailureRate(expression, time);
    } else {
      // A numeric derivative: a step of a thousandth of the time, within [0.001, 0.1].
      double h = time == 0.0 || time > 100.0 ? 0.001 : time / 1000.0;
      double q1 = EvaluateProbability(expression, time + h);
      q = EvaluateProbability(expression, time);
      w = (q1 - q) / h * (1.0 - q);
    }
    e->SetProbability(q);
    e->SetFailureIntensity(w);
  });
}

void VORTCalculator::AddProbabilityPoint(VORTHandle* handle, double time, QUILCurve* curve) {
  if (curve->GetPoints()->LookForItem(QUILCurvePoint::CompareAbscissa, &time) != nullptr) return;
  curve->SetPoint(time, ComputeProbability(handle, time));
}

void VORTCalculator::ComputeProbabilityCurve(VORTHandle* handle, VORTMissionProfile* profile, QUILCurve* curve) {
  if (handle == nullptr || profile == nullptr || curve == nullptr) return;
  QUILAVLTree* times = profile->GetMissionTimes();
  std::unique_ptr<QUILCursor> cursor(times->NewCursor());
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment())
    AddProbabilityPoint(handle, *static_cast<double*>(cursor->GetItem()), curve);
  if (profile->GetAddSingularPoints()) {
    double start = times->GetNumberOfItems() > 0 ? *static_cast<double*>(times->GetFirstItem()) : 0.0;
    double end = times->GetNumberOfItems() > 0 ? *static_cast<double*>(times->GetLastItem()) : 0.0;
    VORTForEachItem(handle->GetBasicEvents(), [&](void* item) {
      AddProbabilitySingularPoints(handle, static_cast<VORTVariable*>(item)->GetProbabilityExpression(), start,
                                   end, curve);
    });
  }
  if (profile->GetSmoothCurve()) SmoothProbabilityCurve(handle, profile->GetSmoothingRatio(), curve);
}

void VORTCalculator::AddProbabilitySingularPoints(VORTHandle* handle, VORTTerm* expression, double start,
                                                  double end, QUILCurve* curve) {
  if (handle == nullptr || curve == nullptr) return;
  SingularPoints(this, expression, start, end, [&](double s) { AddProbabilityPoint(handle, s, curve); });
}

void VORTCalculator::SmoothProbabilityCurve(VORTHandle* handle, double ratio, QUILCurve* curve) {
  if (handle == nullptr || curve == nullptr || curve->GetNumberOfPoints() < 2) return;
  Smooth(PointsOf(curve->GetPoints(), false), ratio, [&](double m) {
    double p = ComputeProbability(handle, m);
    if (p > 0.0) curve->SetPoint(m, p);
    return p;
  });
}

void VORTCalculator::_ComputeFailureIntensityAt(VORTHandle* handle, double t, double* probability,
                                                double* failureIntensity) {
  ClearCachedValues(handle);
  ComputeValuesOfParameters(handle->GetParameters(), t);
  ComputeFailureIntensitiesOfBasicEvents(handle->GetBasicEvents(), t);
  handle->SetBasicEventProbabilities();
  *probability = ComputeTopProbability(handle);
  *failureIntensity = handle->GetFailureIntensity();
}

void VORTCalculator::AddFailureIntensityPoint(VORTHandle* handle, double time, VORTFailureIntensityCurve* curve) {
  if (handle == nullptr || curve == nullptr || curve->LookForPoint(time) != nullptr) return;
  double q, w;
  _ComputeFailureIntensityAt(handle, time, &q, &w);
  curve->AddPoint(time, q, w);
}

void VORTCalculator::AddFailureIntensitySingularPoints(VORTHandle* handle, VORTTerm* expression, double end,
                                                       VORTFailureIntensityCurve* curve) {
  if (handle == nullptr || curve == nullptr) return;
  SingularPoints(this, expression, 0.0, end, [&](double s) { AddFailureIntensityPoint(handle, s, curve); });
}

void VORTCalculator::SmoothFailureIntensityCurve(VORTHandle* handle, double ratio, VORTFailureIntensityCurve* curve) {
  if (handle == nullptr || curve == nullptr || curve->GetNumberOfPoints() < 2) return;
  Smooth(PointsOf(curve->GetPoints(), true), ratio, [&](double m) {
    double q, w;
    _ComputeFailureIntensityAt(handle, m, &q, &w);
    if (q > 0.0) curve->AddPoint(m, q, w);
    return q;
  });
}

void VORTCalculator::ComputeTimeToProbability(VORTHandle* handle, VORTTimeToProbabilityProfile* profile,
                                              double lower, double upper) {
  if (handle == nullptr || profile == nullptr) return;
  double low = profile->GetLowestAcceptedProbability();
  double high = profile->GetHighestAcceptedProbability();
  double grain = profile->GetTimeGrain();
  double mid = (lower + upper) / 2.0;
  double p = ComputeProbability(handle, mid);
  while (grain <= upper - lower) {
    if (p < low)
      lower = mid;
    else if (p > high)
      upper = mid;
    else
      break;
    mid = (lower + upper) / 2.0;
    p = ComputeProbability(handle, mid);
    // With a grain of 0 or less the width never falls below it when the band is missed (a
    // margin of 0 makes that likely): stop once the bounds are neighbouring doubles.
    if (mid == lower || mid == upper) break;
  }
  profile->SetTimeFound(mid);
  profile->SetProbabilityFound(p);
}
