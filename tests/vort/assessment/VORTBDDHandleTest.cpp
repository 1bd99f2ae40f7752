// Tests of the diagram measures and the probability methods of BDD and ZBDD handles: the small
// cases, conditional probabilities and their states, double precision where single would lose
// the result, saturating counts, occurrences on shared diagrams, and random coherent trees
// against brute force.
#include "vort/assessment/VORTBDDHandle.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/assessment/VORTBDDEntry.h"
#include "vort/assessment/VORTBDDEntryTable.h"
#include "vort/assessment/VORTBDDManager.h"
#include "vort/assessment/VORTMinimalCutset.h"
#include "vort/model/VORTObject.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTVariable.h"

namespace {

// Checks diagram measures and probability methods against values worked out by hand or by
// enumerating truth tables. The fixture gives each test a new manager, which owns the nodes and a
// table of per-index entries holding probabilities and states; the handles compute over a node
// through that manager. Probabilities must be set on the entries before a computation reads them.
// BDDs stand for the function itself and ZBDDs for its set of products, so the exact method runs
// on the former and the cutset bounds mostly on the latter. Teardown compares the allocation
// balance with the one taken before the manager existed, so a leak in a test body fails that test.
class VORTBDDMeasures : public ::testing::Test {
protected:
  void SetUp() override {
    balance = QUILMemoryManager::GetAllocationBalance();
    m = new VORTBDDManager();
  }
  void TearDown() override {
    for (VORTVariable* v : variables) delete v;
    delete m;
    EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), balance);
  }
  void SetProbability(int index, double p) { m->GetEntryTable()->GetEntry(index)->SetProbability(p); }
  int State(int index) { return m->GetEntryTable()->GetEntry(index)->GetState(); }
  // Each call makes a new variable, even for an index already used, and the fixture keeps it until
  // TearDown; callers must not delete it.
  VORTVariable* Event(int bddIndex) {
    VORTVariable* v = new VORTVariable(nullptr, VORT_BASIC_EVENT, new VORTPath("e", false));
    v->SetBDDIndex(bddIndex);
    variables.push_back(v);
    return v;
  }
  // The ZBDD {{a}, {b}} on indexes 1 and 2.
  VORTBDDNode* AOrB() {
    VORTBDDNode* b = m->MakeZNode(2, m->GetOne(), m->GetZero());
    VORTBDDNode* f = m->MakeZNode(1, m->GetOne(), b);
    // The node f took its own reference on b, so the local one is given up here. The caller gets f
    // with one reference to release.
    VORTBDDManager::Release(b);
    return f;
  }

  long balance = 0;
  VORTBDDManager* m = nullptr;
  std::vector<VORTVariable*> variables;
};

// Minimal true sets of a monotone function of n variables given as a truth table.
std::vector<unsigned> MinimalSets(const std::vector<bool>& table) {
  std::vector<unsigned> out;
  for (unsigned s = 0; s < table.size(); s++) {
    if (!table[s]) continue;
    bool minimal = true;
    for (unsigned t = 0; t < table.size() && minimal; t++)
      if (t != s && table[t] && (t & s) == t) minimal = false;
    if (minimal) out.push_back(s);
  }
  return out;
}

// Follows one path from the root, reading bit index - 1 of the mask at each node. An index missing
// from the path does not matter in a BDD; in a ZBDD it would mean the event is absent, so this
// walk suits BDDs only.
bool Evaluate(VORTBDDManager* m, VORTBDDNode* n, unsigned mask) {
  while (!m->IsTerminal(n)) n = (mask >> (n->GetIndex() - 1)) & 1 ? n->GetThen() : n->GetElse();
  return n == m->GetOne();
}

}  // namespace

