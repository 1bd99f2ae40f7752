// Tests of the importance measures of basic events and groups: the worked cases of a single
// event and of or(a, b) through BDD and BDT handles, zero denominators, the Barlow-Proschan
// factor against the failure intensity of the top, and the column titles.
#include "vort/assessment/VORTCalculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/vort/assessment/VORTCalculatorTestHelpers.h"

namespace {

enum { EXPONENTIAL = 47 };

class VORTCalculatorImportance : public VORTCalculatorFixture {
protected:
  // The measures of one event in column order.
  std::vector<double> Measures(VORTHandle* h, VORTVariable* e, unsigned selection = VORTCalculator::ALL_IMPORTANCE_MEASURES) {
    std::vector<double> m(VORTCalculator::NUMBER_OF_IMPORTANCE_MEASURES, -7.0);
    calculator->ComputeImportanceMeasures(h, e, m.data(), selection);
    return m;
  }
  std::vector<double> GroupMeasures(VORTHandle* h, QUILList* group) {
    std::vector<double> m(VORTCalculator::NUMBER_OF_IMPORTANCE_MEASURES, -7.0);
    calculator->ComputeGroupImportanceMeasures(h, group, m.data());
    return m;
  }
  static void ExpectMeasures(const std::vector<double>& got, const std::vector<double>& want) {
    for (int m = 0; m < VORTCalculator::NUMBER_OF_IMPORTANCE_MEASURES; m++) {
      SCOPED_TRACE(VORTCalculator::GetImportanceMeasureTitle(m));
      EXPECT_NEAR(got[m], want[m], 1e-12);
    }
  }
};

}  // namespace

TEST_F(VORTCalculatorImportance, TitlesInColumnOrder) {
  std::string titles;
  for (int m = 0; m < VORTCalculator::NUMBER_OF_IMPORTANCE_MEASURES; m++)
    titles += std::string(m > 0 ? " " : "") + VORTCalculator::GetImportanceMeasureTitle(m);
  EXPECT_EQ(titles, "Pr CPr1 CPr0 MIF CIF DIF RAW RRW FVF DIM BPF");
  EXPECT_EQ(VORTCalculator::GetImportanceMeasureTitle(-1), nullptr);
  EXPECT_EQ(VORTCalculator::GetImportanceMeasureTitle(VORTCalculator::NUMBER_OF_IMPORTANCE_MEASURES), nullptr);
}

TEST_F(VORTCalculatorImportance, ASingleEventTopHasRiskAchievementWorth100AndZeroReductionWorth) {
  VORTVariable* a = Event("a", 1, F(0.01));
  VORTHandle* h = BDDHandle(a, [](VORTBDDManager* m) { return m->MakeVariable(1); });
  Prepare(h, 0);
  EXPECT_EQ(calculator->ComputeTopProbability(h), 0.01);
  // RRW divides by Pr0 = 0: 0.0 by the zero-denominator rule; BPF divides by W = 0.
  ExpectMeasures(Measures(h, a), {0.01, 1, 0, 1, 1, 1, 100, 0, 1, 1, 0});
}

TEST_F(VORTCalculatorImportance, OrOfTwoEventsThroughEveryDiagram) {
  VORTVariable* a = Event("a", 1, F(0.1));
  VORTVariable* b = Event("b", 2, F(0.1));
  VORTVariable* top = Gate("top", Or({R(a), R(b)}));
  double p = 0.19;
  std::vector<double> want = {0.1, 1, 0.1, 0.9, 0.9 * 0.1 / p, 0.1 / p, 1 / p, p / 0.1, 0.1 / p, 0.5, 0};
  VORTHandle* viaBDD = BDDHandle(top, [](VORTBDDManager* m) { return m->Or(m->MakeVariable(1), m->MakeVariable(2)); });
  VORTHandle* viaBDT = BDTHandle(top, {{1}, {2}});
  viaBDT->SetQuantificationMethod(VORTBDDHandle::MINCUT_UPPER_BOUND);  // exact on disjoint cutsets
  for (VORTHandle* h : {viaBDD, viaBDT}) {
    SCOPED_TRACE(h->GetName());
    Prepare(h, 0);
    EXPECT_NEAR(calculator->ComputeTopProbability(h), p, 1e-15);
    EXPECT_NEAR(top->GetProbability(), p, 1e-15);
    ExpectMeasures(Measures(h, a), want);
    ExpectMeasures(Measures(h, b), want);
    // The conditional probabilities and MIF stay cached on the event for this time point.
    EXPECT_EQ(a->GetProbabilityIfTrue(), 1.0);
    EXPECT_NEAR(a->GetMarginalImportance(), 0.9, 1e-15);
    EXPECT_NEAR(h->GetTotalMarginalImportance(), 1.8, 1e-15);

    // Unselected columns read 0.0.
    unsigned some = (1u << VORTCalculator::MIF) | (1u << VORTCalculator::RRW);
    ExpectMeasures(Measures(h, a, some), {0, 0, 0, 0.9, 0, 0, 0, p / 0.1, 0, 0, 0});

    // A group of one event has that event's measures; the whole group is forced at once.
    QUILList justA(1, a);
    ExpectMeasures(GroupMeasures(h, &justA), want);
    calculator->ClearCachedValues(h);
    Prepare(h, 0);
    QUILList both(2, a, b);
    ExpectMeasures(GroupMeasures(h, &both), {0.01, 1, 0, 1, 0.01 / p, 0.01 / p, 1 / p, 0, 0.01 / p, 1 / 1.8, 0});
  }
}

