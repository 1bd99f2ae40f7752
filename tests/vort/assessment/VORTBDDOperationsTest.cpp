// Tests of the BDD and ZBDD operations: terminal rules and identities on random formulas with a
// fixed seed, minimal cutsets through the plain and weighted conversions and Without checked
// against brute force, the weighted cache in both call orders, and diagrams too deep for recursion.
#include "vort/assessment/VORTBDDManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "quil/extensions/QUILException.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "vort/assessment/VORTBDDCache.h"
#include "vort/assessment/VORTBDDEntry.h"
#include "vort/assessment/VORTBDDEntryTable.h"
#include "vort/assessment/VORTBDDPage.h"
#include "vort/assessment/VORTBDDUniqueTable.h"

namespace {

typedef std::set<std::vector<int>> Family;

// The value of a BDD under an assignment (bit i - 1 of mask for index i).
bool Evaluate(VORTBDDManager* m, VORTBDDNode* n, unsigned mask) {
  while (!m->IsTerminal(n)) n = (mask >> (n->GetIndex() - 1)) & 1 ? n->thenChild : n->elseChild;
  return n == m->GetOne();
}

std::string TruthTable(VORTBDDManager* m, VORTBDDNode* n, int variables) {
  std::string out;
  for (unsigned mask = 0; mask < (1u << variables); mask++) out += Evaluate(m, n, mask) ? '1' : '0';
  return out;
}

// The products of a ZBDD (small diagrams only).
void CollectProducts(VORTBDDManager* m, VORTBDDNode* n, std::vector<int>& path, Family& out) {
  if (n == m->GetZero()) return;
  if (n == m->GetOne()) {
    out.insert(path);
    return;
  }
  path.push_back(n->GetIndex());
  CollectProducts(m, n->thenChild, path, out);
  path.pop_back();
  CollectProducts(m, n->elseChild, path, out);
}

Family Products(VORTBDDManager* m, VORTBDDNode* n) {
  Family out;
  std::vector<int> path;
  CollectProducts(m, n, path, out);
  return out;
}

std::string Show(const Family& family) {
  std::string out;
  for (const std::vector<int>& p : family) {
    out += "{";
    for (size_t i = 0; i < p.size(); i++) out += (i ? "," : "") + std::to_string(p[i]);
    out += "}";
  }
  return out;
}

// Minimal true sets of a monotone BDD whose weight (sum of weights) is at most the budget.
Family MinimalSolutions(VORTBDDManager* m, VORTBDDNode* n, int variables, const std::vector<double>& weight,
                        double budget) {
  std::vector<unsigned> solutions;
  for (unsigned mask = 0; mask < (1u << variables); mask++)
    if (Evaluate(m, n, mask)) solutions.push_back(mask);
  Family out;
  for (unsigned s : solutions) {
    bool minimal = true;
    for (unsigned t : solutions)
      if (t != s && (t & s) == t) minimal = false;
    if (!minimal) continue;
    std::vector<int> p;
    double w = 0;
    for (int i = 0; i < variables; i++)
      if ((s >> i) & 1) {
        p.push_back(i + 1);
        w += weight[i];
      }
    if (w <= budget) out.insert(p);
  }
  return out;
}

class VORTBDDOperations : public ::testing::Test {
protected:
  void SetUp() override {
    balance = QUILMemoryManager::GetAllocationBalance();
    m = new VORTBDDManager();
  }
  void TearDown() override {
    delete m;
    EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), balance);
  }
  // A random formula over variables 1..n; monotone formulas use only And and Or.
  VORTBDDNode* Random(std::mt19937& rng, int n, int depth, bool monotone) {
    if (depth == 0 || rng() % 4 == 0) return m->MakeVariable(1 + static_cast<int>(rng() % n));
    VORTBDDNode* a = Random(rng, n, depth - 1, monotone);
    VORTBDDNode* r;
    int choice = static_cast<int>(rng() % (monotone ? 2 : 3));
    if (choice == 2) {
      r = m->Not(a);
    } else {
      VORTBDDNode* b = Random(rng, n, depth - 1, monotone);
      r = choice == 0 ? m->And(a, b) : m->Or(a, b);
      VORTBDDManager::Release(b);
    }
    VORTBDDManager::Release(a);
    return r;
  }

  // A garbage collection, its progress lines kept off the test's output.
  void Collect() {
    testing::internal::CaptureStdout();
    m->GetUniqueTable()->CollectGarbage();
    testing::internal::GetCapturedStdout();
  }
  // The nodes a collection leaves in the store.
  int ActiveAfterCollection() {
    Collect();
    int active = 0;
    for (VORTBDDPage* p = m->GetUniqueTable()->GetFirstPage(); p != nullptr; p = p->GetNextPage())
      active += p->CountActiveNodes();
    return active;
  }

  long balance = 0;
  VORTBDDManager* m = nullptr;
};

}  // namespace