TEST_F(VORTBDDMeasures, SizesAndOrdersOfSmallDiagrams) {
  EXPECT_EQ(m->ComputeSize(m->GetZero()), 1);
  VORTBDDNode* x = m->MakeVariable(1);
  VORTBDDHandle hx(m, x);
  // Terminals count as nodes: one variable node plus zero and one.
  EXPECT_EQ(hx.ComputeSize(), 3);

  VORTBDDNode* f = AOrB();
  VORTBDDHandle h(m, f);
  EXPECT_EQ(h.ComputeSize(), 4);
  // A walk of a sub-diagram between two walks of the whole leaves no stale mark behind.
  m->ComputeNumberOfProducts(f->GetElse());
  EXPECT_EQ(h.ComputeSize(), 4);
  EXPECT_EQ(m->ComputeNumberOfProducts(f), 2.0);
  EXPECT_EQ(m->ComputeNumberOfProducts(f), 2.0);
  EXPECT_EQ(m->ComputeSizeOfSumOfProducts(f, 0.0), 2.0);
  EXPECT_EQ(m->ComputeLowestOrder(f), 1);
  EXPECT_EQ(m->ComputeHighestOrder(f), 1);
  int counts[3] = {0, 0, 0};
  // The second argument is the order counting starts from, added to each product's own order; with
  // 0, slot k holds the products of k events.
  m->CountProductsByOrder(f, 0, counts);
  EXPECT_EQ(std::vector<int>(counts, counts + 3), (std::vector<int>{0, 2, 0}));

  struct Terminal {
    VORTBDDNode* node;
    double products;
    int order;
  };
  // Zero has no product at all, hence order -1. One holds a single product, the empty one, of
  // order 0, which adds no literal to the sum of products.
  for (Terminal t : {Terminal{m->GetZero(), 0.0, -1}, Terminal{m->GetOne(), 1.0, 0}}) {
    EXPECT_EQ(m->ComputeNumberOfProducts(t.node), t.products);
    EXPECT_EQ(m->ComputeLowestOrder(t.node), t.order);
    EXPECT_EQ(m->ComputeHighestOrder(t.node), t.order);
    EXPECT_EQ(m->ComputeSizeOfSumOfProducts(t.node, 0.0), 0.0);
    VORTVariable** vars = nullptr;
    int64_t* occurrences = nullptr;
    int n = -1;
    EXPECT_EQ(m->ComputeNumbersOfOccurrences(t.node, &vars, &occurrences, &n), static_cast<int64_t>(t.products));
    delete[] vars;
    delete[] occurrences;
  }
  VORTBDDManager::Release(f);
  VORTBDDManager::Release(x);
}

