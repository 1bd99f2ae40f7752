// Tests of failure rates and intensities, the failure-intensity curve and its sojourn times, the
// unavailability and failure-intensity curves (singular points of periodic tests, smoothing) and
// the search of the time to a probability.
#include "vort/assessment/VORTCalculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "quil/extensions/QUILCurve.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "quil/src/Containers/QUILCursor.h"
#include "tests/vort/assessment/VORTCalculatorTestHelpers.h"
#include "vort/assessment/VORTFailureIntensityCurve.h"
#include "vort/script/VORTMissionProfile.h"
#include "vort/script/VORTTimeToProbabilityProfile.h"

namespace {

// Passed to Fn and NewOperation as the kind of operation, so these values have to match the
// numbering the library uses.
enum {
  MISSION_TIME = 6, MUL = 19, ITE = 42, SWITCH = 43, CASE = 44, EXPONENTIAL = 47, GLM = 48,
  MTT = 49, DORMANT = 50, WEIBULL = 51, PERIODIC_TEST = 53, FAILURE_ON_DEMAND = 55
};
// The largest finite double, expected as the rate of an MTT of 0, where 1 / 0 has no finite value.
const double MAXREAL = 1.7976931348623157e308;

// Adds expression builders, a model with a single event, and readers that flatten both kinds of
// curve. The readers walk the ordered points from the first item, so callers can index the result
// by growing time.
class VORTCalculatorFailureIntensity : public VORTCalculatorFixture {
protected:
  Expr* B(bool value) { return Expr::NewBool(model, value); }
  Expr* Time() { return Expr::NewOperation(model, MISSION_TIME, nullptr); }
  // One basic event with that probability expression as top, on the BDD of its variable.
  VORTHandle* SingleEvent(VORTTerm* probability) {
    VORTVariable* e = Event("e", 1, probability);
    return BDDHandle(e, [](VORTBDDManager* m) { return m->MakeVariable(1); });
  }
  static std::vector<std::pair<double, double>> Points(QUILCurve* curve) {
    std::vector<std::pair<double, double>> out;
    std::unique_ptr<QUILCursor> c(curve->GetPoints()->NewCursor());
    for (c->ResetOnFirstItem(); !c->IsAfterLastItem(); c->Increment()) {
      auto* p = static_cast<QUILCurvePoint*>(c->GetItem());
      out.push_back({p->GetX(), p->GetY()});
    }
    return out;
  }
  static std::vector<VORTFailureIntensityPoint*> Points(VORTFailureIntensityCurve* curve) {
    std::vector<VORTFailureIntensityPoint*> out;
    std::unique_ptr<QUILCursor> c(curve->GetPoints()->NewCursor());
    for (c->ResetOnFirstItem(); !c->IsAfterLastItem(); c->Increment())
      out.push_back(static_cast<VORTFailureIntensityPoint*>(c->GetItem()));
    return out;
  }
  // Six significant digits tell 1450 from 1450.05 and hide rounding in the last bits of the
  // computed times. Anything finer does not show in the text.
  static std::string Times(const std::vector<std::pair<double, double>>& points) {
    std::string out;
    char text[64];
    for (auto& p : points) {
      std::snprintf(text, sizeof text, "%s%g", out.empty() ? "" : " ", p.first);
      out += text;
    }
    return out;
  }
};

}  // namespace

