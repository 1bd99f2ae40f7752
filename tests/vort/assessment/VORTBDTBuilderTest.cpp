// Tests of the minimal-cutset search and of the operations around it: the search's edge cases,
// BDT from BDD, module expansion, BDT entries, a cross-check of every route against truth tables
// of random trees, and wide and deep systems.
#include "vort/assessment/VORTBDTBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "vort/assessment/VORTBDDEntry.h"
#include "vort/assessment/VORTBDDEntryTable.h"
#include "vort/assessment/VORTBDDManager.h"
#include "vort/assessment/VORTBDTEntry.h"
#include "vort/assessment/VORTBDTEntryTable.h"
#include "vort/assessment/VORTBDTHandle.h"
#include "vort/assessment/VORTBDTManager.h"
#include "vort/assessment/VORTMinimalCutset.h"
#include "vort/assessment/VORTModuleRecord.h"
#include "vort/assessment/VORTSystem.h"
#include "vort/assessment/VORTSystemEquation.h"
#include "vort/assessment/VORTSystemVariable.h"
#include "vort/assessment/VORTWalkObserver.h"
#include "vort/model/VORTGate.h"
#include "vort/model/VORTHandle.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTVariable.h"
#include "vort/script/VORTCutoff.h"

namespace {

using Product = std::vector<int>;
using Products = std::set<Product>;

// A literal of a gate: a variable of the tree (leaves first, then gates) and its sign.
struct Literal {
  int variable;
  int sign;
};

// A threshold gate: true when at least k of its literals are true.
struct GateSpec {
  int k;
  std::vector<Literal> literals;
};

// A tree over `leaves` events (variable i is leaf i, BDT and BDD index i + 1) and gates (variable
// leaves + j is gate j); the last gate is the top.
struct Tree {
  int leaves = 0;
  std::vector<double> probabilities;
  std::vector<GateSpec> gates;

  // The system of the tree: one variable per leaf and gate, one equation per gate.
  VORTSystem* NewSystem() const {
    int m = leaves + static_cast<int>(gates.size());
    VORTSystem* s = new VORTSystem(m, static_cast<int>(gates.size()));
    for (int i = 0; i < leaves; ++i) {
      s->GetVariable(i)->SetBDTIndex(i + 1);
      s->GetVariable(i)->SetGreatestProductProbability(probabilities.empty() ? 1.0 : probabilities[i]);
    }
    for (size_t j = 0; j < gates.size(); ++j) {
      VORTSystemEquation* e = s->GetEquation(static_cast<int>(j));
      const GateSpec& g = gates[j];
      e->ResizeLiterals(static_cast<int>(g.literals.size()));
      for (size_t l = 0; l < g.literals.size(); ++l) {
        e->GetLiterals()[l].variable = s->GetVariable(g.literals[l].variable);
        e->GetLiterals()[l].sign = static_cast<unsigned char>(g.literals[l].sign);
      }
      e->SetThreshold(g.k);
      VORTSystemVariable* d = s->GetVariable(leaves + static_cast<int>(j));
      e->SetDefinedVariable(d);
      d->SetEquation(e);
    }
    s->BuildOccurrences();
    return s;
  }

  // The value of every variable with the leaves of the bit set true.
  bool Evaluate(uint32_t set) const {
    std::vector<char> value(leaves + gates.size());
    for (int i = 0; i < leaves; ++i) value[i] = (set >> i) & 1u;
    for (size_t j = 0; j < gates.size(); ++j) {
      int trues = 0;
      for (const Literal& l : gates[j].literals) trues += value[l.variable] == l.sign;
      value[leaves + j] = trues >= gates[j].k;
    }
    return value.back() != 0;
  }

