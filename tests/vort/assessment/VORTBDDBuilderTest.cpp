// Tests of the BDD builder: every connective against its truth table, k-out-of-n bounds outside
// their tables, shared gates and their handles, the weighted build, a deep chain, minimal
// cutsets within a cutoff and the BDD of a BDT.
#include "vort/assessment/VORTBDDBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "tests/vort/assessment/VORTRewriterTestHelpers.h"
#include "vort/assessment/VORTBDDEntry.h"
#include "vort/assessment/VORTBDDEntryTable.h"
#include "vort/assessment/VORTBDDHandle.h"
#include "vort/assessment/VORTBDDManager.h"
#include "vort/assessment/VORTBDDPage.h"
#include "vort/assessment/VORTBDDUniqueTable.h"
#include "vort/assessment/VORTBDTEntry.h"
#include "vort/assessment/VORTBDTEntryTable.h"
#include "vort/assessment/VORTBDTHandle.h"
#include "vort/assessment/VORTBDTManager.h"
#include "vort/assessment/VORTMinimalCutset.h"
#include "vort/model/VORTHandle.h"
#include "vort/model/VORTStochasticExpression.h"
#include "vort/script/VORTCutoff.h"
#include "vort/script/VORTInterpreter.h"

namespace {

// The value of a BDD under an assignment (bit i - 1 of the row for index i), row by row.
std::vector<char> Table(VORTBDDManager* m, VORTBDDNode* n, int variables) {
  std::vector<char> out;
  for (unsigned row = 0; row < (1u << variables); row++) {
    VORTBDDNode* x = n;
    while (!m->IsTerminal(x)) x = (row >> (x->GetIndex() - 1)) & 1u ? x->thenChild : x->elseChild;
    out.push_back(x == m->GetOne() ? 1 : 0);
  }
  return out;
}

// Slots in use after a collection: nodes that some reference still holds.
int LiveNodes(VORTBDDManager* m) {
  m->GetUniqueTable()->CollectGarbage();
  int n = 0;
  for (VORTBDDPage* page = m->GetUniqueTable()->GetFirstPage(); page != nullptr; page = page->GetNextPage())
    for (int i = 0; i < page->GetNumberOfNodes(); i++) n += page->GetNodes()[i].GetIndex() != 0;
  return n;
}

std::string Show(const std::vector<char>& table) {
  std::string out;
  for (char c : table) out += c ? '1' : '0';
  return out;
}

// The products of a ZBDD as "{1,2}{3}" (small diagrams only).
void Collect(VORTBDDManager* m, VORTBDDNode* n, std::string path, std::vector<std::string>& out) {
  if (n == m->GetZero()) return;
  if (n == m->GetOne()) {
    out.push_back("{" + path + "}");
    return;
  }
  Collect(m, n->thenChild, path + (path.empty() ? "" : ",") + std::to_string(n->GetIndex()), out);
  Collect(m, n->elseChild, path, out);
}

std::string Products(VORTBDDManager* m, VORTBDDNode* n) {
  std::vector<std::string> out;
  Collect(m, n, "", out);
  std::string all;
  for (const std::string& p : out) all += p;
  return all;
}

class VORTBDDBuilderModel : public ::testing::Test {
protected:
  void SetUp() override {
    balance = QUILMemoryManager::GetAllocationBalance();
    model = new VORTModel(true);
    manager = new VORTBDDManager();
    builder = new VORTBDDBuilder(nullptr);
    builder->SetManagers(manager, nullptr, nullptr);
    for (int i = 0; i < 4; i++) events.push_back(Event(std::string(1, static_cast<char>('a' + i)).c_str(), i + 1));
  }
  void TearDown() override {
    delete model;
    delete builder;
    delete manager;
    EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), balance);
  }

  VORTVariable* Event(const char* name, int index) {
    VORTVariable* e = model->NewVariable(VORT_BASIC_EVENT, new VORTPath(name, false));
    e->SetBDDIndex(index);
    return e;
  }
  VORTVariable* Gate(const std::string& name, VORTTerm* formula) {
    VORTVariable* g = model->NewVariable(VORT_GATE, new VORTPath(name.c_str(), false));
    g->SetDefinition(formula);
    return g;
  }
  VORTGate* R(VORTVariable* v) { return VORTGate::NewReference(model, v); }
  VORTGate* C(bool value) { return VORTGate::NewConstant(model, value); }
  VORTGate* Op(VORTGate* op, std::initializer_list<VORTTerm*> children) {
    for (VORTTerm* c : children) op->AddChild(c);
    return op;
  }
  VORTGate* And(std::initializer_list<VORTTerm*> c) { return Op(VORTGate::NewAnd(model), c); }
  VORTGate* Or(std::initializer_list<VORTTerm*> c) { return Op(VORTGate::NewOr(model, nullptr), c); }
  // Every event of the fixture under a k-out-of-n term.
  VORTGate* All(VORTGate* op) {
    for (VORTVariable* e : events) op->AddChild(R(e));
    return op;
  }

  // The calling order of the build command; the node stays held by the top's handle.
  VORTBDDNode* Build(VORTVariable* top, bool keep, const char* name = "bdd") {
    builder->SetTopVariable(top);
    builder->SetKeepIntermediateHandles(keep);
    builder->CountActiveParents(top);
    VORTBDDNode* r = builder->BuildBDD(top, name);
    VORTBDDManager::Release(r);
    builder->SetTopVariable(nullptr);
    return r;
  }
  VORTBDDNode* BuildWeighted(VORTVariable* top, double budget, const char* name) {
    builder->SetTopVariable(top);
    builder->SetKeepIntermediateHandles(false);
    builder->CountActiveParents(top);
    VORTBDDNode* r = builder->BuildWBDD(top, budget, name);
    VORTBDDManager::Release(r);
    builder->SetTopVariable(nullptr);
    return r;
  }
  std::vector<char> Expected(VORTVariable* top) { return rewriter_test::TruthTable(top, events); }
  static VORTBDDNode* Root(VORTVariable* v, const char* name = "bdd") {
    VORTHandle* h = v->FindHandle(name);
    return h != nullptr && h->GetBDDHandle() != nullptr ? h->GetBDDHandle()->GetRoot() : nullptr;
  }
  static int Count(VORTVariable* v) { return v->GetAttributes()->GetAttributeValueAsInt("ACTIVE_PARENTS_COUNT", -99); }

  long balance = 0;
  VORTModel* model = nullptr;
  VORTBDDManager* manager = nullptr;
  VORTBDDBuilder* builder = nullptr;
  std::vector<VORTVariable*> events;
};

}  // namespace

