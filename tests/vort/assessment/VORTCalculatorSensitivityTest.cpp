// Tests of the sensitivity analysis: which measures receive samples, their statistics against
// the deviates' laws, reproducibility from the calculator's seed, and the deviates left drawn.
#include "vort/assessment/VORTCalculator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "quil/extensions/QUILBinTable.h"
#include "quil/extensions/QUILManagedValue.h"
#include "quil/extensions/QUILMeasure.h"
#include "quil/extensions/QUILQuantilizer.h"
#include "tests/vort/assessment/VORTCalculatorTestHelpers.h"

namespace {

enum { MUL = 19, UNIFORM_DEVIATE = 57, NORMAL_DEVIATE = 59 };

// top = or(a, b); a = uniform-deviate(0.001, 0.003); b = mul(k, 0.01) with the parameter
// k = normal-deviate(1, 0.1).
class VORTCalculatorSensitivity : public VORTCalculatorFixture {
protected:
  void SetUp() override {
    VORTCalculatorFixture::SetUp();
    k = Parameter("k", Fn(NORMAL_DEVIATE, {F(1), F(0.1)}));
    a = Event("a", 1, Fn(UNIFORM_DEVIATE, {F(0.001), F(0.003)}));
    b = Event("b", 2, Fn(MUL, {Ref(k), F(0.01)}));
    top = Gate("top", Or({R(a), R(b)}));
    h = BDDHandle(top, [](VORTBDDManager* m) { return m->Or(m->MakeVariable(1), m->MakeVariable(2)); });
    calculator->InitializeDeviatesOfParameters(h->GetParameters());
    calculator->InitializeDeviatesOfBasicEvents(h->GetBasicEvents());
  }
  static double Mean(QUILMeasure* m) { return m->GetSum() / m->GetNumberOfValues(); }
  static double Deviation(QUILMeasure* m) {
    double n = m->GetNumberOfValues();
    return std::sqrt(std::fabs((m->GetSumOfSquares() - m->GetSum() * m->GetSum() / n) / (n - 1)));
  }

  VORTParameter* k = nullptr;
  VORTVariable *a = nullptr, *b = nullptr, *top = nullptr;
  VORTHandle* h = nullptr;
};

}  // namespace

TEST_F(VORTCalculatorSensitivity, SamplesFollowTheDeviatesOfParametersAndEvents) {
  calculator->ComputeSensitivity(h, 0, 4000, 10, 5, true, true);
  for (QUILMeasure* m : {k->GetMeasure(), a->GetMeasure(), b->GetMeasure(), top->GetMeasure()}) {
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetNumberOfValues(), 4000);
  }
  EXPECT_STREQ(k->GetMeasure()->GetName(), "k");
  EXPECT_NEAR(Mean(k->GetMeasure()), 1.0, 0.01);
  EXPECT_NEAR(Deviation(k->GetMeasure()), 0.1, 0.01);
  EXPECT_NEAR(Mean(a->GetMeasure()), 0.002, 3e-5);
  EXPECT_GE(a->GetMeasure()->GetMinimum(), 0.001);
  EXPECT_LT(a->GetMeasure()->GetMaximum(), 0.003);
  EXPECT_NEAR(Mean(b->GetMeasure()), 0.01, 1e-4);
  // The top's samples are the probabilities of or(a, b) for the same draws.
  EXPECT_NEAR(Mean(top->GetMeasure()), 0.002 + 0.01 - 0.002 * 0.01, 2e-4);
  // Only the top keeps quantiles and bins (20 values per bin asked).
  EXPECT_EQ(k->GetMeasure()->GetQuantilizer(), nullptr);
  EXPECT_EQ(a->GetMeasure()->GetBinTable(), nullptr);
  ASSERT_NE(top->GetMeasure()->GetQuantilizer(), nullptr);
  ASSERT_NE(top->GetMeasure()->GetBinTable(), nullptr);
  EXPECT_EQ(top->GetMeasure()->GetBinTable()->GetNumberOfBins(), 100);

  // The deviates keep the last draw; the last sample is the probability they give.
  double lastA = a->GetMeasure()->GetLastValue();
  EXPECT_EQ(a->GetProbability(), lastA);
  EXPECT_NE(lastA, 0.002);
  EXPECT_EQ(top->GetMeasure()->GetLastValue(), top->GetProbability());
}

TEST_F(VORTCalculatorSensitivity, WithBothFlagsOffOnlyTheTopIsSampled) {
  calculator->ComputeSensitivity(h, 0, 1, 0, 0, false, false);
  EXPECT_EQ(k->GetMeasure(), nullptr);
  EXPECT_EQ(a->GetMeasure(), nullptr);
  QUILMeasure* m = top->GetMeasure();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->GetNumberOfValues(), 1);
  EXPECT_EQ(m->GetQuantilizer(), nullptr);
  EXPECT_EQ(m->GetBinTable(), nullptr);

  // A later analysis resets every measure it uses, also those of an earlier one with quantiles.
  k->SetMeasure(new QUILMeasure("k"));
  k->GetMeasure()->SetNumberOfQuantiles(10);
  k->GetMeasure()->AddValue(5.0);
  for (int tries : {0, -3}) {
    SCOPED_TRACE(tries);
    calculator->ComputeSensitivity(h, 0, tries, 0, 0, true, false);
    EXPECT_EQ(k->GetMeasure()->GetNumberOfValues(), 0);
    EXPECT_EQ(k->GetMeasure()->GetQuantilizer(), nullptr);
    EXPECT_EQ(top->GetMeasure()->GetNumberOfValues(), 0);
  }
}

TEST_F(VORTCalculatorSensitivity, ResultsAreReproducibleFromTheSeed) {
  calculator->ComputeSensitivity(h, 0, 50, 0, 0, false, false);
  double first = top->GetMeasure()->GetSum();
  // The same calculator continues its sequence: another sum.
  calculator->ComputeSensitivity(h, 0, 50, 0, 0, false, false);
  EXPECT_NE(top->GetMeasure()->GetSum(), first);
  // A new calculator starts from the same seed: the same sum.
  delete calculator;
  calculator = new VORTCalculator();
  calculator->ComputeSensitivity(h, 0, 50, 0, 0, false, false);
  EXPECT_EQ(top->GetMeasure()->GetSum(), first);
}
