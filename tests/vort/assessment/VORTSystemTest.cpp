// Tests of the equation system: occurrences, value codes, bounds and presence propagation.
#include "vort/assessment/VORTSystem.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "vort/assessment/VORTSystemEquation.h"
#include "vort/assessment/VORTSystemVariable.h"

namespace {

// Defines variable `defined` of the system by equation j: k of the given (variable, sign)
// literals.
void Define(VORTSystem& s, int j, int defined, int k, std::initializer_list<std::pair<int, int>> literals) {
  VORTSystemEquation* e = s.GetEquation(j);
  e->ResizeLiterals(static_cast<int>(literals.size()));
  int l = 0;
  for (const auto& literal : literals) {
    e->GetLiterals()[l].variable = s.GetVariable(literal.first);
    e->GetLiterals()[l].sign = static_cast<unsigned char>(literal.second);
    ++l;
  }
  e->SetThreshold(k);
  e->SetDefinedVariable(s.GetVariable(defined));
  s.GetVariable(defined)->SetEquation(e);
}

}  // namespace

TEST(VORTSystem, OccurrencesListEquationsInOrderAndTheLastUnusedVariableIsTop) {
  long balance = QUILMemoryManager::GetAllocationBalance();
  {
    // 0 = or(2, 3); 1 = and(2, not 2, 3); variables 0 and 1 occur nowhere.
    VORTSystem s(4, 2);
    Define(s, 0, 0, 1, {{2, 1}, {3, 1}});
    Define(s, 1, 1, 3, {{2, 1}, {2, 0}, {3, 1}});
    s.BuildOccurrences();
    EXPECT_EQ(s.GetTopVariable(), s.GetVariable(1));
    VORTSystemVariable* v2 = s.GetVariable(2);
    ASSERT_EQ(v2->GetNumberOfPositiveOccurrences(), 2);
    EXPECT_EQ(v2->GetPositiveOccurrences()[0], s.GetEquation(0));
    EXPECT_EQ(v2->GetPositiveOccurrences()[1], s.GetEquation(1));
    ASSERT_EQ(v2->GetNumberOfNegativeOccurrences(), 1);
    EXPECT_EQ(v2->GetNegativeOccurrences()[0], s.GetEquation(1));
    EXPECT_EQ(s.GetVariable(0)->GetPositiveOccurrences(), nullptr);
  }
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), balance);
}

TEST(VORTSystem, ValueCodesAndBoundsOfSmallEquations) {
  struct Case {
    const char* name;
    int k;
    std::initializer_list<std::pair<int, int>> literals;
    int code;
    double bound;
  };
  // Leaves 1 and 2 have greatest product probabilities 0.3 and 0.6.
  const Case cases[] = {
      {"or over two leaves", 1, {{1, 1}, {2, 1}}, 0, 0.6},
      {"or over one negated leaf", 1, {{1, 0}}, 1, 1.0},
      {"and over a leaf and a negated leaf", 2, {{1, 1}, {2, 0}}, 0, 1.0},
      {"threshold 0", 0, {{1, 1}, {2, 1}}, 3, 1.0},
      {"and over two leaves", 2, {{1, 1}, {2, 1}}, 0, 0.6},
      {"threshold above the literals", 3, {{1, 1}, {2, 1}}, 2, 0.6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VORTSystem s(3, 1);
    Define(s, 0, 0, c.k, c.literals);
    s.GetVariable(1)->SetGreatestProductProbability(0.3);
    s.GetVariable(2)->SetGreatestProductProbability(0.6);
    s.BuildOccurrences();
    // Variable 2 occurs nowhere in one case: the gate is walked as such.
    VORTSystemVariable* g = s.GetVariable(0);
    s.ComputeValueCodes(g);
    EXPECT_EQ(g->GetValueCode(), c.code);
    VORTSystemEquation* e = s.GetEquation(0);
    EXPECT_EQ(e->GetThresholdCopy(), c.k);
    EXPECT_EQ(e->GetFalseThreshold(), e->GetNumberOfLiterals() - c.k + 1);
    g->ClearVisitMarks();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.GetVariable(i)->GetVisitMark(), 0);
    EXPECT_DOUBLE_EQ(s.ComputeMaximumProbability(g), c.bound);
    // A second call is answered from the memo.
    s.GetVariable(1)->SetGreatestProductProbability(0.9);
    EXPECT_DOUBLE_EQ(s.ComputeMaximumProbability(g), c.bound);
  }
}

TEST(VORTSystem, PresenceFollowsTheLeavesOfAnOr) {
  VORTSystem s(3, 1);
  Define(s, 0, 0, 1, {{1, 1}, {2, 1}});
  s.BuildOccurrences();
  s.ComputeValueCodes(s.GetTopVariable());
  VORTSystemVariable* g = s.GetVariable(0);
  VORTSystemVariable* a = s.GetVariable(1);
  VORTSystemVariable* b = s.GetVariable(2);
  EXPECT_EQ(s.GetEquation(0)->GetPresenceCounter(), 1);
  a->MakePresent();
  EXPECT_EQ(g->GetPresence(), 1);
  a->MakePresent();
  EXPECT_EQ(s.GetEquation(0)->GetPresenceCounter(), 0);
  b->MakePresent();
  EXPECT_EQ(g->GetPresence(), 1);
  EXPECT_EQ(s.GetEquation(0)->GetPresenceCounter(), -1);
  a->MakeAbsent();
  EXPECT_EQ(g->GetPresence(), 1);
  b->MakeAbsent();
  EXPECT_EQ(g->GetPresence(), 0);
  EXPECT_EQ(s.GetEquation(0)->GetPresenceCounter(), 1);
}