TEST_F(VORTBDDOperations, TerminalRulesReturnOperandsWithAReference) {
  VORTBDDNode* zero = m->GetZero();
  VORTBDDNode* one = m->GetOne();
  VORTBDDNode* a = m->MakeVariable(1);
  VORTBDDNode* b = m->MakeVariable(2);
  VORTBDDNode* f = m->Or(a, b);
  int count = f->GetReferenceCount();
  EXPECT_EQ(m->And(f, f), f);
  EXPECT_EQ(m->Or(f, f), f);
  EXPECT_EQ(m->And(f, one), f);
  EXPECT_EQ(m->And(one, f), f);
  EXPECT_EQ(m->Or(f, zero), f);
  EXPECT_EQ(f->GetReferenceCount(), count + 5);
  EXPECT_EQ(m->And(f, zero), zero);
  EXPECT_EQ(m->Or(one, f), one);
  int before = m->GetCache()->CountRecordedOperations();
  VORTBDDNode* g = m->And(a, b);
  int after = m->GetCache()->CountRecordedOperations();
  EXPECT_EQ(m->And(b, a), g);
  EXPECT_EQ(m->GetCache()->CountRecordedOperations(), after);
  EXPECT_GT(after, before);
  VORTBDDNode* n = m->Not(g);
  EXPECT_EQ(m->Not(n), g);
  EXPECT_EQ(m->Not(one), zero);
  EXPECT_EQ(m->And(nullptr, f), nullptr);
}

TEST_F(VORTBDDOperations, IdentitiesHoldOnRandomFormulas) {
  std::mt19937 rng(20261217);
  const int n = 7;
  for (int round = 0; round < 150; round++) {
    VORTBDDNode* f = Random(rng, n, 5, false);
    VORTBDDNode* g = Random(rng, n, 5, false);
    VORTBDDNode* k = Random(rng, n, 3, false);
    VORTBDDNode* nf = m->Not(f);
    VORTBDDNode* ng = m->Not(g);
    VORTBDDNode* nor = m->Or(nf, ng);
    VORTBDDNode* lhs = m->And(f, g);
    VORTBDDNode* rhs = m->Not(nor);
    ASSERT_EQ(lhs, rhs) << TruthTable(m, lhs, n) << " / " << TruthTable(m, rhs, n);
    VORTBDDNode* ite = m->IfThenElse(k, f, g);
    std::string expected;
    for (unsigned mask = 0; mask < (1u << n); mask++)
      expected += (Evaluate(m, k, mask) ? Evaluate(m, f, mask) : Evaluate(m, g, mask)) ? '1' : '0';
    ASSERT_EQ(TruthTable(m, ite, n), expected);
    for (VORTBDDNode* x : {f, g, k, nf, ng, nor, lhs, rhs, ite}) VORTBDDManager::Release(x);
    if (round % 50 == 0) ASSERT_EQ(m->CheckTables(), 0);
  }
  // Everything released: a collection frees every node.
  EXPECT_EQ(ActiveAfterCollection(), 0);
  EXPECT_EQ(m->CheckTables(), 0);
}