TEST_F(VORTCalculatorFailureIntensity, FailureRatesByFunctor) {
  VORTParameter* lambda = Parameter("lambda", Fn(EXPONENTIAL, {F(4e-3)}));
  struct Case {
    const char* name;
    VORTTerm* expression;
    double t;
    double rate;
  };
  // periodic-test with ten arguments: lambda, lambda during a test, mu, tau, theta, gamma, pi,
  // x, sigma, omega.
  auto tested = [&] {
    // Tests start at theta = 50 and then every tau = 100, lasting pi = 2. So 40 lies before the
    // first, 151 inside the one from 150 to 152, where the second argument 5e-4 applies, and 160
    // between two tests.
    return Fn(PERIODIC_TEST, {F(1e-4), F(5e-4), F(0.1), F(100), F(50), F(0), F(2), B(true), F(1), F(0)});
  };
  // MTT gives 1 / 200 = 5e-3. A product scales the rate of the factor that has one by the values
  // of the others: 3 * 1e-3 * 2 = 6e-3. Ite and switch hand on the rate of the selected branch.
  std::vector<Case> cases = {
      {"exponential", Fn(EXPONENTIAL, {F(1e-3)}), 10, 1e-3},
      {"dormant", Fn(DORMANT, {F(2e-3), F(10), F(5)}), 10, 2e-3},
      {"GLM", Fn(GLM, {F(0.01), F(3e-3), F(0.1)}), 10, 3e-3},
      {"MTT", Fn(MTT, {F(200), F(1), F(1)}), 10, 5e-3},
      {"MTT of 0", Fn(MTT, {F(0), F(1), F(1)}), 10, MAXREAL},
      {"parameter", Ref(lambda), 10, 4e-3},
      {"product with a rate", Fn(MUL, {F(3), Fn(EXPONENTIAL, {F(1e-3)}), F(2)}), 10, 6e-3},
      {"product of a parameter", Fn(MUL, {Ref(lambda), F(0.5)}), 10, 2e-3},
      {"ite true", Fn(ITE, {B(true), Fn(EXPONENTIAL, {F(1e-3)}), Fn(EXPONENTIAL, {F(7e-3)})}), 10, 1e-3},
      {"ite false", Fn(ITE, {B(false), Fn(EXPONENTIAL, {F(1e-3)}), Fn(EXPONENTIAL, {F(7e-3)})}), 10, 7e-3},
      {"switch on a case", Fn(SWITCH, {Fn(CASE, {B(false), Fn(EXPONENTIAL, {F(1e-3)})}),
                                       Fn(CASE, {B(true), Fn(EXPONENTIAL, {F(2e-3)})}),
                                       Fn(EXPONENTIAL, {F(3e-3)})}), 10, 2e-3},
      {"switch default", Fn(SWITCH, {Fn(CASE, {B(false), Fn(EXPONENTIAL, {F(1e-3)})}),
                                     Fn(EXPONENTIAL, {F(3e-3)})}), 10, 3e-3},
      {"periodic-test of three", Fn(PERIODIC_TEST, {F(8e-4), F(100), F(50)}), 10, 8e-4},
      {"ten, before the first test", tested(), 40, 1e-4},
      {"ten, during a test", tested(), 151, 5e-4},
      {"ten, between tests", tested(), 160, 1e-4},
      {"Weibull has none", Fn(WEIBULL, {F(1000), F(2), F(0)}), 10, 0},
      {"a constant has none", F(0.5), 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calculator->Evaluate(c.expression, c.t);
    // The tolerance is relative to the rate, so a rate of 0 has to come out as exactly 0.
    EXPECT_NEAR(calculator->ComputeFailureRate(c.expression, c.t), c.rate, c.rate * 1e-12);
    // An expression without a parent has no owner above it, so the test deletes it.
    if (c.expression->GetParent() == nullptr) delete c.expression;
  }
}

TEST_F(VORTCalculatorFailureIntensity, FailureRatesThroughLongAndLoopingParameterChains) {
  // p0 = exponential(1e-3); p(i) = mul(p(i - 1), 1): a chain walked without recursion, each
  // definition once.
  VORTParameter* previous = Parameter("p0", Fn(EXPONENTIAL, {F(1e-3)}));
  const int n = 5000;
  for (int i = 1; i <= n; i++)
    previous = Parameter(("p" + std::to_string(i)).c_str(), Fn(MUL, {Ref(previous), F(1.0)}));
  std::unique_ptr<VORTTerm> top(Ref(previous));
  // With all the constant factors equal to 1, the rate of p0 has to arrive unchanged after 5000
  // products.
  calculator->ComputeValuesOfParameters(nullptr, 0);
  EXPECT_DOUBLE_EQ(calculator->ComputeFailureRate(top.get(), 0), 1e-3);

  // A definition through itself (the checker reports it) ends the walk with no rate from the loop.
  VORTParameter* loop = Parameter("loop", nullptr);
  loop->SetDefinition(Fn(MUL, {Ref(loop), Fn(EXPONENTIAL, {F(2e-3)})}));
  std::unique_ptr<VORTTerm> looping(Ref(loop));
  // The second factor has a rate of 2e-3 of its own, but the whole product is expected to give 0
  // because its other factor leads back to itself.
  EXPECT_DOUBLE_EQ(calculator->ComputeFailureRate(looping.get(), 0), 0.0);
}

TEST_F(VORTCalculatorFailureIntensity, FailureIntensitiesOfBasicEventsByCase) {
  // Weibull has no failure rate: a numeric derivative with step 0.001 at 0 and above 100, t/1000
  // between.
  auto weibull = [&] { return Fn(WEIBULL, {F(1000), F(2), F(0)}); };
  // Expected value for the numeric case: the forward difference of the probability over h, times 1
  // - q. The rows below pass h themselves, for example 50 / 1000 = 0.05 at t = 50.
  auto derivative = [&](double t, double h) {
    std::unique_ptr<VORTTerm> w(weibull());
    double q1 = calculator->EvaluateProbability(w.get(), t + h);
    double q = calculator->EvaluateProbability(w.get(), t);
    return (q1 - q) / h * (1 - q);
  };
  struct Case {
    const char* name;
    VORTTerm* expression;
    double t;
    double q;
    double w;
  };
  double q100 = 1 - std::exp(-0.1);
  // A q of -1 means that the probability is not checked. An event without an expression has
  // probability 1 and intensity 0. Failure on demand gives its two arguments whatever the time,
  // and the exponential gives (1 - q) * lambda, which at time 0 is lambda itself.
  std::vector<Case> cases = {
      {"no expression", nullptr, 10, 1.0, 0.0},
      {"failure on demand", Fn(FAILURE_ON_DEMAND, {F(0.01), F(1e-5)}), 123, 0.01, 1e-5},
      {"constant", F(0.3), 10, 0.3, 0.0},
      {"exponential", Fn(EXPONENTIAL, {F(1e-3)}), 100, q100, (1 - q100) * 1e-3},
      {"a negative time counts as 0", Fn(EXPONENTIAL, {F(1e-3)}), -5, 0.0, 1e-3},
      {"Weibull at 0", weibull(), 0, -1, derivative(0, 0.001)},
      {"Weibull at 50", weibull(), 50, -1, derivative(50, 0.05)},
      {"Weibull at 500", weibull(), 500, -1, derivative(500, 0.001)},
  };
  int index = 1;
  QUILList events;
  std::vector<VORTVariable*> made;
  for (const Case& c : cases) {
    made.push_back(Event(c.name, index++, c.expression));
    events.InsertItemLast(made.back());
  }
  calculator->ComputeFailureIntensitiesOfBasicEvents(&events, 0);  // overwritten below
  for (size_t i = 0; i < cases.size(); i++) {
    SCOPED_TRACE(cases[i].name);
    QUILList one(1, made[i]);
    calculator->ComputeFailureIntensitiesOfBasicEvents(&one, cases[i].t);
    if (cases[i].q >= 0) EXPECT_NEAR(made[i]->GetProbability(), cases[i].q, 1e-15);
    // The added 1e-300 keeps the tolerance above 0 for rows that expect an intensity of 0.
    EXPECT_NEAR(made[i]->GetFailureIntensity(), cases[i].w, std::fabs(cases[i].w) * 1e-9 + 1e-300);
  }
  EXPECT_NEAR(made[3]->GetFailureIntensity(), 9.048e-4, 1e-7);
  EXPECT_GT(made[6]->GetFailureIntensity(), 0.0);
}

TEST_F(VORTCalculatorFailureIntensity, CurvePointsAreUniquePerTime) {
  VORTFailureIntensityCurve curve;
  EXPECT_EQ(curve.GetSojournTime(0, 1), 0.0);
  curve.AddPoint(10, 0.1, 5e-7);
  curve.AddPoint(0, 0.0, 5e-7);
  // Adding at a time already present overwrites the values of that point and returns it, so the
  // curve still has two points.
  VORTFailureIntensityPoint* again = curve.AddPoint(10, 0.2, 6e-7);
  EXPECT_EQ(curve.GetNumberOfPoints(), 2);
  EXPECT_EQ(again->GetProbability(), 0.2);
  EXPECT_EQ(again->GetFailureIntensity(), 6e-7);
  EXPECT_EQ(curve.LookForPoint(10), again);
  EXPECT_EQ(curve.LookForPoint(5), nullptr);
  EXPECT_EQ(static_cast<VORTFailureIntensityPoint*>(curve.GetPoints()->GetFirstItem())->GetTime(), 0.0);
}

TEST_F(VORTCalculatorFailureIntensity, SojournTimesWithinABand) {
  // Segments of length 2 against the band [0.5, 1.5].
  struct Case {
    const char* name;
    double w0, w1, sojourn;
  };
  // The intensity is linear from time 3 to time 5. From 0 to 2 it crosses 0.5 at 3.5 and 1.5 at
  // 4.5, which leaves 1. From 0 to 1 it enters the band at 4 and stays. A segment from 0.5 to 1.5
  // touches both limits and counts in full, so 2.
  const Case cases[] = {
      {"flat inside", 1, 1, 2},         {"flat outside", 2, 2, 0},
      {"below to above", 0, 2, 1},      {"below to below", 0, 0.25, 0},
      {"below to inside", 0, 1, 1},     {"above to below", 2, 0, 1},
      {"above to inside", 2, 1, 1},     {"above to above", 2, 3, 0},
      {"inside to above", 1, 2, 1},     {"inside to below", 1, 0, 1},
      {"inside to inside", 0.5, 1.5, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VORTFailureIntensityCurve curve;
    curve.AddPoint(3, 0, c.w0);
    curve.AddPoint(5, 0, c.w1);
    EXPECT_NEAR(curve.GetSojournTime(0.5, 1.5), c.sojourn, 1e-12);
  }
  // A failure intensity of 5e-7 all the time (a single failure on demand of that rate) lies in
  // the SIL 1 band only, for the whole curve.
  VORTHandle* h = SingleEvent(Fn(FAILURE_ON_DEMAND, {F(0.01), F(5e-7)}));
  VORTFailureIntensityCurve flat;
  for (double t : {0.0, 100.0, 8760.0}) calculator->AddFailureIntensityPoint(h, t, &flat);
  EXPECT_EQ(flat.LookForPoint(100)->GetFailureIntensity(), 5e-7);
  const double bands[5][2] = {{1.0000000000000002e-06, 1.0}, {1.0000000000000002e-07, 1.0000000000000002e-06},
                              {1.0000000000000004e-08, 1.0000000000000002e-07},
                              {1.0000000000000005e-09, 1.0000000000000004e-08}, {0.0, 1.0000000000000005e-09}};
  // The lower limit of each band is the upper limit of the next. 5e-7 falls inside the second, k =
  // 1, which gets the full 8760, while the others get exactly 0.
  for (int k = 0; k < 5; k++) EXPECT_EQ(flat.GetSojournTime(bands[k][0], bands[k][1]), k == 1 ? 8760.0 : 0.0);
  // One point: no segment.
  VORTFailureIntensityCurve single;
  single.AddPoint(1, 0, 5e-7);
  EXPECT_EQ(single.GetSojournTime(0, 1), 0.0);
}

TEST_F(VORTCalculatorFailureIntensity, UnavailabilityCurveOverTheMissionTimes) {
  // Q(t) = t / 100: the points (0, 0) and (10, 0.1).
  VORTHandle* h = SingleEvent(Fn(MUL, {Time(), F(0.01)}));
  // Both flags are off, so neither singular points nor smoothing add times, and the curve has just
  // the mission times. These are added in reverse; the curve puts them in order.
  VORTMissionProfile profile(false, false, 0.1, 1);
  profile.AddMissionTime(10);
  profile.AddMissionTime(0);
  QUILCurve curve;
  calculator->ComputeProbabilityCurve(h, &profile, &curve);
  auto points = Points(&curve);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0], std::make_pair(0.0, 0.0));
  EXPECT_EQ(points[1].first, 10.0);
  EXPECT_DOUBLE_EQ(points[1].second, 0.1);
  // An existing time is not computed again.
  curve.SetPoint(10, 0.5);
  // Computing the point again would put 0.1 back, so the planted 0.5 shows that it was left alone.
  calculator->AddProbabilityPoint(h, 10, &curve);
  EXPECT_EQ(Points(&curve)[1].second, 0.5);
}

