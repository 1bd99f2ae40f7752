// Tests of the calculator: the functors' values and kinds, the limits that keep NaN out of
// probabilities, the periodic-test recurrence, deep expressions, and the random deviates.
#include "vort/assessment/VORTCalculator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <vector>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/extensions/QUILManagedMatrix.h"
#include "quil/extensions/QUILManagedValue.h"
#include "quil/extensions/QUILMersenneTwisterRandomizer.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/model/VORTEmpiricalDistribution.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTParameter.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTStochasticExpression.h"

namespace {

typedef VORTStochasticExpression Expr;

// Each test builds its expressions against a fresh model and hands the outermost ones to Root, so
// a test body never deletes anything itself. The calculator starts afresh as well, which keeps one
// test's random draws from shifting those of another.
class VORTCalculatorTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Taken before the model and the calculator exist, so that the comparison in TearDown covers
    // everything a test allocates after this point.
    balance = QUILMemoryManager::GetAllocationBalance();
    model = new VORTModel(true);
    calculator = new VORTCalculator();
  }
  void TearDown() override {
    // The expressions were created with the model as argument, so they are deleted while it still
    // exists. The balance check has to come after all three deletions, or live objects would count
    // as leaks.
    for (Expr* e : owned) delete e;
    delete calculator;
    delete model;
    EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), balance);
  }
  Expr* F(double x) { return Expr::NewFloat(model, x); }
  Expr* I(int x) { return Expr::NewInt(model, x); }
  Expr* B(bool x) { return Expr::NewBool(model, x); }
  // An operation of the functor named, owned by the fixture when it is a root.
  Expr* Op(int kind, std::initializer_list<Expr*> children) {
    // The list lives only for this call and carries the argument order, which matters to the
    // functors. The children are not registered with Root; they belong to the tree whose outermost
    // expression is.
    QUILList list;
    for (Expr* c : children) list.InsertItemLast(c);
    return Expr::NewOperation(model, kind, &list);
  }
  // Returns its argument so that it can wrap a construction in place. An expression must be
  // registered once, and only when it is no child of another, because TearDown deletes every entry
  // of owned.
  Expr* Root(Expr* e) {
    owned.push_back(e);
    return e;
  }

  long balance = 0;
  VORTModel* model = nullptr;
  VORTCalculator* calculator = nullptr;
  std::vector<Expr*> owned;
};

// These numbers go straight to NewOperation as the functor kind, so they must agree with the codes
// the calculator evaluates.
enum {
  ADD = 17, MUL = 19, MIN = 39, MAX = 40, MEAN = 41, ITE = 42, SWITCH = 43, CASE = 44, DIRAC = 45,
  PERIODIC = 46, EXPONENTIAL = 47, GLM = 48, MTT = 49, DORMANT = 50, WEIBULL = 51, STANDBY = 52,
  PERIODIC_TEST = 53, BOUND_TIME = 54, FOD = 55, UNIFORM = 57, LOGUNIFORM = 58, NORMAL = 59,
  LOGNORMAL = 60, TRIANGULAR = 61, BETA = 62, GAMMA = 63, HISTOGRAM = 64, LT = 12, EQ = 10
};