  // The minimal sets of true leaves (the others false) that make the top true, by truth table.
  Products MinimalSolutions() const {
    uint32_t rows = 1u << leaves;
    std::vector<char> f(rows), below(rows);
    for (uint32_t s = 0; s < rows; ++s) f[s] = Evaluate(s);
    Products out;
    for (uint32_t s = 0; s < rows; ++s) {
      for (int i = 0; i < leaves && !below[s]; ++i) {
        if ((s >> i) & 1u) below[s] = f[s ^ (1u << i)] || below[s ^ (1u << i)];
      }
      if (!f[s] || below[s]) continue;
      Product p;
      for (int i = 0; i < leaves; ++i) {
        if ((s >> i) & 1u) p.push_back(i + 1);
      }
      out.insert(p);
    }
    return out;
  }

  double Probability(const Product& p) const {
    double x = 1.0;
    for (int i : p) x *= probabilities[i - 1];
    return x;
  }
};

Products ProductsOfBDT(VORTBDTNode* root) {
  Products out;
  std::vector<std::pair<VORTBDTNode*, Product>> stack{{root, {}}};
  while (!stack.empty()) {
    auto [n, items] = stack.back();
    stack.pop_back();
    if (n->IsProductLeaf()) out.insert(items);
    if (!n->IsInternal()) continue;
    stack.push_back({n->GetElse(), items});
    items.push_back(n->GetIndex());
    stack.push_back({n->GetThen(), items});
  }
  return out;
}

// The paths of a ZBDD to its 1 terminal.
Products ProductsOfZBDD(VORTBDDNode* root) {
  Products out;
  std::vector<std::pair<VORTBDDNode*, Product>> stack{{root, {}}};
  while (!stack.empty()) {
    auto [n, items] = stack.back();
    stack.pop_back();
    if (static_cast<uint32_t>(n->GetIndex()) == VORT_BDD_ONE_INDEX) out.insert(items);
    if (static_cast<uint32_t>(n->GetIndex()) >= VORT_BDD_ONE_INDEX) continue;
    stack.push_back({n->GetElse(), items});
    items.push_back(n->GetIndex());
    stack.push_back({n->GetThen(), items});
  }
  return out;
}

std::string Describe(const Tree& t) {
  std::ostringstream out;
  out << t.leaves << " leaves";
  for (size_t j = 0; j < t.gates.size(); ++j) {
    out << "\n  " << t.leaves + j << " = " << t.gates[j].k << " of";
    for (const Literal& l : t.gates[j].literals) out << " " << (l.sign ? "" : "-") << l.variable;
  }
  return out.str();
}

std::string Text(const Products& products) {
  std::ostringstream out;
  for (const Product& p : products) {
    out << "{";
    for (size_t i = 0; i < p.size(); ++i) out << (i ? "," : "") << p[i];
    out << "} ";
  }
  return out.str();
}

// Managers, a model with one basic event per leaf (BDD and BDT index i + 1, entries linked to it)
// and a builder.
class VORTBDTBuilderTest : public ::testing::Test {
protected:
  void SetUp() override {
    balance = QUILMemoryManager::GetAllocationBalance();
    model = new VORTModel(true);
    bdt = new VORTBDTManager();
    bdd = new VORTBDDManager();
    builder = new VORTBDTBuilder(nullptr);
    builder->SetBDTManager(bdt);
    builder->SetBDDManager(bdd);
  }
  void TearDown() override {
    for (VORTVariable* v : events) v->DeleteHandles();
    for (VORTVariable* v : gates) v->DeleteHandles();
    delete builder;
    delete bdd;
    delete bdt;
    delete model;
    EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), balance);
  }

  // Basic events e1..en with the probabilities, BDD and BDT index i + 1, linked to the entries.
  void MakeEvents(const std::vector<double>& probabilities) {
    for (size_t i = events.size(); i < probabilities.size(); ++i) {
      std::string name = "e" + std::to_string(i + 1);
      VORTVariable* v = model->NewVariable(VORT_BASIC_EVENT, new VORTPath(name.c_str(), false));
      v->SetBDDIndex(static_cast<int>(i) + 1);
      v->SetBDTIndex(static_cast<int>(i) + 1);
      events.push_back(v);
    }
    for (size_t i = 0; i < probabilities.size(); ++i) {
      events[i]->SetProbability(probabilities[i]);
      bdd->GetEntryTable()->GetEntry(static_cast<int>(i) + 1)->SetVariable(events[i]);
      bdd->GetEntryTable()->GetEntry(static_cast<int>(i) + 1)->SetProbability(probabilities[i]);
      VORTBDTEntry* entry = bdt->GetEntryTable()->GetEntry(static_cast<int>(i) + 1);
      entry->SetVariable(events[i]);
      entry->SetProbability(probabilities[i]);
    }
  }

  // The minimal cutsets of the tree by the search.
  Products Search(const Tree& t, VORTCutoff* cutoff) {
    VORTSystem* s = t.NewSystem();
    VORTBDTHandle h(bdt);
    builder->BuildMinimalCutsets(s, cutoff, &h);
    Products out = ProductsOfBDT(h.GetRoot());
    delete s;
    return out;
  }

  // The BDD of the tree, variable i + 1 for leaf i.
  VORTBDDNode* BuildBDD(const Tree& t) {
    std::vector<VORTBDDNode*> value;
    for (int i = 0; i < t.leaves; ++i) value.push_back(bdd->MakeVariable(i + 1));
    for (const GateSpec& g : t.gates) {
      // at[c]: at least c of the literals seen so far are true.
      std::vector<VORTBDDNode*> at(g.k + 1);
      at[0] = bdd->GetOne();
      VORTBDDManager::Reference(at[0]);
      for (int c = 1; c <= g.k; ++c) {
        at[c] = bdd->GetZero();
        VORTBDDManager::Reference(at[c]);
      }
      for (const Literal& l : g.literals) {
        VORTBDDNode* x = l.sign ? value[l.variable] : bdd->Not(value[l.variable]);
        if (l.sign) VORTBDDManager::Reference(x);
        for (int c = g.k; c >= 1; --c) {
          VORTBDDNode* both = bdd->And(x, at[c - 1]);
          VORTBDDNode* next = bdd->Or(at[c], both);
          VORTBDDManager::Release(both);
          VORTBDDManager::Release(at[c]);
          at[c] = next;
        }
        VORTBDDManager::Release(x);
      }
      for (int c = 0; c < g.k; ++c) VORTBDDManager::Release(at[c]);
      value.push_back(at[g.k]);
    }
    VORTBDDNode* top = value.back();
    VORTBDDManager::Reference(top);
    for (VORTBDDNode* n : value) VORTBDDManager::Release(n);
    return top;
  }

  // The products that BuildFromBDD stores from the diagram.
  Products FromBDD(VORTBDDNode* root, VORTCutoff* cutoff) {
    VORTBDTHandle h(bdt);
    builder->SetHandle(&h);
    builder->SetCutoff(cutoff);
    VORTMinimalCutset p(bdd->GetEntryTable()->GetHighestIndex() + 1);
    VORTMinimalCutset q(bdd->GetEntryTable()->GetHighestIndex() + 1);
    builder->BuildFromBDD(root, &p, &q, root);
    builder->SetHandle(nullptr);
    builder->SetCutoff(nullptr);
    EXPECT_EQ(p.GetCount(), 0);
    EXPECT_EQ(p.GetProbability(), 1.0);
    return ProductsOfBDT(h.GetRoot());
  }

  long balance = 0;
  VORTModel* model = nullptr;
  VORTBDTManager* bdt = nullptr;
  VORTBDDManager* bdd = nullptr;
  VORTBDTBuilder* builder = nullptr;
  std::vector<VORTVariable*> events;
  std::vector<VORTVariable*> gates;
};