TEST_F(VORTCalculatorFailureIntensity, SingularPointsOfPeriodicTests) {
  struct Case {
    const char* name;
    std::vector<double> missionTimes;
    std::function<VORTTerm*()> expression;
    const char* times;
  };
  // Each test time is followed by a point just after it: tau / 1000 later for tau 50 and 60, that
  // is 0.05 and 0.06, but 0.1 later for tau 720. In the first row tests fall at 360, 1080 and
  // 1800; the next, at 2520, lies past the mission end.
  std::vector<Case> cases = {
      {"three arguments: lambda, tau, theta", {0, 2000},
       [&] { return Fn(PERIODIC_TEST, {F(1e-4), F(720), F(360)}); },
       "0 360 360.1 1080 1080.1 1800 1800.1 2000"},
      {"four arguments: lambda, mu, tau, theta; only within the mission", {100, 1520},
       [&] { return Fn(PERIODIC_TEST, {F(1e-4), F(0.1), F(50), F(1000)}); },
       "100 1000 1000.05 1050 1050.05 1100 1100.05 1150 1150.05 1200 1200.05 1250 1250.05 1300 "
       "1300.05 1350 1350.05 1400 1400.05 1450 1450.05 1500 1500.05 1520"},
      {"ten arguments: points around each test of duration pi", {0, 300},
       [&] {
         // Tests start at 50, 150 and 250 and last 5. Each gives five points: the start, just
         // after it, just before the end, the end and just after that, with a gap of 0.05.
         return Fn(PERIODIC_TEST, {F(1e-4), F(5e-4), F(0.1), F(100), F(50), F(0), F(5), B(true), F(1), F(0)});
       },
       "0 50 50.05 54.95 55 55.05 150 150.05 154.95 155 155.05 250 250.05 254.95 255 255.05 300"},
      {"nested under an operator, children first", {0, 100},
       [&] { return Fn(MUL, {F(1), Fn(PERIODIC_TEST, {F(1e-4), F(60), F(30)})}); }, "0 30 30.06 90 90.06 100"},
      {"an interval too small to move the time", {0, 2e17},
       [&] { return Fn(PERIODIC_TEST, {F(1e-9), F(1), F(1e17)}); }, "0 2e+17"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VORTVariable* e = Event(("e" + std::to_string(n++)).c_str(), 1, c.expression());
    VORTHandle* h = BDDHandle(e, [](VORTBDDManager* m) { return m->MakeVariable(1); });
    VORTMissionProfile profile(true, false, 0.1, 1);
    for (double t : c.missionTimes) profile.AddMissionTime(t);
    QUILCurve curve;
    calculator->ComputeProbabilityCurve(h, &profile, &curve);
    // In the last row neighbouring doubles near 1e17 are 16 apart, so adding tau = 1 gives the
    // same time again and stepping would never reach the end. The expected text therefore has just
    // the two mission times.
    EXPECT_EQ(Times(Points(&curve)), c.times);
    for (auto& p : Points(&curve)) {
      SCOPED_TRACE(p.first);
      EXPECT_EQ(p.second, calculator->ComputeProbability(h, p.first));
    }

    VORTFailureIntensityCurve intensities;
    calculator->AddFailureIntensitySingularPoints(h, e->GetProbabilityExpression(), c.missionTimes.back(),
                                                  &intensities);
    std::vector<std::pair<double, double>> fiTimes;
    for (VORTFailureIntensityPoint* p : Points(&intensities)) fiTimes.push_back({p->GetTime(), 0});
    // Over [0, end]: the same singular times (no test lies before the first mission time in these cases),
    // without the mission times themselves.
    std::vector<std::pair<double, double>> expected;
    for (auto& p : Points(&curve))
      if (p.first != c.missionTimes.front() && p.first != c.missionTimes.back()) expected.push_back(p);
    EXPECT_EQ(Times(fiTimes), Times(expected));
  }
}

TEST_F(VORTCalculatorFailureIntensity, SmoothingRefinesWhereInterpolationMisses) {
  VORTHandle* h = SingleEvent(Fn(EXPONENTIAL, {F(0.05)}));
  // The second flag turns smoothing on, with a tolerance of 0.01. At 50 the straight line from 0
  // to 100 gives about 0.50 where the probability is about 0.92, so the interval is split.
  VORTMissionProfile profile(false, true, 0.01, 1);
  profile.AddMissionTime(0);
  profile.AddMissionTime(100);
  QUILCurve curve;
  calculator->ComputeProbabilityCurve(h, &profile, &curve);
  auto points = Points(&curve);
  EXPECT_GT(points.size(), 10u);
  for (size_t i = 0; i < points.size(); i++) {
    SCOPED_TRACE(points[i].first);
    EXPECT_NEAR(points[i].second, 1 - std::exp(-0.05 * points[i].first), 1e-15);
    // Halving 100 ten times gives steps of about 0.098; one more halving would give 0.049 and fail
    // here. This limits how deep the refinement may go.
    if (i > 0) EXPECT_GT(points[i].first - points[i - 1].first, 0.09);
  }

  // Points 0.05 apart are never split; nor are times with no double between them.
  for (std::vector<double> times : {std::vector<double>{0, 0.05}, std::vector<double>{1e17, 1e17 + 16}}) {
    SCOPED_TRACE(times[0]);
    QUILCurve close;
    for (double t : times) calculator->AddProbabilityPoint(h, t, &close);
    // A tolerance of 0 leaves the limits on the interval itself to stop the splitting. 1e17 and
    // 1e17 + 16 are neighbouring doubles, so their midpoint rounds to one of them.
    calculator->SmoothProbabilityCurve(h, 0.0, &close);
    EXPECT_EQ(close.GetNumberOfPoints(), 2);
  }

  // A midpoint of probability 0 is not added.
  VORTVariable* late = Event("late", 2, Fn(MUL, {Fn(ITE, {Fn(12, {Time(), F(60)}), F(0), F(1)}), F(0.5)}));
  VORTHandle* lateHandle = BDDHandle(late, [](VORTBDDManager* m) { return m->MakeVariable(2); });
  QUILCurve step;
  calculator->AddProbabilityPoint(lateHandle, 0, &step);
  calculator->AddProbabilityPoint(lateHandle, 100, &step);
  calculator->SmoothProbabilityCurve(lateHandle, 0.0, &step);
  EXPECT_EQ(Times(Points(&step)), "0 100");
}

TEST_F(VORTCalculatorFailureIntensity, FailureIntensityCurveOfATree) {
  VORTVariable* a = Event("a", 1, Fn(EXPONENTIAL, {F(1e-3)}));
  VORTVariable* b = Event("b", 2, Fn(EXPONENTIAL, {F(2e-3)}));
  VORTVariable* top = Gate("top", Or({R(a), R(b)}));
  VORTHandle* h = BDDHandle(top, [](VORTBDDManager* m) { return m->Or(m->MakeVariable(1), m->MakeVariable(2)); });
  VORTFailureIntensityCurve curve;
  for (double t : {0.0, 100.0, 1000.0}) calculator->AddFailureIntensityPoint(h, t, &curve);
  for (VORTFailureIntensityPoint* p : Points(&curve)) {
    SCOPED_TRACE(p->GetTime());
    double qa = 1 - std::exp(-1e-3 * p->GetTime()), qb = 1 - std::exp(-2e-3 * p->GetTime());
    EXPECT_NEAR(p->GetProbability(), 1 - (1 - qa) * (1 - qb), 1e-15);
    // w = MIF(a) w(a) + MIF(b) w(b), MIF(a) = 1 - qb.
    EXPECT_NEAR(p->GetFailureIntensity(), (1 - qb) * (1 - qa) * 1e-3 + (1 - qa) * (1 - qb) * 2e-3, 1e-15);
  }
  // An existing point is kept as it is.
  curve.AddPoint(100, 0.5, 0.5);
  calculator->AddFailureIntensityPoint(h, 100, &curve);
  EXPECT_EQ(curve.LookForPoint(100)->GetFailureIntensity(), 0.5);
  // Puts back the true values at 100, replaced by 0.5 above, since the checks after smoothing
  // cover this point too. exp(-0.3) is exp(-3e-3 * 100).
  curve.AddPoint(100, 1 - std::exp(-0.3), std::exp(-0.3) * 3e-3);

  calculator->SmoothFailureIntensityCurve(h, 1e-3, &curve);
  auto points = Points(&curve);
  EXPECT_GT(points.size(), 3u);
  for (VORTFailureIntensityPoint* p : points) {
    SCOPED_TRACE(p->GetTime());
    EXPECT_NEAR(p->GetProbability(), 1 - std::exp(-3e-3 * p->GetTime()), 1e-14);
    // Both terms of the sum above are (1 - qa) * (1 - qb) times a rate, so together they make
    // exp(-3e-3 * t) * 3e-3: the two events under an or act like one with the rates added.
    EXPECT_NEAR(p->GetFailureIntensity(), std::exp(-3e-3 * p->GetTime()) * 3e-3, 1e-15);
  }
}

TEST_F(VORTCalculatorFailureIntensity, TimeToProbabilityBisectsToTheGrainOrToNeighbouringTimes) {
  // Q(t) = 1 - exp(-1e-3 t) reaches 0.5 at ln 2 / 1e-3.
  VORTHandle* h = SingleEvent(Fn(EXPONENTIAL, {F(1e-3)}));
  double exact = std::log(2.0) / 1e-3;
  struct Case {
    const char* name;
    double margin, grain, tolerance;
  };
  // Bisecting 0 to 10000 tries 5000, 2500, 1250 and 625. With a margin of 0.1 the band is 0.45 to
  // 0.55, and the probability at 625 is about 0.465, so the search can end there, 68 away from the
  // exact 693.1 and within the tolerance of 76. Reaching a grain of 1e-3 takes about 24 halvings.
  const Case cases[] = {
      {"grain 1e-3", 1e-9, 1e-3, 1e-3},
      {"band hit early", 0.1, 1e-3, 0.11 * exact},
      // A margin of 0 and a grain of 0 or less: the band is never hit, the grain never reached;
      // the search stops when the midpoint equals a bound.
      {"grain 0", 0, 0, 1e-9},
      {"negative grain", 0, -1, 1e-9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VORTTimeToProbabilityProfile profile(0.5, c.margin, 0, 10000, c.grain, 1);
    // The band is the target plus and minus margin times target. With a margin of 0 it shrinks to
    // the single value 0.5.
    profile.SetLowestAcceptedProbability(0.5 - 0.5 * c.margin);
    profile.SetHighestAcceptedProbability(0.5 + 0.5 * c.margin);
    calculator->ComputeTimeToProbability(h, &profile, 0, 10000);
    EXPECT_NEAR(profile.GetTimeFound(), exact, c.tolerance);
    // The time and the probability found have to belong to the same step, so computing at that
    // time again gives the identical double.
    EXPECT_EQ(profile.GetProbabilityFound(), calculator->ComputeProbability(h, profile.GetTimeFound()));
  }
}