TEST_F(VORTCalculatorTest, FunctorsGiveTheirValuesAndKinds) {
  // make is a function rather than a finished expression, so each tree is built inside the loop
  // under its own trace. For a BOOL case, value is 0 or 1.
  struct Case {
    const char* name;
    std::function<Expr*()> make;
    double t;
    int type;
    double value;
  };
  const int R = QUILManagedValue::DOUBLE, N = QUILManagedValue::INT, L = QUILManagedValue::BOOL;
  // Several values come from short sums. Tests at 50 and then every 100 leave 100 time units since
  // the last one at t = 150, as the test due at that instant is not yet counted: 1 - exp(-1e-3 *
  // 100). Before the first test, t = 30 counts in full. The Weibull case has ((110 - 10) / 100)^2
  // = 1 as exponent. The periodic case hits at 5 = 1 + 2 * 2 and misses at 6. The GLM tends to 1 /
  // (1 + 1) = 0.5 for large times.
  std::vector<Case> cases = {
      {"exponential at t", [&] { return Op(EXPONENTIAL, {F(0.001)}); }, 1000, R, 1 - std::exp(-1.0)},
      {"exponential at its own time", [&] { return Op(EXPONENTIAL, {F(0.001), F(10)}); }, 1000, R,
       1 - std::exp(-0.01)},
      {"periodic-test just before a test", [&] { return Op(PERIODIC_TEST, {F(1e-3), F(100), F(50)}); },
       150, R, 1 - std::exp(-0.1)},
      {"periodic-test before the first test", [&] { return Op(PERIODIC_TEST, {F(1e-3), F(100), F(50)}); },
       30, R, 1 - std::exp(-0.03)},
      {"Dirac before its delay", [&] { return Op(DIRAC, {F(5)}); }, 3, R, 0.0},
      {"Dirac at its delay", [&] { return Op(DIRAC, {F(5)}); }, 5, R, 1.0},
      {"Dirac after its delay", [&] { return Op(DIRAC, {F(5)}); }, 6, R, 1.0},
      {"Dirac with its own time", [&] { return Op(DIRAC, {F(5), F(4)}); }, 100, R, 0.0},
      {"min takes a real", [&] { return Op(MIN, {I(3), F(2.5)}); }, 0, R, 2.5},
      {"min keeps an integer", [&] { return Op(MIN, {I(3), I(4)}); }, 0, N, 3},
      {"max of negatives", [&] { return Op(MAX, {I(-3), I(-4)}); }, 0, N, -3},
      {"add of integers", [&] { return Op(ADD, {I(1), I(2)}); }, 0, N, 3},
      {"add with a real", [&] { return Op(ADD, {I(1), F(2.0)}); }, 0, R, 3.0},
      {"mul of three", [&] { return Op(MUL, {I(2), I(3), I(4)}); }, 0, N, 24},
      {"mean", [&] { return Op(MEAN, {I(1), I(2)}); }, 0, R, 1.5},
      {"Weibull at its offset", [&] { return Op(WEIBULL, {F(100), F(2), F(10)}); }, 10, R, 0.0},
      {"Weibull after its offset", [&] { return Op(WEIBULL, {F(100), F(2), F(10)}); }, 110, R,
       1 - std::exp(-1.0)},
      {"standby with k = 0", [&] { return Op(STANDBY, {I(3), I(0), I(1), F(1e-3), F(1e-4), F(0.1)}); },
       0, R, 0.0},
      // One component, one repairer: lambda/(lambda + mu).
      {"standby of one component", [&] { return Op(STANDBY, {I(1), I(1), I(1), F(1e-2), F(0), F(0.1)}); },
       0, R, 1e-2 / (1e-2 + 0.1)},
      {"GLM without rates", [&] { return Op(GLM, {F(0.5), F(0), F(0)}); }, 10, R, 0.0},
      {"GLM steady state", [&] { return Op(GLM, {F(0), F(1), F(1)}); }, 1e9, R, 0.5},
      {"MTT", [&] { return Op(MTT, {F(2), F(2), F(1e9)}); }, 0, R, 0.5},
      {"periodic hits", [&] { return Op(PERIODIC, {F(1), F(2), F(5)}); }, 0, R, 1.0},
      {"periodic misses", [&] { return Op(PERIODIC, {F(1), F(2), F(6)}); }, 0, R, 0.0},
      {"failure-on-demand bounded", [&] { return Op(FOD, {F(2), F(0)}); }, 0, R, 1.0},
      {"bound-time shifts the time", [&] {
         // The expected 5.0 is the second argument, not the case's time of 100, so bounds without
         // effect on the inner operation would show here.
         return Op(BOUND_TIME, {F(10), F(5), Expr::NewOperation(model, 6, nullptr)});
       }, 100, R, 5.0},
      {"comparison", [&] { return Op(LT, {I(1), F(1.5)}); }, 0, L, 1},
      {"eq across kinds", [&] { return Op(EQ, {I(2), F(2.0)}); }, 0, L, 1},
      {"ite takes its else branch", [&] { return Op(ITE, {B(false), I(1), I(2)}); }, 0, N, 2},
      {"switch takes the first true case", [&] {
         // The last child is a plain value, not a CASE, and serves as the default. Here the second
         // case is true, so 2 is expected and the default 3 is not used.
         return Op(SWITCH, {Op(CASE, {B(false), I(1)}), Op(CASE, {B(true), I(2)}), I(3)});
       }, 0, N, 2},
      {"switch takes its default", [&] { return Op(SWITCH, {Op(CASE, {B(false), I(1)}), I(3)}); }, 0, N, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Expr* e = Root(c.make());
    QUILManagedValue* v = calculator->Evaluate(e, c.t);
    // An assertion, because the kind decides how the value is read below. A wrong kind ends the
    // whole test, and the cases after it do not run.
    ASSERT_EQ(v->GetType(), c.type);
    if (c.type == L) {
      EXPECT_EQ(v->GetBool(), c.value != 0.0);
    } else {
      // The tolerance is absolute up to 1 and relative above it: 1e-12 for a probability, 2.4e-11
      // for the 24 of the product.
      EXPECT_NEAR(v->ToDouble(), c.value, 1e-12 * std::max(1.0, std::fabs(c.value)));
    }
  }
}

TEST_F(VORTCalculatorTest, DiracAgreesWithASteepExponential) {
  for (double t : {3.0, 5.0, 7.0}) {
    SCOPED_TRACE(t);
    double dirac = calculator->EvaluateProbability(Root(Op(DIRAC, {F(5)})), t);
    // The exponential gets its own time, 1 after the delay and 0 otherwise, so a rate of 1e6 gives
    // 1 - exp(-1e6), practically 1, or exactly 0.
    double steep = calculator->EvaluateProbability(Root(Op(EXPONENTIAL, {F(1e6), F(t - 5 > 0 ? 1 : 0)})), t);
    EXPECT_EQ(dirac, t >= 5 ? 1.0 : 0.0);
    // At the delay itself the two differ by construction: the Dirac is already 1.0, while the
    // exponential still has time 0 and gives 0.
    if (t != 5.0) {
      EXPECT_NEAR(dirac, steep, 1e-9);
    }
  }
}

TEST_F(VORTCalculatorTest, NoNaNBecomesAProbability) {
  struct Case {
    const char* name;
    std::function<Expr*()> make;
    double value;
  };
  // The expected values are limits. Without repair, failures accumulate to 1.0; without failures
  // the result stays 0.0. In the oversized case the rate ratio 1e300 / 1e-300 exceeds the range of
  // a double. The dormant product lambda * T becomes 0 once through each factor. A NaN rate gives
  // the same 0.0 as a rate of 0.
  std::vector<Case> cases = {
      {"standby without repairer", [&] { return Op(STANDBY, {I(3), I(2), I(0), F(1e-3), F(1e-4), F(0.1)}); }, 1.0},
      {"standby without repair rate", [&] { return Op(STANDBY, {I(3), I(2), I(1), F(1e-3), F(1e-4), F(0)}); }, 1.0},
      {"standby without failures", [&] { return Op(STANDBY, {I(3), I(2), I(1), F(0), F(0), F(0.1)}); }, 0.0},
      {"standby too large to tabulate",
       [&] { return Op(STANDBY, {I(3000), I(3000), I(3000), F(1e300), F(1e300), F(1e-300)}); }, 1.0},
      {"dormant at lambda T = 0", [&] { return Op(DORMANT, {F(0), F(0.5), F(100)}); }, 0.0},
      {"dormant at T = 0", [&] { return Op(DORMANT, {F(1e-3), F(0.5), F(0)}); }, 0.0},
      {"a NaN constant", [&] { return F(std::nan("")); }, 0.0},
      {"a NaN argument", [&] { return Op(EXPONENTIAL, {F(std::nan("")), F(10)}); }, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Expr* e = Root(c.make());
    double p = calculator->EvaluateProbability(e, 100);
    EXPECT_FALSE(std::isnan(p));
    EXPECT_NEAR(p, c.value, 1e-12);
    // The node must be rewritten too, not just the returned number, since later readers take the
    // value from the node.
    EXPECT_FALSE(std::isnan(e->GetValue()->ToDouble()));
  }
  // The lower bound replaces a NaN, also when it is not 0.
  Expr* e = Root(F(std::nan("")));
  // A bound of 0.25 tells replacement by the lower bound apart from replacement by 0, which the
  // cases above cannot do because their lower bound is 0.
  EXPECT_EQ(calculator->EvaluateReal(e, 0, 0.25, 1.0), 0.25);
  EXPECT_EQ(e->GetValue()->ToDouble(), 0.25);
}

// A value within the bounds leaves the node and its kind alone, so the integer 1 stays an INT.
// Clamping stores the bound as a DOUBLE, as with 20 against the upper bound 10.
TEST_F(VORTCalculatorTest, EvaluateRealRewritesOnlyWhenItClamps) {
  Expr* inside = Root(I(1));
  EXPECT_EQ(calculator->EvaluateReal(inside, 0, 0, 10), 1.0);
  EXPECT_EQ(inside->GetValue()->GetType(), QUILManagedValue::INT);
  Expr* above = Root(I(20));
  EXPECT_EQ(calculator->EvaluateReal(above, 0, 0, 10), 10.0);
  EXPECT_EQ(above->GetValue()->GetType(), QUILManagedValue::DOUBLE);
  Expr* text = Root(Expr::NewString(model, "x"));
  EXPECT_EQ(calculator->EvaluateProbability(text, 0), 0.0);
  Expr* integers = Root(Op(ADD, {I(-5), I(0)}));
  // Arguments count from 1: the 9 below clamps to 3, which the I(0) beside it could not give. The
  // real 2.0 lies within 0 to 3 and still yields 0, so only integer arguments are read.
  EXPECT_EQ(calculator->EvaluateIntegerArgument(integers, 1, 0, 3), 0);
  EXPECT_EQ(calculator->EvaluateIntegerArgument(Root(Op(ADD, {I(9), I(0)})), 1, 0, 3), 3);
  EXPECT_EQ(calculator->EvaluateIntegerArgument(Root(Op(ADD, {F(2.0), I(0)})), 1, 0, 3), 0);
}

TEST_F(VORTCalculatorTest, ParameterReferencesReadTheParameterValue) {
  VORTParameter* p = model->NewParameter(new VORTPath("p", true));
  p->GetValue()->Set(0.125);
  Expr* resolved = Root(Expr::NewParameterReference(model, new VORTPath("p", true)));
  // The reference finds its parameter through this attribute, not by comparing paths; the two
  // paths here are separate objects. The null last argument gives no deletion function, because
  // the model owns the parameter.
  resolved->GetAttributes()->SetAttribute("__REFERRED_PORT__", p, nullptr);
  EXPECT_EQ(calculator->EvaluateProbability(resolved, 0), 0.125);
  // No attribute is set on this one, so the reference is unresolved and evaluates to a real 0.0
  // instead of failing.
  Expr* missing = Root(Expr::NewParameterReference(model, new VORTPath("q", true)));
  EXPECT_EQ(calculator->Evaluate(missing, 0)->GetType(), QUILManagedValue::DOUBLE);
  EXPECT_EQ(missing->GetValue()->ToDouble(), 0.0);
  resolved->GetAttributes()->SetAttribute("__REFERRED_PORT__", nullptr, nullptr);
}

TEST_F(VORTCalculatorTest, SwitchWithoutTakenBranchKeepsItsValue) {
  Expr* e = Root(Op(SWITCH, {Op(CASE, {B(false), I(1)})}));
  // 7 is a marker that no branch could produce. With neither a true case nor a default, evaluation
  // leaves the node as it was, so a reader gets whatever was stored before.
  e->GetValue()->Set(7);
  EXPECT_EQ(calculator->Evaluate(e, 0)->GetInt(), 7);
}

TEST_F(VORTCalculatorTest, PeriodicTestReachesItsFixedPoint) {
  // Four arguments are the ten-argument form with a test of no duration and perfect detection.
  double four = calculator->EvaluateProbability(Root(Op(PERIODIC_TEST, {F(1e-3), F(0.1), F(100), F(50)})), 475);
  // The second rate repeats the first, so the extra arguments change nothing. At 475 the last test
  // was at 450, the fifth one, 25 time units earlier.
  double ten = ComputePeriodicTestUnavailability(1e-3, 1e-3, 0.1, 100, 50, 0, 0, true, 1, 0, 475);
  EXPECT_DOUBLE_EQ(four, ten);
  // Far ahead the unavailability repeats from interval to interval.
  double early = ComputePeriodicTestUnavailability(1e-3, 2e-3, 0.05, 100, 50, 0.01, 2, false, 0.9, 0.05, 50 + 500 * 100 + 30);
  // Both times lie 30 past a test, after 500 and after 5 million intervals, so a settled
  // recurrence must give the same number.
  double late = ComputePeriodicTestUnavailability(1e-3, 2e-3, 0.05, 100, 50, 0.01, 2, false, 0.9, 0.05, 50 + 5e8 + 30);
  EXPECT_NEAR(early, late, 1e-9);
  // Guards against both results agreeing merely because they are 0.
  EXPECT_GT(early, 0.0);
  // An interval tiny against the mission time: 10^12 intervals, settled by the fixed point.
  Expr* tiny = Root(Op(PERIODIC_TEST, {F(1e-3), F(2e-3), F(0.5), F(1e-3), F(0), F(0), F(1e-4), B(true),
                                       F(1), F(0)}));
  // Stepping through all 10^12 intervals would not finish in reasonable time, so returning at all
  // is part of the test. Only the range is checked.
  double p = calculator->EvaluateProbability(tiny, 1e9);
  EXPECT_GE(p, 0.0);
  EXPECT_LE(p, 1.0);
}

TEST_F(VORTCalculatorTest, DeepExpressionsEvaluateWithoutRecursion) {
  Expr* e = I(1);
  // Every turn puts the previous sum under a new one, 100000 levels deep, where one stack frame
  // per level could exhaust the stack. Only the finished tree goes to Root, as all earlier sums
  // are its descendants. The value is 1 + 100000.
  for (int i = 0; i < 100000; i++) e = Op(ADD, {e, I(1)});
  Root(e);
  EXPECT_EQ(calculator->Evaluate(e, 0)->GetInt(), 100001);
  calculator->InitializeDeviatesOfExpression(e);
}

TEST_F(VORTCalculatorTest, DeviatesHoldTheirCentralValues) {
  struct Case {
    const char* name;
    std::function<Expr*()> make;
    double value;
  };
  // Central does not always mean the average. The triangular arguments are lower bound, upper
  // bound and mode, so the mode 7 is clipped to 4 and that is the value held, whereas the mean
  // would be 3. For the lognormal it is the mean 1e-3, for the gamma the product 2 * 3. An empty
  // or zero-based loguniform range falls back to its lower bound, avoiding the logarithm of an
  // unusable ratio.
  std::vector<Case> cases = {
      {"uniform", [&] { return Op(UNIFORM, {F(0.001), F(0.003)}); }, 0.002},
      {"loguniform", [&] { return Op(LOGUNIFORM, {F(1e-4), F(1e-2)}); }, (1e-2 - 1e-4) / std::log(100.0)},
      {"loguniform of an empty range", [&] { return Op(LOGUNIFORM, {F(1e-2), F(1e-4)}); }, 1e-2},
      {"loguniform from 0", [&] { return Op(LOGUNIFORM, {F(0), F(1e-4)}); }, 0.0},
      {"normal", [&] { return Op(NORMAL, {F(3), F(1)}); }, 3},
      {"lognormal", [&] { return Op(LOGNORMAL, {F(1e-3), F(3), F(0.9)}); }, 1e-3},
      {"triangular", [&] { return Op(TRIANGULAR, {F(1), F(4), F(7)}); }, 4},
      {"beta", [&] { return Op(BETA, {F(2), F(2)}); }, 0.5},
      {"gamma", [&] { return Op(GAMMA, {F(2), F(3)}); }, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Expr* e = Root(c.make());
    calculator->InitializeDeviatesOfExpression(e);
    EXPECT_NEAR(e->GetValue()->ToDouble(), c.value, 1e-12 * std::max(1.0, c.value));
    // Evaluation leaves a deviate as it is.
    EXPECT_NEAR(calculator->EvaluateReal(e, 100, 0, 1e300), c.value, 1e-12 * std::max(1.0, c.value));
  }
  Expr* lu = Root(Op(LOGUNIFORM, {F(1e-4), F(1e-2)}));
  calculator->InitializeDeviatesOfExpression(lu);
  // Checks the formula against a number worked out separately: 0.0099 / ln(100) = 0.0099 /
  // 4.60517.
  EXPECT_NEAR(lu->GetValue()->ToDouble(), 0.00214976, 1e-8);
}

TEST_F(VORTCalculatorTest, HistogramReadsItsTable) {
  // Without a table attached, the deviate holds 0.0.
  Expr* h = Root(Expr::NewOperation(model, HISTOGRAM, nullptr));
  calculator->InitializeDeviatesOfExpression(h);
  EXPECT_EQ(h->GetValue()->ToDouble(), 0.0);
  // Two rows, 0 to 10 and 1 to 20, with the values in column 1. The central value is the middle,
  // 15, and draws stay from 10 up to but excluding 20.
  auto* d = new VORTEmpiricalDistribution(VORTEmpiricalDistribution::HISTOGRAM, "h.txt");
  d->GetTable()->SetItem(0, 0, 0.0);
  d->GetTable()->SetItem(0, 1, 10.0);
  d->GetTable()->SetItem(1, 0, 1.0);
  d->GetTable()->SetItem(1, 1, 20.0);
  d->SetFirstRow(0);
  d->SetLastRow(1);
  d->SetValueColumn(1);
  // Passing the Delete function hands the distribution to the attribute list, so the test must not
  // delete it.
  h->GetAttributes()->SetAttribute("__HISTOGRAM__", d, VORTEmpiricalDistribution::Delete);
  calculator->InitializeDeviatesOfExpression(h);
  EXPECT_DOUBLE_EQ(h->GetValue()->ToDouble(), 15.0);
  for (int i = 0; i < 100; i++) {
    calculator->DrawDeviates(h);
    EXPECT_GE(h->GetValue()->ToDouble(), 10.0);
    EXPECT_LT(h->GetValue()->ToDouble(), 20.0);
  }
}

TEST_F(VORTCalculatorTest, LoguniformDrawsSpreadOverTheRange) {
  Expr* e = Root(Op(LOGUNIFORM, {F(1e-4), F(1e-2)}));
  std::vector<double> draws;
  for (int i = 0; i < 10000; i++) {
    calculator->DrawDeviates(e);
    draws.push_back(e->GetValue()->ToDouble());
  }
  EXPECT_GE(*std::min_element(draws.begin(), draws.end()), 1e-4);
  EXPECT_LE(*std::max_element(draws.begin(), draws.end()), 1e-2);
  // Places the 5001st smallest draw at index 5000 without a full sort. For these bounds the median
  // is sqrt(1e-4 * 1e-2) = 1e-3, hence -3; a plain uniform law would give about -2.3 and fail.
  std::nth_element(draws.begin(), draws.begin() + 5000, draws.end());
  // The median of a log-uniform law is the geometric mean of its bounds.
  EXPECT_NEAR(std::log10(draws[5000]), -3.0, 0.05);
}

TEST_F(VORTCalculatorTest, TriangularDrawsFollowTheInverseDistribution) {
  Expr* e = Root(Op(TRIANGULAR, {F(1), F(4), F(10)}));  // mode clipped to 4
  double sum = 0;
  for (int i = 0; i < 10000; i++) {
    calculator->DrawDeviates(e);
    double x = e->GetValue()->ToDouble();
    ASSERT_GE(x, 1.0);
    ASSERT_LE(x, 4.0);
    sum += x;
  }
  // The standard deviation of this law is about 0.71, so the mean of 10000 draws strays by some
  // 0.007 and the tolerance leaves ample room.
  EXPECT_NEAR(sum / 10000, (1.0 + 4.0 + 4.0) / 3.0, 0.05);
  // Reproducible from the same seed, one uniform draw each.
  QUILMersenneTwisterRandomizer reference;
  reference.Reseed(12345);
  // The loop above has advanced the calculator's generator, so it is reseeded to start level with
  // the reference.
  calculator->GetRandomizer()->Reseed(12345);
  calculator->DrawDeviates(e);
  // The factor 9 below is (4 - 1) * (4 - 1), upper minus lower times mode minus lower. A draw of u
  // = 0.25 would give 1 + sqrt(2.25) = 2.5.
  double u = reference.GetUniformDeviate();
  // The mode is the upper bound: the whole mass rises towards it.
  EXPECT_DOUBLE_EQ(e->GetValue()->ToDouble(), 1.0 + std::sqrt(u * 9.0));
}

TEST_F(VORTCalculatorTest, LognormalDrawsUseTheQuantileOfTheConfidenceLevel) {
  struct Case {
    double level;
    double quantile;
  };
  // The quantile goes in steps: 0.96, just above 0.95, already expects 2.5759 and not a value in
  // between.
  for (Case c : {Case{0.9, 1.6449}, Case{0.95, 1.9599}, Case{0.96, 2.5759}, Case{0.99995, 4.4172}}) {
    SCOPED_TRACE(c.level);
    Expr* e = Root(Op(LOGNORMAL, {F(1e-3), F(3), F(c.level)}));
    QUILMersenneTwisterRandomizer reference;
    reference.Reseed(12345);
    calculator->GetRandomizer()->Reseed(12345);
    calculator->DrawDeviates(e);
    // The second argument is an error factor: for level 0.9, sigma = 1.0986 / 1.6449, about 0.668.
    // Subtracting sigma^2 / 2 in the exponent below keeps the mean of the law at 1e-3 whatever
    // sigma is.
    double sigma = std::log(3.0) / c.quantile;
    double z = reference.GetNormalDeviate();
    EXPECT_DOUBLE_EQ(e->GetValue()->ToDouble(), std::exp(z * sigma + std::log(1e-3) - sigma * sigma / 2));
  }
}

TEST_F(VORTCalculatorTest, NestedDeviatesAreSetChildrenFirst) {
  // The mean of the outer deviate is itself a deviate: its central value comes first.
  Expr* e = Root(Op(NORMAL, {Op(UNIFORM, {F(1), F(3)}), F(1)}));
  // The uniform child must receive its centre (1 + 3) / 2 = 2 before the normal deviate reads it
  // as its mean; parent first, the outer value would come from a child not yet set.
  calculator->InitializeDeviatesOfExpression(e);
  EXPECT_EQ(e->GetValue()->ToDouble(), 2.0);
  calculator->GetRandomizer()->Reseed(12345);
  calculator->DrawDeviates(e);
  QUILMersenneTwisterRandomizer reference;
  reference.Reseed(12345);
  // The reference must draw in the calculator's order, the child's uniform number first and then
  // the normal one. Both come from one sequence, so swapping them would change both values.
  double inner = 1 + reference.GetUniformDeviate() * 2;
  EXPECT_DOUBLE_EQ(e->GetValue()->ToDouble(), inner + reference.GetNormalDeviate());
}

}  // namespace