// Each connective, through a gate, against the truth table of its formula; the weighted build
// under a budget above every path gives the same diagram.
TEST_F(VORTBDDBuilderModel, EveryConnectiveMatchesItsTruthTable) {
  VORTVariable *a = events[0], *b = events[1], *c = events[2], *d = events[3];
  struct Case {
    const char* name;
    std::function<VORTTerm*()> formula;
  };
  const Case cases[] = {
      {"and", [&] { return And({R(a), R(b), R(c)}); }},
      {"or", [&] { return Or({R(a), R(b), R(d)}); }},
      {"empty and", [&] { return And({}); }},
      {"empty or", [&] { return Or({}); }},
      {"nand", [&] { return Op(VORTGate::NewNand(model), {R(a), R(c)}); }},
      {"nor", [&] { return Op(VORTGate::NewNor(model), {R(b), R(d)}); }},
      {"not", [&] { return VORTGate::NewNot(model, Or({R(a), R(b)})); }},
      {"true", [&] { return C(true); }},
      {"false", [&] { return C(false); }},
      {"atleast 0", [&] { return All(VORTGate::NewAtLeast(model, 0)); }},
      {"atleast 1", [&] { return All(VORTGate::NewAtLeast(model, 1)); }},
      {"atleast 2", [&] { return All(VORTGate::NewAtLeast(model, 2)); }},
      {"atleast 4", [&] { return All(VORTGate::NewAtLeast(model, 4)); }},
      {"atleast 5 of 4", [&] { return All(VORTGate::NewAtLeast(model, 5)); }},
      {"atmost 0", [&] { return All(VORTGate::NewAtMost(model, 0)); }},
      {"atmost 1", [&] { return All(VORTGate::NewAtMost(model, 1)); }},
      {"atmost 3", [&] { return All(VORTGate::NewAtMost(model, 3)); }},
      {"atmost 4 of 4", [&] { return All(VORTGate::NewAtMost(model, 4)); }},
      {"exactly 2", [&] { return All(VORTGate::NewCardinality(model, 2, 2)); }},
      {"between 1 and 3", [&] { return All(VORTGate::NewCardinality(model, 1, 3)); }},
      {"between 0 and 4", [&] { return All(VORTGate::NewCardinality(model, 0, 4)); }},
      {"nested", [&] {
         return Or({And({R(a), VORTGate::NewNot(model, R(b))}), Op(VORTGate::NewAtLeast(model, 2), {R(b), R(c), R(d)}),
                    Op(VORTGate::NewNor(model), {R(a), R(d)})});
       }},
  };
  int i = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    VORTVariable* top = Gate("top" + std::to_string(i++), k.formula());
    VORTBDDNode* r = Build(top, false);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Show(Table(manager, r, 4)), Show(Expected(top)));
    EXPECT_EQ(BuildWeighted(top, 1e9, "wbdd"), r);
  }
  EXPECT_EQ(manager->CheckTables(), 0);
}