TEST(VORTSystem, RepeatedAndNegatedLiteralsMoveThePresenceCounter) {
  // 0 = atleast 2 (1, 1, not 2): 1 present alone makes it true; 2 present makes the negation
  // absent.
  VORTSystem s(3, 1);
  Define(s, 0, 0, 2, {{1, 1}, {1, 1}, {2, 0}});
  s.BuildOccurrences();
  ASSERT_EQ(s.GetVariable(1)->GetNumberOfPositiveOccurrences(), 2);
  s.ComputeValueCodes(s.GetTopVariable());
  // Leaf 2 is absent, so its negative literal counts.
  EXPECT_EQ(s.GetEquation(0)->GetPresenceCounter(), 1);
  s.GetVariable(1)->MakePresent();
  EXPECT_EQ(s.GetEquation(0)->GetPresenceCounter(), -1);
  EXPECT_EQ(s.GetVariable(0)->GetPresence(), 1);
  s.GetVariable(2)->MakePresent();
  EXPECT_EQ(s.GetEquation(0)->GetPresenceCounter(), 0);
  EXPECT_EQ(s.GetVariable(0)->GetPresence(), 1);
  s.GetVariable(1)->MakeAbsent();
  EXPECT_EQ(s.GetEquation(0)->GetPresenceCounter(), 2);
  EXPECT_EQ(s.GetVariable(0)->GetPresence(), 0);
}

TEST(VORTSystem, LongChainOfAlternatingGatesGoesThroughEveryWalk) {
  // Gate i (0 <= i < n) is and/or over gate i + 1 and leaf n + i; the last gate's gate child is
  // leaf 2n.
  const int n = 100000;
  VORTSystem s(2 * n + 1, n);
  for (int i = 0; i < n; ++i) {
    int below = i + 1 < n ? i + 1 : 2 * n;
    Define(s, i, i, i % 2 == 0 ? 2 : 1, {{below, 1}, {n + i, 1}});
  }
  for (int i = n; i <= 2 * n; ++i) s.GetVariable(i)->SetGreatestProductProbability(0.5);
  s.BuildOccurrences();
  ASSERT_EQ(s.GetTopVariable(), s.GetVariable(0));
  s.ComputeValueCodes(s.GetTopVariable());
  s.GetTopVariable()->ClearVisitMarks();
  EXPECT_EQ(s.GetVariable(2 * n)->GetVisitMark(), 0);
  EXPECT_DOUBLE_EQ(s.ComputeMaximumProbability(s.GetTopVariable()), 0.5);
  s.GetTopVariable()->ClearVisitMarks();
  // Every leaf present makes the whole chain present through one long propagation.
  for (int i = 2 * n; i >= n; --i) s.GetVariable(i)->MakePresent();
  EXPECT_EQ(s.GetTopVariable()->GetPresence(), 1);
  // The deepest leaf absent: and-gates fail up to the first or above.
  s.GetVariable(2 * n)->MakeAbsent();
  EXPECT_EQ(s.GetVariable(n - 1)->GetPresence(), n % 2 == 0 ? 1 : 0);
  for (int i = n; i < 2 * n; ++i) s.GetVariable(i)->MakeAbsent();
  EXPECT_EQ(s.GetTopVariable()->GetPresence(), 0);
}

TEST(VORTSystem, ResetClearsLinksAndNamesAndTheIndex) {
  long balance = QUILMemoryManager::GetAllocationBalance();
  {
    VORTSystem s(2, 1);
    s.SetName("h");
    s.GetVariable(0)->SetName("g");
    s.GetVariable(1)->SetName("a");
    Define(s, 0, 0, 1, {{1, 1}});
    s.BuildOccurrences();
    s.Reset();
    EXPECT_EQ(s.GetName(), nullptr);
    EXPECT_EQ(s.GetTopVariable(), nullptr);
    EXPECT_EQ(s.GetVariable(0)->GetEquation(), nullptr);
    EXPECT_EQ(s.GetVariable(1)->GetNumberOfPositiveOccurrences(), 0);
    EXPECT_EQ(s.GetEquation(0)->GetNumberOfLiterals(), 0);
    EXPECT_EQ(s.GetVariable(1)->GetName(), nullptr);
  }
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), balance);
}

TEST(VORTSystemVariable, CompareByNamePutsAMissingNameFirst) {
  VORTSystemVariable a, b, none;
  a.SetName("a");
  b.SetName("b");
  EXPECT_LT(VORTSystemVariable::CompareByName(&a, &b), 0);
  EXPECT_GT(VORTSystemVariable::CompareByName(&b, &a), 0);
  EXPECT_LT(VORTSystemVariable::CompareByName(&none, &a), 0);
  EXPECT_EQ(VORTSystemVariable::CompareByName(&a, &a), 0);
}
