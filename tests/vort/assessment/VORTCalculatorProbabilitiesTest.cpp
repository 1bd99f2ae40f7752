// Tests of the probabilities at a mission time: parameter chains, basic events, the top of BDD,
// ZBDD, BDT and system handles on one small tree with a known probability, the caches per time
// and per group, and the term statistics (kinds and depth).
#include "vort/assessment/VORTCalculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "quil/extensions/QUILManagedValue.h"
#include "tests/vort/assessment/VORTCalculatorTestHelpers.h"
#include "vort/assessment/VORTBDDEntryTable.h"
#include "vort/assessment/VORTBDTEntry.h"
#include "vort/assessment/VORTBDTEntryTable.h"

namespace {

enum { MUL = 19, EXPONENTIAL = 47 };
const double T = 8760;

// top = or(G1, c), G1 = and(a, b); a = 1e-3, b = exponential(lambda) with lambda = 2 * base and
// base = 5e-5, c = 2e-3. BDD indexes a 1, b 2, c 3; BDT indexes the same.
class VORTCalculatorProbabilities : public VORTCalculatorFixture {
protected:
  void SetUp() override {
    VORTCalculatorFixture::SetUp();
    base = Parameter("base", Expr::NewFloat(model, 5e-5));
    lambda = Parameter("lambda", Expr::NewOperation(model, MUL, Ref(base), Expr::NewFloat(model, 2.0)));
    a = Event("a", 1, Expr::NewFloat(model, 1e-3));
    b = Event("b", 2, Expr::NewOperation(model, EXPONENTIAL, Ref(lambda), nullptr));
    c = Event("c", 3, Expr::NewFloat(model, 2e-3));
    g1 = Gate("G1", And({R(a), R(b)}));
    top = Gate("top", Or({R(g1), R(c)}));
  }
  // Tests also hang handles on top by hand.
  void TearDown() override {
    top->DeleteHandles();
    VORTCalculatorFixture::TearDown();
  }

  // The BDD of the top on the fixture's manager, under a BDD handle.
  VORTHandle* BDDHandle() {
    return VORTCalculatorFixture::BDDHandle(top, [](VORTBDDManager* m) {
      return m->Or(m->And(m->MakeVariable(1), m->MakeVariable(2)), m->MakeVariable(3));
    });
  }
  // The BDT of the products {a, b} and {c}.
  VORTHandle* BDTHandle() { return VORTCalculatorFixture::BDTHandle(top, {{1, 2}, {3}}); }

  static double Exact(double t) {
    double pb = 1 - std::exp(-1e-4 * t);
    return 1 - (1 - 1e-3 * pb) * (1 - 2e-3);
  }

  VORTParameter* base = nullptr;
  VORTParameter* lambda = nullptr;
  VORTVariable *a = nullptr, *b = nullptr, *c = nullptr, *g1 = nullptr, *top = nullptr;
};

}  // namespace

TEST_F(VORTCalculatorProbabilities, GateProbabilitiesFollowTheParameterChain) {
  g1->SetProbability(0.5);
  calculator->ComputeProbabilities(top, T);
  EXPECT_DOUBLE_EQ(lambda->GetValue()->ToDouble(), 1e-4);
  EXPECT_EQ(a->GetProbability(), 1e-3);
  EXPECT_NEAR(b->GetProbability(), 1 - std::exp(-0.876), 1e-15);
  EXPECT_EQ(c->GetProbability(), 2e-3);
  EXPECT_EQ(a->GetProbabilityIfTrue(), -1.0);
  EXPECT_EQ(a->GetMarginalImportance(), -1.0);
  EXPECT_EQ(top->GetProbability(), -1.0);
  // Gates are not basic events: G1 keeps what it held.
  EXPECT_EQ(g1->GetProbability(), 0.5);

  // An event of unstated kind counts as a basic event; a basic-event top is reset and computed.
  VORTVariable* unstated = model->NewVariable(VORT_EVENT, new VORTPath("u", false));
  unstated->SetProbabilityExpression(Expr::NewFloat(model, 0.25));
  VORTVariable* withUnstated = Gate("W", Or({R(unstated), R(a)}));
  withUnstated->SetProbability(0.5);
  calculator->ComputeProbabilities(withUnstated, T);
  EXPECT_EQ(unstated->GetProbability(), 0.25);
  EXPECT_EQ(withUnstated->GetProbability(), -1.0);
  c->SetProbability(0.5);
  calculator->ComputeProbabilities(c, T);
  EXPECT_EQ(c->GetProbability(), 2e-3);

  // A new time re-evaluates the whole chain.
  calculator->ComputeProbabilities(top, 100);
  EXPECT_NEAR(b->GetProbability(), 1 - std::exp(-0.01), 1e-15);
}