TEST_F(VORTCalculatorImportance, AZeroTopProbabilityGivesZeroQuotients) {
  VORTVariable* a = Event("a", 1, F(0.0));
  VORTVariable* b = Event("b", 2, F(0.5));
  VORTVariable* top = Gate("top", And({R(a), R(b)}));
  VORTHandle* h = BDDHandle(top, [](VORTBDDManager* m) { return m->And(m->MakeVariable(1), m->MakeVariable(2)); });
  Prepare(h, 0);
  std::vector<double> m = Measures(h, a);
  EXPECT_EQ(m[VORTCalculator::CPR1], 0.5);
  EXPECT_EQ(m[VORTCalculator::MIF], 0.5);
  for (int k : {VORTCalculator::CIF, VORTCalculator::DIF, VORTCalculator::RAW, VORTCalculator::RRW, VORTCalculator::FVF}) {
    SCOPED_TRACE(VORTCalculator::GetImportanceMeasureTitle(k));
    EXPECT_EQ(m[k], 0.0);
  }
  // DIM's denominator, the sum of MIF, is not 0 here: 0.5 for a, 0 for b.
  EXPECT_EQ(m[VORTCalculator::DIM], 1.0);
}

TEST_F(VORTCalculatorImportance, BarlowProschanFactorsShareTheFailureIntensityOfTheTop) {
  VORTVariable* a = Event("a", 1, Fn(EXPONENTIAL, {F(1e-3)}));
  VORTVariable* b = Event("b", 2, Fn(EXPONENTIAL, {F(2e-3)}));
  VORTVariable* c = Event("c", 3, F(0.05));  // constant: no failure intensity
  VORTVariable* top = Gate("top", Or({And({R(a), R(b)}), R(c)}));
  VORTHandle* h = BDDHandle(top, [](VORTBDDManager* m) {
    return m->Or(m->And(m->MakeVariable(1), m->MakeVariable(2)), m->MakeVariable(3));
  });
  Prepare(h, 100);
  double qa = 1 - std::exp(-0.1), qb = 1 - std::exp(-0.2);
  double wa = (1 - qa) * 1e-3, wb = (1 - qb) * 2e-3;
  double mifA = qb * 0.95, mifB = qa * 0.95;
  double w = mifA * wa + mifB * wb;
  EXPECT_NEAR(h->GetFailureIntensity(), w, 1e-18);
  double sum = 0;
  for (VORTVariable* e : {a, b, c}) {
    SCOPED_TRACE(e->GetName());
    std::vector<double> m = Measures(h, e);
    sum += m[VORTCalculator::BPF];
    if (e == a) EXPECT_NEAR(m[VORTCalculator::BPF], mifA * wa / w, 1e-12);
    if (e == c) EXPECT_EQ(m[VORTCalculator::BPF], 0.0);
  }
  EXPECT_NEAR(sum, 1.0, 1e-12);
  // A group holding every basic event has a BPF of 1 whenever W is not 0.
  QUILList all(3, a, b, c);
  EXPECT_NEAR(GroupMeasures(h, &all)[VORTCalculator::BPF], 1.0, 1e-12);
}