TEST_F(VORTBDDOperations, MinimalCutsetsOfASmallFaultTree) {
  // (a and b) or c with a before b before c: the path a, not b, c gives no product {a, c}.
  VORTBDDNode* a = m->MakeVariable(1);
  VORTBDDNode* b = m->MakeVariable(2);
  VORTBDDNode* c = m->MakeVariable(3);
  VORTBDDNode* ab = m->And(a, b);
  VORTBDDNode* top = m->Or(ab, c);
  VORTBDDNode* z = m->BuildZBDDFromBDD(top);
  EXPECT_EQ(Show(Products(m, z)), "{1,2}{3}");
  // Every route gives the same cutsets: weighted with a budget above every product, and with a
  // budget that keeps only the single event.
  for (int i = 1; i <= 3; i++) m->GetEntryTable()->GetEntry(i)->SetProbability(0.1);
  m->SetWeights(10.0);
  VORTBDDNode* wz = m->BuildWZBDDFromBDD(top, 2.5);
  EXPECT_EQ(Show(Products(m, wz)), "{1,2}{3}");
  VORTBDDNode* wz1 = m->BuildWZBDDFromBDD(top, 1.5);
  EXPECT_EQ(Show(Products(m, wz1)), "{3}");
  VORTBDDNode* wb = m->WeightedRestrict(top, 1.5);
  VORTBDDNode* wbz = m->BuildZBDDFromBDD(wb);
  EXPECT_EQ(Show(Products(m, wbz)), "{3}");
  EXPECT_EQ(m->BuildWZBDDFromBDD(top, -1.0), m->GetZero());
}

TEST_F(VORTBDDOperations, WithoutEdgeCases) {
  VORTBDDNode* zero = m->GetZero();
  VORTBDDNode* one = m->GetOne();
  VORTBDDNode* a = m->MakeZNode(1, one, zero);
  VORTBDDNode* b = m->MakeZNode(2, one, zero);
  VORTBDDNode* ab = m->MakeZNode(1, b, zero);
  VORTBDDNode* family = m->MakeZNode(1, b, b);  // {{a, b}, {b}}
  EXPECT_EQ(m->Without(a, one), zero);
  EXPECT_EQ(m->Without(a, a), zero);
  EXPECT_EQ(m->Without(zero, a), zero);
  EXPECT_EQ(m->Without(one, a), one);
  EXPECT_EQ(m->Without(a, zero), a);
  EXPECT_EQ(Show(Products(m, m->Without(family, b))), "");
  EXPECT_EQ(Show(Products(m, m->Without(family, a))), "{2}");
  EXPECT_EQ(Show(Products(m, m->Without(family, ab))), "{2}");
  EXPECT_EQ(Show(Products(m, m->Without(ab, family))), "");
}

TEST_F(VORTBDDOperations, ConversionsMatchBruteForceOnRandomMonotoneFormulas) {
  std::mt19937 rng(42);
  const int n = 7;
  std::vector<double> weight(n);
  for (int i = 0; i < n; i++) {
    double p = 0.05 + 0.1 * i;
    m->GetEntryTable()->GetEntry(i + 1)->SetProbability(p);
    weight[i] = -std::log(p) / std::log(10.0);
  }
  m->SetWeights(10.0);
  for (int round = 0; round < 80; round++) {
    SCOPED_TRACE(round);
    VORTBDDNode* f = Random(rng, n, 5, true);
    VORTBDDNode* z = m->BuildZBDDFromBDD(f);
    ASSERT_EQ(Show(Products(m, z)), Show(MinimalSolutions(m, f, n, weight, 1e300)));
    double budget = 0.3 * (round % 10);
    VORTBDDNode* wz = m->BuildWZBDDFromBDD(f, budget);
    ASSERT_EQ(Show(Products(m, wz)), Show(MinimalSolutions(m, f, n, weight, budget)));
    // The weighted connectives keep part of the plain ones: every assignment they accept, the
    // plain connective accepts, and with an unbounded budget they are the plain ones.
    VORTBDDNode* g = Random(rng, n, 4, false);
    VORTBDDNode* plain = m->And(f, g);
    VORTBDDNode* weighted = m->WeightedAnd(f, g, budget);
    VORTBDDNode* unbounded = m->WeightedAnd(f, g, 1e300);
    VORTBDDNode* ng = m->Not(g);
    VORTBDDNode* wng = m->WeightedNot(g, budget);
    for (unsigned mask = 0; mask < (1u << n); mask++) {
      if (Evaluate(m, weighted, mask)) ASSERT_TRUE(Evaluate(m, plain, mask));
      if (Evaluate(m, wng, mask)) ASSERT_TRUE(Evaluate(m, ng, mask));
    }
    ASSERT_EQ(unbounded, plain);
    for (VORTBDDNode* x : {f, z, wz, g, plain, weighted, unbounded, ng, wng}) VORTBDDManager::Release(x);
  }
  EXPECT_EQ(m->CheckTables(), 0);
}