TEST_F(VORTBDDMeasures, ProbabilityMethodsAndConditionals) {
  SetProbability(1, 0.5);
  SetProbability(2, 0.25);
  VORTBDDNode* a = m->MakeVariable(1);
  VORTBDDNode* b = m->MakeVariable(2);
  VORTBDDNode* ab = m->And(a, b);
  VORTBDDHandle h(m, ab);
  EXPECT_EQ(h.ComputeProbability(VORTBDDHandle::EXACT), 0.125);
  // Given event 1, only event 2 is left to decide a and b, hence 0.25.
  EXPECT_EQ(h.ComputeConditionalProbability(Event(1), true, VORTBDDHandle::EXACT), 0.25);
  // The computation forces the event's state for its own use and must put the earlier one back, be
  // it FREE here or FORCED_TRUE below.
  EXPECT_EQ(State(1), VORTBDDEntry::FREE);
  m->GetEntryTable()->GetEntry(1)->SetState(VORTBDDEntry::FORCED_TRUE);
  EXPECT_EQ(h.ComputeConditionalProbability(Event(2), false, VORTBDDHandle::EXACT), 0.0);
  EXPECT_EQ(State(1), VORTBDDEntry::FORCED_TRUE);
  // Method codes outside 1 to 4 give 0 rather than an error.
  EXPECT_EQ(h.ComputeProbability(0), 0.0);
  EXPECT_EQ(h.ComputeProbability(5), 0.0);

  // A group forced true, then every member free, also the one forced before.
  QUILList group(2, Event(1), Event(2));
  EXPECT_EQ(h.ComputeGroupConditionalProbability(&group, true, VORTBDDHandle::EXACT), 1.0);
  EXPECT_EQ(State(1), VORTBDDEntry::FREE);
  EXPECT_EQ(State(2), VORTBDDEntry::FREE);
  EXPECT_EQ(h.ComputeGroupProbability(&group), 0.125);
  QUILList none;
  // An empty group behaves as an empty product, so it gives 1, while the event of index 9, which
  // was given no probability, brings its group to 0.
  EXPECT_EQ(h.ComputeGroupProbability(&none), 1.0);
  QUILList unknown(1, Event(9));
  EXPECT_EQ(h.ComputeGroupProbability(&unknown), 0.0);

  VORTBDDNode* f = AOrB();
  // With 0.6 each, the sum of the products is 1.2, so the rare event result shows its cap at 1.
  // The other two bounds come to 1 - 0.4 * 0.4 = 0.84 and 0.6 + 0.4 * 0.6 = 0.84.
  SetProbability(1, 0.6);
  SetProbability(2, 0.6);
  VORTBDDHandle z(m, f);
  EXPECT_EQ(z.ComputeProbability(VORTBDDHandle::RARE_EVENT), 1.0);
  EXPECT_NEAR(z.ComputeProbability(VORTBDDHandle::MINCUT_UPPER_BOUND), 0.84, 1e-15);
  EXPECT_NEAR(z.ComputeProbability(VORTBDDHandle::PIVOTAL_UPPER_BOUND), 0.84, 1e-15);
  EXPECT_DOUBLE_EQ(m->ComputeMaximumProductProbability(f), 0.6);

  VORTMinimalCutset c(4);
  EXPECT_EQ(m->ComputeProductProbability(&c), 1.0);
  EXPECT_EQ(m->ComputeProductFailureIntensity(&c), 0.0);
  c.Append(1);
  c.Append(2);
  m->GetEntryTable()->GetEntry(1)->SetFailureIntensity(2.0);
  m->GetEntryTable()->GetEntry(2)->SetFailureIntensity(3.0);
  EXPECT_DOUBLE_EQ(m->ComputeProductProbability(&c), 0.36);
  // Each event's intensity is weighted by the probability of the other events in the cutset.
  EXPECT_DOUBLE_EQ(m->ComputeProductFailureIntensity(&c), 2.0 * 0.6 + 3.0 * 0.6);
  for (VORTBDDNode* n : {a, b, ab, f}) VORTBDDManager::Release(n);
}

TEST_F(VORTBDDMeasures, DoublePrecisionKeepsTinyProbabilitiesAndHugeCounts) {
  // A cutset of 20 events of 0.01: 1e-40, below the least normal float.
  VORTBDDNode* f = m->GetOne();
  // Built from the highest index up, because a child must have a larger index than its parent.
  // With zero as every else child, the diagram reads the same as a BDD and as a ZBDD of one
  // product, so all four methods must agree.
  for (int i = 20; i >= 1; i--) {
    SetProbability(i, 0.01);
    f = m->MakeNode(i, f, m->GetZero());
  }
  VORTBDDHandle h(m, f);
  for (int method = 1; method <= 4; method++) {
    SCOPED_TRACE(method);
    // The ratio is compared because an absolute tolerance of 1e-12 would accept 0 for 1e-40.
    // Working out a bound as 1 - (1 - q) would round to exactly 0 here.
    EXPECT_NEAR(h.ComputeProbability(method) / 1e-40, 1.0, 1e-12);
  }
  EXPECT_NEAR(m->ComputeMaximumProductProbability(f) / 1e-40, 1.0, 1e-12);

  // 2^200 products: beyond float and beyond 64 bits.
  VORTBDDNode* g = m->GetOne();
  // Equal children in a ZBDD leave each event free to be in a product or not, so the products are
  // all subsets of 200 events, the empty one included.
  for (int i = 200; i >= 1; i--) g = m->MakeZNode(i, g, g);
  EXPECT_EQ(m->ComputeNumberOfProducts(g), std::ldexp(1.0, 200));
  EXPECT_EQ(m->ComputeHighestOrder(g), 200);
  EXPECT_EQ(m->ComputeLowestOrder(g), 0);
  // Products per order are the binomials C(200, k), counted over the 200 nodes rather than the
  // paths; those beyond the int range saturate.
  std::vector<int> byOrder(202, 0);
  m->CountProductsByOrder(g, 1, byOrder.data());
  EXPECT_EQ(byOrder[0], 0);
  EXPECT_EQ(byOrder[1], 1);
  EXPECT_EQ(byOrder[2], 200);
  EXPECT_EQ(byOrder[3], 19900);
  // C(200, 100), shifted by the start of 1.
  EXPECT_EQ(byOrder[101], INT_MAX);
  EXPECT_EQ(byOrder[200], 200);
  EXPECT_EQ(byOrder[201], 1);
  VORTVariable** vars = nullptr;
  int64_t* occurrences = nullptr;
  int n = 0;
  EXPECT_EQ(m->ComputeNumbersOfOccurrences(g, &vars, &occurrences, &n), INT64_MAX);
  // Event 1 is in half of the products, 2^199, which still exceeds 64 bits.
  EXPECT_EQ(occurrences[1], INT64_MAX);
  delete[] vars;
  delete[] occurrences;
}