// A bound that the table of partial results cannot hold: the term is a terminal (or, for a
// negative minimum of a cardinality, at most the maximum), the children are still asked for so
// that a gate shared with another formula loses its handle at its last request.
TEST_F(VORTBDDBuilderModel, KOutOfNBoundsOutsideTheirSlotsGiveTerminals) {
  VORTVariable *a = events[0], *b = events[1];
  VORTVariable* shared = Gate("shared", Or({R(a), R(b)}));
  struct Case {
    const char* name;
    std::function<VORTGate*()> term;
  };
  const Case cases[] = {
      {"atleast -3", [&] { return VORTGate::NewAtLeast(model, -3); }},
      {"atleast 9", [&] { return VORTGate::NewAtLeast(model, 9); }},
      {"atmost -1", [&] { return VORTGate::NewAtMost(model, -1); }},
      {"atmost 9", [&] { return VORTGate::NewAtMost(model, 9); }},
      {"cardinality 3 to 1", [&] { return VORTGate::NewCardinality(model, 3, 1); }},
      {"cardinality 1 to -1", [&] { return VORTGate::NewCardinality(model, 1, -1); }},
      {"cardinality -2 to 1", [&] { return VORTGate::NewCardinality(model, -2, 1); }},
      {"cardinality 6 to 9", [&] { return VORTGate::NewCardinality(model, 6, 9); }},
  };
  int i = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    VORTGate* term = All(k.term());
    term->AddChild(R(shared));
    VORTVariable* top = Gate("top" + std::to_string(i++), Or({term, And({R(shared), R(events[2])})}));
    VORTBDDNode* r = Build(top, false);
    EXPECT_EQ(Show(Table(manager, r, 4)), Show(Expected(top)));
    EXPECT_EQ(shared->FindHandle("bdd"), nullptr);
    EXPECT_EQ(Count(shared), 0);
    VORTBDDNode* w = BuildWeighted(top, 1e9, "wbdd");
    EXPECT_EQ(w, r);
  }
  // Alone, the degenerate terms are the terminals themselves.
  VORTVariable* low = Gate("low", All(VORTGate::NewAtLeast(model, -1)));
  VORTVariable* empty = Gate("empty", All(VORTGate::NewCardinality(model, 3, 2)));
  EXPECT_EQ(Build(low, false), manager->GetOne());
  EXPECT_EQ(Build(empty, false), manager->GetZero());
}