// Formulas that need not be monotone convert to their minimal true sets, and Without keeps the
// products of f that hold no product of g, on random families whose top variables often meet.
// The results hold their own references: a collection between building and reading them
// frees none of their nodes, and one after releasing everything frees every node.
TEST_F(VORTBDDOperations, MinimalSolutionsAndWithoutMatchBruteForce) {
  std::mt19937 rng(31);
  const int n = 6;
  // The ZBDD of a family of products given as masks (bit i - 1 for index i), from index i on.
  std::function<VORTBDDNode*(const std::vector<unsigned>&, int)> build = [&](const std::vector<unsigned>& family,
                                                                            int i) -> VORTBDDNode* {
    if (family.empty()) return m->GetZero();
    if (i > n) return m->GetOne();
    std::vector<unsigned> with, without;
    for (unsigned p : family) ((p >> (i - 1)) & 1 ? with : without).push_back(p);
    VORTBDDNode* t = build(with, i + 1);
    VORTBDDNode* e = build(without, i + 1);
    VORTBDDNode* r = m->MakeZNode(i, t, e);
    VORTBDDManager::Release(t);
    VORTBDDManager::Release(e);
    return r;
  };
  auto randomFamily = [&]() {
    std::vector<unsigned> family(rng() % 6);
    for (unsigned& p : family)
      for (int i = 0; i < n; i++)
        if (rng() % 3 == 0) p |= 1u << i;
    return family;
  };
  auto products = [&](const std::vector<unsigned>& family) {
    Family out;
    for (unsigned p : family) {
      std::vector<int> product;
      for (int i = 0; i < n; i++)
        if ((p >> i) & 1) product.push_back(i + 1);
      out.insert(product);
    }
    return out;
  };
  const std::vector<double> free(n, 0.0);
  for (int round = 0; round < 120; round++) {
    SCOPED_TRACE(round);
    VORTBDDNode* f = Random(rng, n, 5, false);
    VORTBDDNode* z = m->BuildZBDDFromBDD(f);
    std::vector<unsigned> a = randomFamily();
    std::vector<unsigned> b = randomFamily();
    // Half the rounds take g from f's own products, so that many products of g are subsets.
    if (round % 2 == 0 && !a.empty())
      for (unsigned& p : b) p = a[rng() % a.size()] & static_cast<unsigned>(rng());
    VORTBDDNode* fa = build(a, 1);
    VORTBDDNode* gb = build(b, 1);
    VORTBDDNode* w = m->Without(fa, gb);
    std::vector<unsigned> kept;
    for (unsigned p : a) {
      bool holds = false;
      for (unsigned q : b) holds = holds || (q & p) == q;
      if (!holds) kept.push_back(p);
    }
    VORTBDDManager::Release(fa);
    VORTBDDManager::Release(gb);
    Collect();
    ASSERT_EQ(Show(Products(m, z)), Show(MinimalSolutions(m, f, n, free, 1e300))) << TruthTable(m, f, n);
    ASSERT_EQ(Show(Products(m, w)), Show(products(kept))) << Show(products(a)) << " less " << Show(products(b));
    for (VORTBDDNode* x : {f, z, w}) VORTBDDManager::Release(x);
    ASSERT_EQ(m->CheckTables(), 0);
  }
  EXPECT_EQ(ActiveAfterCollection(), 0);
}

TEST_F(VORTBDDOperations, WeightedEdgeCases) {
  VORTBDDNode* one = m->GetOne();
  VORTBDDNode* zero = m->GetZero();
  EXPECT_EQ(m->WeightedRestrict(one, -0.5), zero);
  EXPECT_EQ(m->WeightedNot(zero, -0.5), zero);
  EXPECT_EQ(m->WeightedAnd(one, one, -0.5), zero);
  EXPECT_EQ(m->WeightedRestrict(one, 0.0), one);
  EXPECT_EQ(m->WeightedNot(zero, 0.0), one);
  // Probability 0: an infinite weight, no product keeps the variable.
  VORTBDDNode* a = m->MakeVariable(1);
  VORTBDDNode* b = m->MakeVariable(2);
  m->GetEntryTable()->GetEntry(1)->SetProbability(0.0);
  m->GetEntryTable()->GetEntry(2)->SetProbability(0.5);
  m->SetWeights(2.0);
  EXPECT_TRUE(std::isinf(m->GetEntryTable()->GetEntry(1)->GetWeight()));
  VORTBDDNode* f = m->Or(a, b);
  VORTBDDNode* na = m->Not(a);
  VORTBDDNode* onlyB = m->And(na, b);
  EXPECT_EQ(m->WeightedRestrict(f, 1e9), onlyB);
  EXPECT_EQ(m->WeightedIfThenElse(a, one, b, 1e9), onlyB);
  EXPECT_EQ(m->BuildWZBDDFromBDD(f, 1e9), b);
}