TEST_F(VORTBDDMeasures, OccurrencesCountEveryProductThroughSharedNodes) {
  // (a or b) and (c or d) as a ZBDD of minimal cutsets: the node of c shared below a and b.
  VORTBDDNode* cd = m->Or(m->MakeVariable(3), m->MakeVariable(4));
  VORTBDDNode* ab = m->Or(m->MakeVariable(1), m->MakeVariable(2));
  VORTBDDNode* bdd = m->And(ab, cd);
  VORTBDDNode* zbdd = m->BuildZBDDFromBDD(bdd);
  // Only index 2 gets a variable, so its slot in vars is filled and slot 1 stays null.
  m->GetEntryTable()->GetEntry(2)->SetVariable(Event(2));
  VORTVariable** vars = nullptr;
  int64_t* occurrences = nullptr;
  int n = 0;
  EXPECT_EQ(m->ComputeNumbersOfOccurrences(zbdd, &vars, &occurrences, &n), 4);
  EXPECT_EQ(n, 4);
  // The cutsets are ac, ad, bc and bd, so each event occurs in two. Slot 0 is skipped because the
  // arrays are read by index, from 1.
  EXPECT_EQ(std::vector<int64_t>(occurrences + 1, occurrences + 5), (std::vector<int64_t>{2, 2, 2, 2}));
  EXPECT_EQ(vars[2], variables.back());
  EXPECT_EQ(vars[1], nullptr);
  delete[] vars;
  delete[] occurrences;
}