// The counts of requests, a handle found in place of a translation, and the handles left by the
// two settings of the keep flag.
TEST_F(VORTBDDBuilderModel, SharedGateIsTranslatedOnceAndDroppedAfterItsLastRequest) {
  VORTVariable *a = events[0], *b = events[1], *c = events[2], *d = events[3];
  VORTVariable* shared = Gate("shared", Or({R(c), R(d)}));
  VORTVariable* left = Gate("left", And({R(shared), R(a)}));
  VORTVariable* top = Gate("top", Or({R(left), And({R(shared), R(b)}), R(left)}));
  builder->CountActiveParents(top);
  EXPECT_EQ(Count(top), 1);
  EXPECT_EQ(Count(left), 2);
  // Once from left's formula (walked once), once from the top's.
  EXPECT_EQ(Count(shared), 2);
  EXPECT_EQ(Count(c), 1);

  // A BDD handle in place answers for the gate: its formula is not translated.
  VORTBDDNode* stand = manager->MakeVariable(4);
  shared->NewBDDHandle("bdd", new VORTBDDHandle(manager, stand));
  VORTBDDNode* r = Build(top, false);
  // d and (a or b).
  EXPECT_EQ(Show(Table(manager, r, 4)), "0000000001110111");
  EXPECT_EQ(shared->FindHandle("bdd"), nullptr);
  EXPECT_EQ(left->FindHandle("bdd"), nullptr);
  EXPECT_EQ(Root(top), r);
  EXPECT_EQ(Count(shared), 0);
  EXPECT_EQ(Count(left), 0);

  // Built afresh under another name, keeping every handle: each variable asked for has one.
  VORTBDDNode* kept = Build(top, true, "kept");
  EXPECT_EQ(Show(Table(manager, kept, 4)), Show(Expected(top)));
  for (VORTVariable* v : {top, left, shared, a, b, c, d}) {
    SCOPED_TRACE(v->GetName());
    ASSERT_NE(v->FindHandle("kept"), nullptr);
    EXPECT_EQ(v->FindHandle("kept")->GetType(), VORTHandle::BDD);
  }
  EXPECT_EQ(Show(Table(manager, Root(shared, "kept"), 4)), Show(Expected(shared)));

  // Every reference is accounted for: with the handles gone, a collection frees every node.
  for (VORTVariable* v : {top, left, shared, a, b, c, d}) v->DeleteHandles();
  EXPECT_EQ(LiveNodes(manager), 0);
  EXPECT_EQ(manager->CheckTables(), 0);
}

TEST_F(VORTBDDBuilderModel, HandleOfAnotherTypeIsReplaced) {
  VORTBDTManager bdt;
  VORTVariable* top = Gate("top", And({R(events[0]), R(events[1])}));
  top->NewBDTHandle("bdd", new VORTBDTHandle(&bdt));
  VORTBDDNode* r = Build(top, false);
  ASSERT_NE(top->FindHandle("bdd"), nullptr);
  EXPECT_EQ(top->FindHandle("bdd")->GetType(), VORTHandle::BDD);
  EXPECT_EQ(Root(top), r);
  EXPECT_EQ(top->GetHandles()->GetNumberOfItems(), 1);
  top->DeleteHandles();
}

// Weights a 2.5, b 0.5, c 0.5, d 1.0: the budgets 2.2 and 2.9 round up alike but cut a apart
// from b and c differently. Either order in one package gives the diagrams of fresh packages.
TEST_F(VORTBDDBuilderModel, WeightedBuildsUnderBudgetsOfOneRoundingMatchFreshBuilds) {
  auto run = [](const std::vector<double>& budgets) {
    VORTModel m(true);
    VORTBDDManager bdd;
    const double weights[] = {2.5, 0.5, 0.5, 1.0};
    std::vector<VORTVariable*> e;
    for (int i = 0; i < 4; i++) {
      e.push_back(m.NewVariable(VORT_BASIC_EVENT, new VORTPath(std::string(1, static_cast<char>('a' + i)).c_str(), false)));
      e.back()->SetBDDIndex(i + 1);
      bdd.GetEntryTable()->GetEntry(i + 1)->SetWeight(weights[i]);
    }
    auto ref = [&m](VORTVariable* v) { return VORTGate::NewReference(&m, v); };
    VORTGate* ab = VORTGate::NewAnd(&m);
    ab->AddChild(ref(e[0]));
    ab->AddChild(ref(e[1]));
    VORTGate* bcd = VORTGate::NewAtLeast(&m, 2);
    for (int i = 1; i < 4; i++) bcd->AddChild(ref(e[i]));
    VORTGate* f = VORTGate::NewOr(&m, nullptr);
    f->AddChild(ref(e[0]));
    f->AddChild(ab);
    f->AddChild(bcd);
    VORTVariable* top = m.NewVariable(VORT_GATE, new VORTPath("top", false));
    top->SetDefinition(f);
    VORTBDDBuilder b(nullptr);
    b.SetManagers(&bdd, nullptr, nullptr);
    b.SetKeepIntermediateHandles(false);
    b.SetTopVariable(top);
    std::vector<std::string> out;
    for (double x : budgets) {
      std::string name = "w" + std::to_string(out.size());
      b.CountActiveParents(top);
      VORTBDDNode* r = b.BuildWBDD(top, x, name.c_str());
      out.push_back(Show(Table(&bdd, r, 4)));
      VORTBDDManager::Release(r);
    }
    top->DeleteHandles();
    return out;
  };
  std::string low = run({2.2})[0];
  std::string high = run({2.9})[0];
  EXPECT_NE(low, high);
  EXPECT_EQ(run({2.2, 2.9}), (std::vector<std::string>{low, high}));
  EXPECT_EQ(run({2.9, 2.2}), (std::vector<std::string>{high, low}));
}