// Budgets 2.2 and 2.9 round up to the same integer; a variable of weight 2.5 is cut by the first
// and kept by the second, whatever the order of the calls.
TEST_F(VORTBDDOperations, WeightedResultsDependOnTheExactBudget) {
  struct Operation {
    const char* name;
    std::function<VORTBDDNode*(VORTBDDManager*, VORTBDDNode*, VORTBDDNode*, double)> run;
  };
  const Operation operations[] = {
      {"restrict", [](VORTBDDManager* m, VORTBDDNode* f, VORTBDDNode*, double x) { return m->WeightedRestrict(f, x); }},
      {"and", [](VORTBDDManager* m, VORTBDDNode* f, VORTBDDNode* g, double x) { return m->WeightedAnd(f, g, x); }},
      // The negation of (not a and not b) is a or b, whose a-branch the budget decides.
      {"not",
       [](VORTBDDManager* m, VORTBDDNode* f, VORTBDDNode*, double x) {
         VORTBDDNode* nf = m->Not(f);
         VORTBDDNode* r = m->WeightedNot(nf, x);
         VORTBDDManager::Release(nf);
         return r;
       }},
      {"zbdd", [](VORTBDDManager* m, VORTBDDNode* f, VORTBDDNode*, double x) { return m->BuildWZBDDFromBDD(f, x); }},
  };
  // f = a or b, g = a or c; weights a 2.5, b 0.5, c 0.5.
  auto run = [](const Operation& op, std::vector<double> budgets) {
    VORTBDDManager m;
    for (int i = 1; i <= 3; i++) m.GetEntryTable()->GetEntry(i)->SetWeight(i == 1 ? 2.5 : 0.5);
    VORTBDDNode* a = m.MakeVariable(1);
    VORTBDDNode* b = m.MakeVariable(2);
    VORTBDDNode* c = m.MakeVariable(3);
    VORTBDDNode* f = m.Or(a, b);
    VORTBDDNode* g = m.Or(a, c);
    std::vector<std::string> out;
    for (double x : budgets) {
      VORTBDDNode* r = op.run(&m, f, g, x);
      out.push_back(op.name == std::string("zbdd") ? Show(Products(&m, r)) : TruthTable(&m, r, 3));
    }
    return out;
  };
  for (const Operation& op : operations) {
    SCOPED_TRACE(op.name);
    std::string low = run(op, {2.2})[0];
    std::string high = run(op, {2.9})[0];
    EXPECT_NE(low, high);
    EXPECT_EQ(run(op, {2.2, 2.9}), (std::vector<std::string>{low, high}));
    EXPECT_EQ(run(op, {2.9, 2.2}), (std::vector<std::string>{high, low}));
  }
}

// With whole weights no path weighs between 2.2 and 2.9: the records made under one budget answer
// the other (no record is added), while 3.0, of the same rounding, keeps the paths of weight 3.
TEST_F(VORTBDDOperations, BudgetsOfOneRoundingShareRecordsWhereTheirResultsAgree) {
  VORTBDDNode* v[4];
  for (int i = 0; i < 4; i++) v[i] = m->MakeVariable(i + 1);
  VORTBDDNode* ab = m->And(v[0], v[1]);
  VORTBDDNode* abc = m->And(ab, v[2]);
  VORTBDDNode* f = m->Or(abc, v[3]);
  m->GetCache()->Clear();
  VORTBDDNode* low = m->WeightedRestrict(f, 2.2);
  int records = m->GetCache()->CountRecordedOperations();
  VORTBDDNode* high = m->WeightedRestrict(f, 2.9);
  EXPECT_EQ(high, low);
  EXPECT_EQ(m->GetCache()->CountRecordedOperations(), records);
  VORTBDDNode* whole = m->WeightedRestrict(f, 3.0);
  EXPECT_EQ(whole, f);
  EXPECT_NE(low, f);
  for (VORTBDDNode* n : {v[0], v[1], v[2], v[3], ab, abc, f, low, high, whole}) VORTBDDManager::Release(n);
}