TEST_F(VORTCalculatorProbabilities, ListsAreEvaluatedInOrderWithTheirDefaults) {
  // Listed after the parameter it reads, lambda sees base's last value; listed before, the old one.
  QUILList order(2, lambda, base);
  base->GetValue()->Set(1.0);
  calculator->ComputeValuesOfParameters(&order, 0);
  EXPECT_EQ(lambda->GetValue()->ToDouble(), 2.0);
  EXPECT_EQ(base->GetValue()->ToDouble(), 5e-5);

  VORTParameter* bare = model->NewParameter(new VORTPath("bare", true));
  bare->GetValue()->Set(3);
  QUILList single(1, bare);
  calculator->ComputeValuesOfParameters(&single, 0);
  EXPECT_EQ(bare->GetValue()->GetType(), QUILManagedValue::DOUBLE);
  EXPECT_EQ(bare->GetValue()->ToDouble(), 0.0);

  // Without probability expression: 1.0; above 1: clamped and the node rewritten.
  VORTVariable* none = Event("none", 4, nullptr);
  Expr* big = Expr::NewFloat(model, 1.7);
  VORTVariable* over = Event("over", 5, big);
  QUILList events(2, none, over);
  calculator->ComputeProbabilitiesOfBasicEvents(&events, 0);
  EXPECT_EQ(none->GetProbability(), 1.0);
  EXPECT_EQ(over->GetProbability(), 1.0);
  EXPECT_EQ(big->GetValue()->GetType(), QUILManagedValue::DOUBLE);
  EXPECT_EQ(big->GetValue()->ToDouble(), 1.0);
}

TEST_F(VORTCalculatorProbabilities, HandlesOfEachKindGiveTheTopProbability) {
  VORTHandle* h = BDDHandle();
  EXPECT_NEAR(calculator->ComputeProbability(h, T), 0.00258239, 5e-9);
  EXPECT_NEAR(top->GetProbability(), Exact(T), 1e-15);
  // A second time: the caches are cleared, nothing from the first time is reused.
  EXPECT_NEAR(calculator->ComputeProbability(h, 1000), Exact(1000), 1e-15);
  // The handle's method code reaches the diagram (rare-event approximation here).
  h->SetQuantificationMethod(2);
  double rare = calculator->ComputeProbability(h, T);
  EXPECT_EQ(rare, h->GetBDDHandle()->ComputeProbability(2));
  EXPECT_EQ(top->GetProbability(), rare);
  EXPECT_GT(rare, Exact(T));
  double pb = 1 - std::exp(-1e-4 * T);

  VORTBDDHandle* zroot = nullptr;
  {
    VORTBDDNode* cz = bdd->MakeZNode(3, bdd->GetOne(), bdd->GetZero());
    VORTBDDNode* bz = bdd->MakeZNode(2, bdd->GetOne(), bdd->GetZero());
    VORTBDDNode* abz = bdd->MakeZNode(1, bz, cz);
    VORTBDDManager::Release(bz);
    VORTBDDManager::Release(cz);
    zroot = new VORTBDDHandle(bdd, abz);
  }
  VORTHandle* z = top->NewZBDDHandle("zbdd", zroot);
  EXPECT_NEAR(calculator->ComputeProbability(z, T), 1e-3 * pb + 2e-3, 1e-15);

  VORTHandle* t = BDTHandle();
  EXPECT_NEAR(calculator->ComputeProbability(t, T), 1e-3 * pb + 2e-3, 1e-15);

  VORTHandle system(VORTHandle::SYSTEM, top, "system");
  EXPECT_EQ(calculator->ComputeProbability(&system, T), -1.0);
  EXPECT_EQ(top->GetProbability(), -1.0);
  // The system's basic events were still evaluated.
  EXPECT_NEAR(b->GetProbability(), pb, 1e-15);
}

TEST_F(VORTCalculatorProbabilities, ABasicEventTopIsItsOwnProbability) {
  bdd = new VORTBDDManager();
  VORTHandle* h = c->NewBDDHandle("bdd", new VORTBDDHandle(bdd, bdd->MakeVariable(3)));
  EXPECT_EQ(calculator->ComputeProbability(h, T), 2e-3);
  c->DeleteHandles();
}

TEST_F(VORTCalculatorProbabilities, ClearingResetsEveryMeasureAndTheGroupCaches) {
  VORTHandle* h = BDDHandle();
  for (VORTVariable* v : {a, b, c, top}) {
    v->SetProbability(0.5);
    v->SetFailureIntensity(0.5);
    v->SetProbabilityIfFalse(0.5);
    v->SetProbabilityIfTrue(0.5);
    v->SetMarginalImportance(0.5);
  }
  h->SetGroupProbability(0.5);
  calculator->ClearCachedValues(h);
  for (VORTVariable* v : {a, b, c, top}) {
    SCOPED_TRACE(v->GetName());
    EXPECT_EQ(v->GetProbability(), -1.0);
    EXPECT_EQ(v->GetFailureIntensity(), -1.0);
    EXPECT_EQ(v->GetProbabilityIfFalse(), -1.0);
    EXPECT_EQ(v->GetProbabilityIfTrue(), -1.0);
    EXPECT_EQ(v->GetMarginalImportance(), -1.0);
  }
  EXPECT_EQ(h->GetGroupProbability(), -1.0);
  EXPECT_EQ(h->GetGroupProbabilityIfTrue(), -1.0);
  EXPECT_EQ(h->GetGroupProbabilityIfFalse(), -1.0);
}