// Leaves a = 0, b = 1, c = 2; gates from 3.
const int A = 0, B = 1, C = 2;

}  // namespace

TEST_F(VORTBDTBuilderTest, SmallSearchesGiveTheirCutsetsAndCounts) {
  struct Case {
    const char* name;
    Tree tree;
    int maximumOrder;
    double minimumProbability;
    Products expected;
    int minimal;
    int nonMinimal;
    int cutoffs;
  };
  const std::vector<double> p = {0.1, 0.2, 0.3};
  // G = and(a, b) is variable 3; the top is variable 4.
  const GateSpec andAB = {2, {{A, 1}, {B, 1}}};
  const Case cases[] = {
      {"or(and(a, b), c)", {3, p, {andAB, {1, {{3, 1}, {C, 1}}}}}, 100, 0.0, {{1, 2}, {3}}, 2, 0, 0},
      {"or(and(a, b), a) finds {a, b} first, not minimal",
       {3, p, {andAB, {1, {{3, 1}, {A, 1}}}}}, 100, 0.0, {{1}}, 1, 1, 0},
      {"maximum order 1 on and(a, b)", {3, p, {andAB}}, 1, 0.0, {}, 0, 0, 1},
      {"minimum probability above every leaf", {3, p, {{1, {{A, 1}, {B, 1}, {C, 1}}}}}, 100, 0.5, {}, 0, 0, -1},
      // W's counters must not be checked while G is half moved from true to false: W would be
      // forced true, a forced true against G false, and {c} lost.
      {"or(G, c, W), W = or(G, G, a), G = or(a, b)",
       {3, p, {{1, {{A, 1}, {B, 1}}}, {1, {{3, 1}, {3, 1}, {A, 1}}}, {1, {{3, 1}, {C, 1}, {4, 1}}}}}, 100, 0.0,
       {{1}, {2}, {3}}, 3, 0, 0},
      {"probability cutoff keeps the likelier products", {3, p, {andAB, {1, {{3, 1}, {C, 1}}}}}, 100, 0.1,
       {{3}}, 1, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VORTCutoff cutoff(1000000, c.maximumOrder, c.minimumProbability, 0.0, 2.0);
    VORTSystem* s = c.tree.NewSystem();
    VORTBDTHandle h(bdt);
    builder->BuildMinimalCutsets(s, &cutoff, &h);
    EXPECT_EQ(ProductsOfBDT(h.GetRoot()), c.expected) << Text(ProductsOfBDT(h.GetRoot()));
    VORTWalkObserver* o = builder->GetWalkObserver();
    EXPECT_EQ(o->GetMinimalCutsets(), c.minimal);
    EXPECT_EQ(o->GetNonMinimalCutsets(), c.nonMinimal);
    if (c.cutoffs >= 0) EXPECT_EQ(o->GetCutoffs(), c.cutoffs);
    EXPECT_EQ(o->GetSystem(), s);
    EXPECT_GT(o->GetAssignments(), 0);
    // The search leaves the system as it found it: initial values, nothing present.
    for (int i = 0; i < s->GetNumberOfVariables(); ++i) {
      VORTSystemVariable* v = s->GetVariable(i);
      EXPECT_EQ(v->GetValueCode(), VORTSystemVariable::FREE_FALSE) << i;
      EXPECT_EQ(v->GetQueuedValue(), 0) << i;
      EXPECT_EQ(v->GetPresence(), 0) << i;
    }
    EXPECT_EQ(builder->GetSearchStack()->GetTop(), 0);
    EXPECT_EQ(builder->GetUnitStack()->GetTop(), 0);
    EXPECT_EQ(builder->GetCutsetStack()->GetTop(), 0);
    EXPECT_EQ(builder->GetHandle(), nullptr);
    delete s;
  }
}

TEST_F(VORTBDTBuilderTest, LeafTopIsOneCutsetOrOneCutoff) {
  struct Case {
    const char* name;
    int maximumOrder;
    double minimumProbability;
    Products expected;
    int cutoffs;
  };
  const Case cases[] = {
      {"within the cutoff", 1, 0.25, {{1}}, 0},
      {"maximum order 0", 0, 0.0, {}, 1},
      {"probability below the minimum", 5, 0.5, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tree t{1, {0.25}, {}};
    VORTCutoff cutoff(1000000, c.maximumOrder, c.minimumProbability, 0.0, 2.0);
    VORTSystem* s = t.NewSystem();
    ASSERT_EQ(s->GetTopVariable(), s->GetVariable(0));
    VORTBDTHandle h(bdt);
    builder->BuildMinimalCutsets(s, &cutoff, &h);
    EXPECT_EQ(ProductsOfBDT(h.GetRoot()), c.expected);
    EXPECT_EQ(builder->GetWalkObserver()->GetCutoffs(), c.cutoffs);
    EXPECT_EQ(s->GetVariable(0)->GetValueCode(), VORTSystemVariable::FREE_FALSE);
    EXPECT_EQ(s->GetVariable(0)->GetPresence(), 0);
    delete s;
  }
}

TEST_F(VORTBDTBuilderTest, TopThatCannotBeTrueOrIsAlwaysTrue) {
  // A threshold above its literals: no cutset; a threshold of 0: the empty product.
  Tree never{2, {0.5, 0.5}, {{3, {{A, 1}, {B, 1}}}}};
  EXPECT_EQ(Search(never, nullptr), Products{});
  Tree always{2, {0.5, 0.5}, {{0, {{A, 1}, {B, 1}}}}};
  EXPECT_EQ(Search(always, nullptr), (Products{Product{}}));
  // a and not a: the search must not store {a}.
  Tree contradiction{1, {0.5}, {{2, {{A, 1}, {A, 0}}}}};
  EXPECT_EQ(Search(contradiction, nullptr), Products{});
}

TEST_F(VORTBDTBuilderTest, SearchLinksEntriesAndStacksGrowWithTheSystem) {
  Tree t{3, {0.1, 0.2, 0.3}, {{1, {{A, 1}, {B, 1}, {C, 1}}}}};
  VORTSystem* s = t.NewSystem();
  VORTBDTHandle h(bdt);
  builder->BuildMinimalCutsets(s, nullptr, &h);
  for (int i = 0; i < 3; ++i) {
    VORTBDTEntry* entry = bdt->GetEntryTable()->LookForEntry(i + 1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetSystemVariable(), s->GetVariable(i));
  }
  EXPECT_EQ(builder->GetWalkObserver()->GetMinimalCutsets(), 3);
  // The least probable product comes last in the product tree.
  EXPECT_FLOAT_EQ(h.GetLeastProbableLeaf()->probability, 0.1f);
  delete s;
  builder->Reset();
  EXPECT_EQ(builder->GetWalkObserver()->GetMinimalCutsets(), 0);
  EXPECT_EQ(builder->GetWalkObserver()->GetSystem(), nullptr);
}

TEST_F(VORTBDTBuilderTest, AndOverTwoThousandEventsIsOneCutset) {
  // Every leaf is forced at once: the unit stack holds one entry per variable, more than the
  // number of equations.
  const int n = 2000;
  Tree t;
  t.leaves = n;
  t.probabilities.assign(n, 0.999);
  GateSpec all{n, {}};
  for (int i = 0; i < n; ++i) all.literals.push_back({i, 1});
  t.gates.push_back(all);
  VORTCutoff cutoff(1000000, 3000, 0.0, 0.0, 2.0);
  Products found = Search(t, &cutoff);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found.begin()->size(), static_cast<size_t>(n));
  EXPECT_EQ(builder->GetWalkObserver()->GetMinimalCutsets(), 1);
  EXPECT_GE(builder->GetUnitStack()->GetCapacity(), n);
}

TEST_F(VORTBDTBuilderTest, BuildFromBDDStoresOnlyMinimalProducts) {
  MakeEvents({0.1, 0.2, 0.3});
  // (a and b) or c, a before b before c: the path a, not b, c gives {a, c}, not minimal.
  Tree t{3, {0.1, 0.2, 0.3}, {{2, {{A, 1}, {B, 1}}}, {1, {{3, 1}, {C, 1}}}}};
  VORTBDDNode* f = BuildBDD(t);
  VORTMinimalCutset ac(2);
  ac.Append(1);
  ac.Append(3);
  EXPECT_TRUE(builder->EvaluateProduct(f, &ac, 0));
  EXPECT_FALSE(builder->IsMinimalProduct(f, &ac, 0));
  EXPECT_EQ(FromBDD(f, nullptr), (Products{{1, 2}, {3}}));
  // The ZBDD of {{a}, {b, c}}.
  VORTBDDNode* bc = bdd->MakeZNode(2, bdd->MakeZNode(3, bdd->GetOne(), bdd->GetZero()), bdd->GetZero());
  VORTBDDNode* z = bdd->MakeZNode(1, bdd->GetOne(), bc);
  EXPECT_EQ(FromBDD(z, nullptr), (Products{{1}, {2, 3}}));
  struct Case {
    const char* name;
    int maximumOrder;
    double minimumProbability;
    Products expected;
  };
  const Case cases[] = {
      {"maximum order 1", 1, 0.0, {{3}}},
      {"minimum probability above every product", 100, 0.5, {}},
      {"minimum probability between the products", 100, 0.1, {{3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VORTCutoff cutoff(1000000, c.maximumOrder, c.minimumProbability, 0.0, 2.0);
    EXPECT_EQ(FromBDD(f, &cutoff), c.expected);
  }
  VORTBDDManager::Release(f);
  VORTBDDManager::Release(z);
}

TEST_F(VORTBDTBuilderTest, RoutesAgreeWithTruthTablesOfRandomTrees) {
  // Probabilities are powers of 2, so every product and threshold is exact on every route.
  std::mt19937 random(24);
  const double powers[] = {0.5, 0.25, 0.125};
  int checked = 0;
  for (int round = 0; round < 160; ++round) {
    bool negations = round % 4 == 3;
    Tree t;
    t.leaves = 3 + static_cast<int>(random() % 12);
    for (int i = 0; i < t.leaves; ++i) t.probabilities.push_back(powers[random() % 3]);
    int g = 1 + static_cast<int>(random() % 7);
    for (int j = 0; j < g; ++j) {
      GateSpec gate;
      int n = 2 + static_cast<int>(random() % 4);
      int variables = t.leaves + j;
      for (int l = 0; l < n; ++l) {
        // Later gates lean on the gates just made, so that trees are deep as well as wide.
        int v = j > 0 && random() % 3 == 0 ? t.leaves + j - 1 - static_cast<int>(random() % j)
                                           : static_cast<int>(random() % variables);
        gate.literals.push_back({v, negations && random() % 4 == 0 ? 0 : 1});
      }
      int kind = static_cast<int>(random() % 3);
      gate.k = kind == 0 ? 1 : kind == 1 ? n : 1 + static_cast<int>(random() % n);
      t.gates.push_back(gate);
    }
    SCOPED_TRACE("round " + std::to_string(round));
    MakeEvents(t.probabilities);
    Products truth = t.MinimalSolutions();
    VORTBDDNode* f = BuildBDD(t);
    VORTBDDNode* z = bdd->BuildZBDDFromBDD(f);
    ASSERT_EQ(ProductsOfZBDD(z), truth) << Text(ProductsOfZBDD(z)) << "\nexpected " << Text(truth);
    VORTBDDManager::Release(z);
    if (!negations) {
      struct Cut {
        int order;
        double probability;
      };
      const Cut cuts[] = {{100, 0.0}, {1 + static_cast<int>(random() % 3), 0.0}, {100, powers[random() % 3] / 8}};
      for (const Cut& cut : cuts) {
        SCOPED_TRACE("order " + std::to_string(cut.order) + " probability " + std::to_string(cut.probability));
        Products expected;
        for (const Product& p : truth) {
          if (static_cast<int>(p.size()) <= cut.order && t.Probability(p) >= cut.probability) expected.insert(p);
        }
        VORTCutoff c1(1000000, cut.order, cut.probability, 0.0, 2.0);
        Products searched = Search(t, &c1);
        ASSERT_EQ(searched, expected) << Text(searched) << "\nexpected " << Text(expected) << "\n" << Describe(t);
        VORTCutoff c2(1000000, cut.order, cut.probability, 0.0, 2.0);
        Products converted = FromBDD(f, &c2);
        ASSERT_EQ(converted, expected) << Text(converted) << "\nexpected " << Text(expected);
        ++checked;
      }
    }
    VORTBDDManager::Release(f);
  }
  EXPECT_GT(checked, 300);
}