TEST_F(VORTBDDBuilderModel, WeightedBuildCutsHeavyEventsAndKeepsAnExistingBDD) {
  for (int i = 1; i <= 4; i++) manager->GetEntryTable()->GetEntry(i)->SetWeight(i <= 2 ? 3.0 : 1.0);
  VORTVariable* heavy = Gate("heavy", Or({R(events[0]), R(events[1])}));
  EXPECT_EQ(BuildWeighted(heavy, 2.0, "w"), manager->GetZero());
  VORTVariable* top = Gate("top", Or({R(events[0]), R(events[2])}));
  EXPECT_EQ(Show(Table(manager, BuildWeighted(top, 2.0, "w"), 4)), "0000111100001111");
  // A BDD built earlier under the same name is returned whatever the budget.
  VORTBDDNode* plain = Build(top, false, "same");
  EXPECT_EQ(BuildWeighted(top, -1.0, "same"), plain);
  EXPECT_EQ(Root(top, "same"), plain);
}

// An alternating and/or chain: each gate's formula refers to the next gate, so a recursive
// translation would nest once per gate.
TEST_F(VORTBDDBuilderModel, DeepAlternatingChainNeedsNoDeepCallStack) {
  const int n = 10000;
  std::vector<VORTVariable*> chain(n);
  for (int i = n - 1; i >= 0; i--) {
    VORTVariable* e = Event(("e" + std::to_string(i)).c_str(), i + 1);
    VORTGate* f = i % 2 == 0 ? And({R(e)}) : Or({R(e)});
    if (i + 1 < n) f->AddChild(R(chain[i + 1]));
    chain[i] = Gate("g" + std::to_string(i), f);
  }
  VORTBDDNode* r = Build(chain[0], false);
  EXPECT_EQ(manager->ComputeSize(r), n + 2);
  EXPECT_EQ(chain[1]->FindHandle("bdd"), nullptr);
  EXPECT_EQ(Count(chain[n - 1]), 0);
}

// Minimal cutsets of order at most 1, and a minimum contribution that raises the minimum
// probability before the budget is computed.
TEST(VORTBDDBuilder, ZBDDOfMinimalCutsetsWithinACutoff) {
  long balance = QUILMemoryManager::GetAllocationBalance();
  {
    VORTInterpreter interpreter;
    VORTModel model(true);
    VORTBDDManager* m = interpreter.GetBDDManager();
    VORTBDDBuilder* builder = interpreter.GetBDDBuilder();
    builder->SetManagers(m, nullptr, nullptr);
    const double p[] = {0.01, 0.02, 0.02};
    std::vector<VORTVariable*> e;
    for (int i = 0; i < 3; i++) {
      e.push_back(model.NewVariable(VORT_BASIC_EVENT, new VORTPath(std::string(1, static_cast<char>('a' + i)).c_str(), false)));
      e.back()->SetBDDIndex(i + 1);
      e.back()->SetProbabilityExpression(VORTStochasticExpression::NewFloat(&model, p[i]));
    }
    VORTGate* bc = VORTGate::NewAnd(&model);
    bc->AddChild(VORTGate::NewReference(&model, e[1]));
    bc->AddChild(VORTGate::NewReference(&model, e[2]));
    VORTGate* f = VORTGate::NewOr(&model, nullptr);
    f->AddChild(VORTGate::NewReference(&model, e[0]));
    f->AddChild(bc);
    VORTVariable* top = model.NewVariable(VORT_GATE, new VORTPath("top", false));
    top->SetDefinition(f);
    builder->SetTopVariable(top);
    builder->CountActiveParents(top);
    VORTBDDManager::Release(builder->BuildBDD(top, "bdd"));
    builder->SetTopVariable(nullptr);
    VORTHandle* source = top->FindHandle("bdd");

    VORTCutoff order(0, 1, 0.0, 0.0, 10.0);
    VORTHandle* z = builder->BuildWZBDDFromBDD(top, source, &order, "z1");
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->GetType(), VORTHandle::ZBDD);
    EXPECT_EQ(Products(m, z->GetBDDHandle()->GetRoot()), "{1}");

    VORTCutoff plain(0, 10, 1e-4, 0.0, 10.0);
    z = builder->BuildWZBDDFromBDD(top, source, &plain, "z2");
    EXPECT_EQ(Products(m, z->GetBDDHandle()->GetRoot()), "{1}{2,3}");
    EXPECT_DOUBLE_EQ(m->GetEntryTable()->LookForEntry(2)->GetProbability(), 0.02);

    // 0.1 of the top's 0.010396 is above 1e-4: the product {b, c} of 4e-4 falls below.
    VORTCutoff raised(0, 10, 1e-4, 0.1, 10.0);
    z = builder->BuildWZBDDFromBDD(top, source, &raised, "z2");
    EXPECT_NEAR(top->GetProbability(), 0.010396, 1e-12);
    EXPECT_NEAR(raised.GetMinimumProbability(), 0.0010396, 1e-12);
    EXPECT_EQ(Products(m, z->GetBDDHandle()->GetRoot()), "{1}");
    EXPECT_EQ(top->FindHandle("z2"), z);
    top->DeleteHandles();
  }
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), balance);
}

