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

#include "quil/extensions/QUILAttributeList.h"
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

// The paths of a diagram to its product leaves: one path kept and cut back to each frame's
// depth, so that deep trees cost their size.
template <typename Node, typename IsProduct, typename IsInternal>
Products PathsOf(Node* root, IsProduct isProduct, IsInternal isInternal) {
  struct Frame {
    Node* node;
    size_t depth;
    int item;  // the variable a then-edge adds, or -1
  };
  Products out;
  Product path;
  std::vector<Frame> stack{{root, 0, -1}};
  while (!stack.empty()) {
    Frame f = stack.back();
    stack.pop_back();
    path.resize(f.depth);
    if (f.item >= 0) path.push_back(f.item);
    if (isProduct(f.node)) out.insert(path);
    if (!isInternal(f.node)) continue;
    stack.push_back({f.node->GetElse(), path.size(), -1});
    stack.push_back({f.node->GetThen(), path.size(), f.node->GetIndex()});
  }
  return out;
}

Products ProductsOfBDT(VORTBDTNode* root) {
  return PathsOf(
      root, [](VORTBDTNode* n) { return n->IsProductLeaf(); }, [](VORTBDTNode* n) { return n->IsInternal(); });
}

// The paths of a ZBDD to its 1 terminal.
Products ProductsOfZBDD(VORTBDDNode* root) {
  return PathsOf(
      root, [](VORTBDDNode* n) { return static_cast<uint32_t>(n->GetIndex()) == VORT_BDD_ONE_INDEX; },
      [](VORTBDDNode* n) { return static_cast<uint32_t>(n->GetIndex()) < VORT_BDD_ONE_INDEX; });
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

namespace {

// (gate kind, children) of a model formula.
VORTVariable* NewGate(VORTModel* model, const char* name, int kind, std::initializer_list<VORTVariable*> children) {
  VORTVariable* gate = model->NewVariable(VORT_GATE, new VORTPath(name, false));
  VORTGate* formula = VORTGate::New(model, kind);
  for (VORTVariable* child : children) formula->AddChild(VORTGate::NewReference(model, child));
  gate->SetDefinition(formula);
  return gate;
}

void MakeModule(VORTVariable* gate) {
  VORTModuleRecord* record = new VORTModuleRecord();
  record->first = 1;
  record->exit = 10;
  record->minimum = 2;
  record->maximum = 9;
  gate->GetAttributes()->SetAttribute("__MODULE_RECORD__", record, VORTModuleRecord::Delete);
}

// The system of a tree whose variables stand for the model variables given in order.
VORTSystem* NewSystemOf(const Tree& t, const std::vector<VORTVariable*>& variables) {
  VORTSystem* s = t.NewSystem();
  for (size_t i = 0; i < variables.size(); ++i) s->GetVariable(static_cast<int>(i))->SetVariable(variables[i]);
  return s;
}

}  // namespace

TEST_F(VORTBDTBuilderTest, ModuleCutsetsReplaceTheModuleInTheTopCutsets) {
  MakeEvents({0.1, 0.2, 0.3, 0.4});
  VORTVariable *a = events[0], *b = events[1], *c = events[2], *d = events[3];
  // T = or(G, c), G = and(M, d), M = and(a, b) a module of BDT index 5.
  VORTVariable* m = NewGate(model, "M", VORTGate::AND, {a, b});
  MakeModule(m);
  m->SetBDTIndex(5);
  m->SetProbability(0.02);
  VORTVariable* g = NewGate(model, "G", VORTGate::AND, {m, d});
  VORTVariable* top = NewGate(model, "T", VORTGate::OR, {g, c});
  gates = {m, g, top};
  builder->InitializeEntries(top);
  VORTBDTEntry* entry = bdt->GetEntryTable()->LookForEntry(5);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->GetVariable(), m);
  EXPECT_EQ(entry->GetProbability(), 0.02);
  EXPECT_EQ(entry->GetState(), VORTBDTEntry::FREE);
  EXPECT_EQ(bdt->GetEntryTable()->LookForEntry(3)->GetProbability(), 0.3);

  // The module's system: a, b, M = and(a, b).
  Tree moduleTree{2, {0.1, 0.2}, {{2, {{0, 1}, {1, 1}}}}};
  VORTSystem* moduleSystem = NewSystemOf(moduleTree, {a, b, m});
  // The top's system: M, d and c are leaves; G = and(M, d), T = or(G, c).
  Tree topTree{3, {0.02, 0.4, 0.3}, {{2, {{0, 1}, {1, 1}}}, {1, {{3, 1}, {2, 1}}}}};
  VORTSystem* topSystem = NewSystemOf(topTree, {m, d, c, g, top});
  struct Case {
    const char* name;
    int maximumOrder;
    Products expected;
  };
  const Case cases[] = {
      {"no cutoff", 100, {{1, 2, 4}, {3}}},
      {"expanded products beyond the maximum order are dropped", 2, {{3}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    VORTCutoff cutoff(1000000, k.maximumOrder, 0.0, 0.0, 2.0);
    VORTBDTHandle* moduleHandle = new VORTBDTHandle(bdt);
    m->NewBDTHandle("BDT", moduleHandle);
    builder->BuildMinimalCutsets(moduleSystem, &cutoff, moduleHandle);
    VORTBDTHandle* topHandle = new VORTBDTHandle(bdt);
    top->NewBDTHandle("BDT", topHandle);
    builder->BuildMinimalCutsets(topSystem, &cutoff, topHandle);
    EXPECT_EQ(ProductsOfBDT(topHandle->GetRoot()), (Products{{4, 5}, {3}}));
    builder->ExpandModules(top, topSystem, "BDT", &cutoff);
    EXPECT_EQ(ProductsOfBDT(topHandle->GetRoot()), k.expected) << Text(ProductsOfBDT(topHandle->GetRoot()));
    EXPECT_EQ(entry->GetModuleRoot(), nullptr);
    // The module's own system has no module but itself: its BDT stays as it is.
    builder->ExpandModules(m, moduleSystem, "BDT", &cutoff);
    EXPECT_EQ(ProductsOfBDT(moduleHandle->GetRoot()), (Products{{1, 2}}));
  }
  delete moduleSystem;
  delete topSystem;
}

TEST_F(VORTBDTBuilderTest, EntryTableDoublesPastTheGreatestIndex) {
  MakeEvents({0.5});
  events[0]->SetBDTIndex(8192);
  VORTVariable* top = NewGate(model, "T", VORTGate::OR, {events[0]});
  gates = {top};
  ASSERT_EQ(bdt->GetEntryTable()->GetCapacity(), 8192);
  builder->InitializeEntries(top);
  EXPECT_EQ(bdt->GetEntryTable()->GetCapacity(), 16384);
  EXPECT_EQ(bdt->GetEntryTable()->LookForEntry(8192)->GetVariable(), events[0]);
  EXPECT_EQ(bdt->GetEntryTable()->LookForEntry(8192)->GetProbability(), 0.5);
  // The top itself gets no entry.
  EXPECT_EQ(bdt->GetEntryTable()->GetHighestIndex(), 8192);
}

TEST_F(VORTBDTBuilderTest, LongAlternatingChainThroughTheSearch) {
  // Gate i (0 <= i < n) is and (i even) or or (i odd) over gate i + 1 and leaf i; the last gate's
  // gate child is leaf n. With a maximum order of 100 the cutsets are {0, 1}, {0, 2, 3},
  // {0, 2, 4, 5}, ...: 99 of them; the walks that set up the search go down the whole chain,
  // deeper than a recursion would survive under the sanitizers (the benchmark runs 100,000).
  const int n = 25000;
  Tree t;
  t.leaves = n + 1;
  t.probabilities.assign(n + 1, 0.5);
  t.gates.resize(n);
  for (int i = 0; i < n; ++i) {
    int below = i + 1 < n ? t.leaves + (n - 2 - i) : n;
    t.gates[n - 1 - i] = {i % 2 == 0 ? 2 : 1, {{below, 1}, {i, 1}}};
  }
  Products expected;
  for (int j = 1; j <= 99; ++j) {
    Product p;
    for (int i = 0; i < j; ++i) p.push_back(2 * i + 1);
    p.push_back(2 * j);
    expected.insert(p);
  }
  VORTCutoff cutoff(1000000, 100, 0.0, 0.0, 2.0);
  EXPECT_EQ(Search(t, &cutoff), expected);
}

TEST_F(VORTBDTBuilderTest, LongAndChainThroughBDTFromBDD) {
  // and(x1, and(x2, ...)): one path of n then-edges, one product of order n.
  const int n = 25000;
  MakeEvents(std::vector<double>(n, 0.999));
  VORTBDDNode* f = bdd->MakeVariable(n);
  for (int i = n - 1; i >= 1; --i) {
    VORTBDDNode* x = bdd->MakeVariable(i);
    VORTBDDNode* next = bdd->And(x, f);
    VORTBDDManager::Release(x);
    VORTBDDManager::Release(f);
    f = next;
  }
  VORTCutoff cutoff(1000000, n, 0.0, 0.0, 2.0);
  Products found = FromBDD(f, &cutoff);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found.begin()->size(), static_cast<size_t>(n));
  VORTBDDManager::Release(f);
}