// An and-gate of 20,000 events, built from two interleaved halves, gives one operation whose
// recursion would be 20,000 deep; so do the conversion, the negation, the marks and the freeing.
TEST_F(VORTBDDOperations, DeepDiagramsNeedNoDeepCallStack) {
  const int n = 20000;
  VORTBDDNode* halves[2];
  for (int parity = 0; parity < 2; parity++) {
    VORTBDDNode* acc = m->GetOne();
    for (int i = n - parity; i >= 1; i -= 2) {
      VORTBDDNode* x = m->MakeVariable(i);
      VORTBDDNode* next = m->And(x, acc);
      VORTBDDManager::Release(x);
      VORTBDDManager::Release(acc);
      acc = next;
    }
    halves[parity] = acc;
  }
  VORTBDDNode* all = m->And(halves[0], halves[1]);
  int length = 0;
  for (VORTBDDNode* p = all; !m->IsTerminal(p); p = p->thenChild) {
    ASSERT_EQ(p->GetIndex(), ++length);
    ASSERT_EQ(p->elseChild, m->GetZero());
  }
  EXPECT_EQ(length, n);
  VORTBDDNode* z = m->BuildZBDDFromBDD(all);
  EXPECT_EQ(z, all);  // one product holding every event: the same nodes
  VORTBDDNode* negation = m->Not(all);
  VORTBDDNode* back = m->Not(negation);
  EXPECT_EQ(back, all);
  VORTBDDNode* any = m->Or(negation, m->GetZero());
  m->SetMarks(any, 7);
  std::vector<VORTBDDNode*> pending{any};
  int reached = 0;
  while (!pending.empty()) {
    VORTBDDNode* p = pending.back();
    pending.pop_back();
    ASSERT_EQ(p->GetMark(), 7);
    if (m->IsTerminal(p)) continue;
    reached++;
    pending.push_back(p->thenChild);
    pending.push_back(p->elseChild);
  }
  EXPECT_EQ(reached, n);
  EXPECT_EQ(all->GetMark(), 0);
  for (VORTBDDNode* x : {halves[0], halves[1], all, z, negation, back, any}) VORTBDDManager::Release(x);
  EXPECT_EQ(ActiveAfterCollection(), 0);
}

// A failed allocation in the middle of an operation raises; the diagrams built before stay
// usable and the package is deleted without leaks.
TEST(VORTBDDPackage, ExhaustedMemoryRaisesAndKeepsThePackageSound) {
  long balance = QUILMemoryManager::GetAllocationBalance();
  bool completed = false;
  // Failure points spread over the run (every one early, then sparser), until a run completes.
  for (long n = 1; n < 100000 && !completed; n += 1 + n / 8) {
    SCOPED_TRACE(n);
    VORTBDDManager* m = nullptr;
    QUILMemoryManager::FailAllocationAfter(n);
    try {
      m = new VORTBDDManager();
      m->SetPageSize(8);
      VORTBDDNode* acc = m->GetZero();
      for (int i = 1; i <= 40; i++) {
        VORTBDDNode* x = m->MakeVariable(41 - i);
        VORTBDDNode* next = m->Or(x, acc);
        VORTBDDManager::Release(x);
        VORTBDDManager::Release(acc);
        acc = next;
      }
      VORTBDDNode* z = m->BuildZBDDFromBDD(acc);
      EXPECT_EQ(Products(m, z).size(), 40u);
      completed = true;
    } catch (const QUILException& e) {
      EXPECT_EQ(e.code, QUILException::MEMORY_OVERFLOW);
    }
    QUILMemoryManager::FailAllocationAfter(0);
    if (m != nullptr) {
      EXPECT_EQ(m->CheckTables(), 0);
      // Still usable after the failure.
      VORTBDDNode* a = m->MakeVariable(1);
      VORTBDDNode* b = m->MakeVariable(2);
      EXPECT_EQ(TruthTable(m, m->And(a, b), 2), "0001");
    }
    delete m;
  }
  EXPECT_TRUE(completed);
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), balance);
}