// BDTs made through the BDT package: the BDD of their products, each BDT index standing for the
// BDD index of its entry's variable; an empty tree is the 0 terminal; a long chain of
// else-children needs no deep call stack.
TEST(VORTBDDBuilder, BDDOfABDTHoldsItsProducts) {
  long balance = QUILMemoryManager::GetAllocationBalance();
  {
    VORTModel model(true);
    VORTBDDManager bdd;
    VORTBDTManager bdt;
    VORTBDDBuilder builder(nullptr);
    builder.SetManagers(&bdd, &bdt, nullptr);
    const int n = 3000;
    std::vector<VORTVariable*> e(n + 1);
    for (int i = 1; i <= n; i++) {
      e[i] = model.NewVariable(VORT_BASIC_EVENT, new VORTPath(("e" + std::to_string(i)).c_str(), false));
      // BDT index i stands for BDD index i + 5.
      e[i]->SetBDDIndex(i + 5);
      bdt.GetEntryTable()->GetEntry(i)->SetVariable(e[i]);
    }
    auto insert = [](VORTBDTHandle& h, std::vector<int> items) {
      VORTMinimalCutset c(static_cast<int>(items.size()) + 1);
      for (int i : items) c.Append(i);
      c.SetProbability(0.5);
      h.InsertProduct(&c, nullptr);
    };

    VORTBDTHandle empty(&bdt);
    EXPECT_EQ(builder.BuildBDDFromBDT(empty.GetRoot()), bdd.GetZero());
    EXPECT_EQ(builder.BuildBDDFromBDT(nullptr), bdd.GetZero());

    VORTBDTHandle small(&bdt);
    insert(small, {1, 2});
    insert(small, {3});
    VORTBDDNode* r = builder.BuildBDDFromBDT(small.GetRoot());
    // (e1 and e2) or e3, that is BDD indexes 6, 7 and 8.
    VORTBDDNode* x1 = bdd.MakeVariable(6);
    VORTBDDNode* x2 = bdd.MakeVariable(7);
    VORTBDDNode* x3 = bdd.MakeVariable(8);
    VORTBDDNode* both = bdd.And(x1, x2);
    VORTBDDNode* expected = bdd.Or(both, x3);
    EXPECT_EQ(r, expected);
    for (VORTBDDNode* x : {r, x1, x2, x3, both, expected}) VORTBDDManager::Release(x);

    VORTBDTHandle chain(&bdt);
    for (int i = 1; i <= n; i++) insert(chain, {i});
    r = builder.BuildBDDFromBDT(chain.GetRoot());
    EXPECT_EQ(bdd.ComputeSize(r), n + 2);
    EXPECT_EQ(bdd.ComputeNumberOfProducts(r), static_cast<double>(n));
    VORTBDDManager::Release(r);
    EXPECT_EQ(LiveNodes(&bdd), 0);
  }
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), balance);
}