TEST_F(VORTCalculatorProbabilities, GroupProbabilitiesAreCachedPerGroupAndTime) {
  double pb = 1 - std::exp(-1e-4 * T);
  VORTVariable* unknown = Event("unknown", 9, nullptr);
  struct Case {
    const char* name;
    VORTHandle* handle;
  };
  VORTHandle* bddHandle = BDDHandle();
  VORTHandle* bdtHandle = BDTHandle();
  for (const Case& k : {Case{"BDD", bddHandle}, Case{"BDT", bdtHandle}}) {
    SCOPED_TRACE(k.name);
    calculator->ComputeProbability(k.handle, T);
    QUILList ab(2, a, b);
    EXPECT_NEAR(calculator->ComputeProbabilityOfGroup(k.handle, &ab), 1e-3 * pb, 1e-18);
    // Cached: another group reads the first group's value until the caches are cleared.
    QUILList justC(1, c);
    EXPECT_NEAR(calculator->ComputeProbabilityOfGroup(k.handle, &justC), 1e-3 * pb, 1e-18);
    calculator->ClearCachedValues(k.handle);
    EXPECT_EQ(calculator->ComputeProbabilityOfGroup(k.handle, &justC), 2e-3);
    // Another time: cleared by the computation, then the group's own product at that time.
    calculator->ComputeProbability(k.handle, 1000);
    EXPECT_NEAR(calculator->ComputeProbabilityOfGroup(k.handle, &ab), 1e-3 * (1 - std::exp(-0.1)), 1e-18);
    // A variable without entry counts 0.0; an empty group 1.0.
    calculator->ClearCachedValues(k.handle);
    QUILList withUnknown(2, a, unknown);
    EXPECT_EQ(calculator->ComputeProbabilityOfGroup(k.handle, &withUnknown), 0.0);
    calculator->ClearCachedValues(k.handle);
    QUILList empty;
    EXPECT_EQ(calculator->ComputeProbabilityOfGroup(k.handle, &empty), 1.0);
  }
  VORTHandle system(VORTHandle::SYSTEM, top, "system");
  system.SetGroupProbability(-1.0);
  QUILList ab(2, a, b);
  EXPECT_EQ(calculator->ComputeProbabilityOfGroup(&system, &ab), -1.0);
}

TEST_F(VORTCalculatorProbabilities, TermKindsAndDepth) {
  // H = and(a, or(b, c)) has depth 2; top = or(G1, c) has depth 1 + depth(G1) = 2.
  VORTVariable* h = Gate("H", And({R(a), Or({R(b), R(c)}), VORTGate::NewConstant(model, true)}));
  int counts[10] = {0};
  VORTCalculator::CountTermKinds(h->GetDefinition(), counts);
  EXPECT_EQ(counts[0], 3);  // references, not followed
  EXPECT_EQ(counts[1], 1);
  EXPECT_EQ(counts[2], 1);
  EXPECT_EQ(counts[3], 1);

  EXPECT_EQ(VORTCalculator::ComputeDepth(h), 2);
  EXPECT_EQ(h->GetAttributes()->GetAttributeValueAsInt("__DEPTH__", -1), 2);
  // The stored depth is returned, not recomputed.
  h->GetAttributes()->SetAttribute("__DEPTH__", 7);
  EXPECT_EQ(VORTCalculator::ComputeDepth(h), 7);

  EXPECT_EQ(VORTCalculator::ComputeDepth(top), 2);
  EXPECT_EQ(g1->GetAttributes()->GetAttributeValueAsInt("__DEPTH__", -1), 1);
  EXPECT_EQ(VORTCalculator::ComputeDepth(a), 0);
  VORTVariable* empty = Gate("E", And({}));
  EXPECT_EQ(VORTCalculator::ComputeDepth(empty), 1);
}

TEST_F(VORTCalculatorProbabilities, DepthOfALongChainNeedsNoRecursion) {
  VORTVariable* previous = a;
  for (int i = 0; i < 20000; i++) previous = Gate(("g" + std::to_string(i)).c_str(), And({R(previous)}));
  EXPECT_EQ(VORTCalculator::ComputeDepth(previous), 20000);
}

TEST_F(VORTCalculatorProbabilities, AGateThroughItselfEndsTheDepthWalk) {
  // The checker reports such loops; the walk must still end.
  VORTVariable* loop = Gate("L", nullptr);
  loop->SetDefinition(Or({R(a), And({R(loop), R(b)})}));
  EXPECT_EQ(VORTCalculator::ComputeDepth(loop), 2);
  loop->SetDefinition(nullptr);
}