TEST_F(VORTBDDMeasures, RandomCoherentTreesAgreeWithBruteForce) {
  // The fixed seed repeats the same trees on every run, so a failing trial can be found again by
  // its number.
  std::mt19937 random(2024);
  for (int trial = 0; trial < 60; trial++) {
    SCOPED_TRACE(trial);
    // Gives 2 to 12 events, which keeps the truth table at 4096 rows or fewer.
    int events = 2 + static_cast<int>(random() % 11);
    std::vector<double> p(events + 1);
    for (int i = 1; i <= events; i++) {
      p[i] = std::uniform_real_distribution<double>(0.01, 0.9)(random);
      SetProbability(i, p[i]);
    }
    // A random tree of and/or/2-out-of-3 gates over the events, built bottom-up.
    std::vector<VORTBDDNode*> pool;
    for (int i = 1; i <= events; i++) pool.push_back(m->MakeVariable(i));
    // A gate takes two or three diagrams out of the pool and puts one back, so the loop ends with
    // a single top that was built from every event. With only and, or and 2-out-of-3 gates the
    // function is monotone, as MinimalSets requires.
    while (pool.size() > 1) {
      size_t k = pool.size() >= 3 && random() % 3 == 0 ? 3 : 2;
      std::vector<VORTBDDNode*> args;
      for (size_t j = 0; j < k; j++) {
        size_t at = random() % pool.size();
        args.push_back(pool[at]);
        pool.erase(pool.begin() + static_cast<long>(at));
      }
      VORTBDDNode* r;
      if (k == 3) {
        VORTBDDNode* x = m->And(args[0], args[1]);
        VORTBDDNode* y = m->And(args[0], args[2]);
        VORTBDDNode* z = m->And(args[1], args[2]);
        VORTBDDNode* xy = m->Or(x, y);
        r = m->Or(xy, z);
        for (VORTBDDNode* t : {x, y, z, xy}) VORTBDDManager::Release(t);
      } else {
        r = random() % 2 ? m->And(args[0], args[1]) : m->Or(args[0], args[1]);
      }
      // The gate's result holds what it needs, so the pool's references on the arguments end here.
      for (VORTBDDNode* a : args) VORTBDDManager::Release(a);
      pool.push_back(r);
    }
    VORTBDDNode* top = pool[0];
    std::vector<bool> table(1u << events);
    double exact = 0.0;
    for (unsigned s = 0; s < table.size(); s++) {
      table[s] = Evaluate(m, top, s);
      double q = 1.0;
      // Probability of exactly this combination of events; the combinations exclude each other, so
      // summing the true ones is exact.
      for (int i = 1; i <= events; i++) q *= (s >> (i - 1)) & 1 ? p[i] : 1.0 - p[i];
      if (table[s]) exact += q;
    }
    double rea = 0.0, notMcub = 1.0;
    for (unsigned s : MinimalSets(table)) {
      double q = 1.0;
      for (int i = 1; i <= events; i++)
        if ((s >> (i - 1)) & 1) q *= p[i];
      rea += q;
      notMcub *= 1.0 - q;
    }
    VORTBDDHandle bdd(m, top);
    EXPECT_NEAR(bdd.ComputeProbability(VORTBDDHandle::EXACT), exact, 1e-12);
    VORTBDDNode* zbdd = m->BuildZBDDFromBDD(top);
    VORTBDDHandle z(m, zbdd);
    EXPECT_NEAR(z.ComputeProbability(VORTBDDHandle::RARE_EVENT), std::min(1.0, rea), 1e-12);
    EXPECT_NEAR(z.ComputeProbability(VORTBDDHandle::MINCUT_UPPER_BOUND), 1.0 - notMcub, 1e-12);
    // Only the lower side is checked: this bound may exceed the exact value but must not fall
    // below it, apart from rounding.
    EXPECT_GE(z.ComputeProbability(VORTBDDHandle::PIVOTAL_UPPER_BOUND), exact - 1e-12);
    EXPECT_EQ(m->ComputeNumberOfProducts(zbdd), static_cast<double>(MinimalSets(table).size()));
    std::vector<int> expected(events + 1, 0), byOrder(events + 1, 0);
    for (unsigned s : MinimalSets(table)) expected[static_cast<size_t>(__builtin_popcount(s))]++;
    m->CountProductsByOrder(zbdd, 0, byOrder.data());
    EXPECT_EQ(byOrder, expected);
    // Conditioning on an event agrees with the truth table restricted to it.
    double given = 0.0;
    for (unsigned s = 0; s < table.size(); s++) {
      if (!((s >> 0) & 1) || !table[s]) continue;
      double q = 1.0;
      // Starts at event 2: leaving out the factor of event 1, which is true in each row kept,
      // gives the conditional probability without a division.
      for (int i = 2; i <= events; i++) q *= (s >> (i - 1)) & 1 ? p[i] : 1.0 - p[i];
      given += q;
    }
    EXPECT_NEAR(bdd.ComputeConditionalProbability(Event(1), true, VORTBDDHandle::EXACT), given, 1e-12);
    // The one-pass conditionals of every index agree with forcing each index in turn; the
    // indexes above the events hold no node and keep the top's probability.
    std::vector<double> ifTrue(events + 3), ifFalse(events + 3);
    // Results are stored by index up to events + 2, hence the arrays of events + 3. An assertion
    // stops the test here, since the comparisons below need filled arrays.
    ASSERT_TRUE(m->ComputeConditionalProbabilities(top, events + 2, ifTrue.data(), ifFalse.data()));
    for (int i = 1; i <= events + 2; i++) {
      SCOPED_TRACE(i);
      VORTVariable* v = Event(i);
      EXPECT_NEAR(ifTrue[i], bdd.ComputeConditionalProbability(v, true, VORTBDDHandle::EXACT), 1e-12);
      EXPECT_NEAR(ifFalse[i], bdd.ComputeConditionalProbability(v, false, VORTBDDHandle::EXACT), 1e-12);
    }
    VORTBDDManager::Release(zbdd);
    VORTBDDManager::Release(top);
  }
}
