// Property test of the rewriter: on random trees of at most 12 events, every pass alone and
// the whole chain keep the truth table of the top, and module records agree with the cones.
#include "vort/assessment/VORTRewriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "tests/vort/assessment/VORTRewriterTestHelpers.h"
#include "vort/assessment/VORTModuleRecord.h"
#include "vort/assessment/VORTPTManager.h"

using namespace rewriter_test;

namespace {

struct RandomTree {
  VORTModel* model;
  VORTVariable* top;
  std::vector<VORTVariable*> events;
};

// A random formula: operators of every kind, constants, references to events and earlier
// gates (so gates are shared), nested terms up to the depth.
VORTTerm* RandomFormula(std::mt19937& random, VORTModel* model, const std::vector<VORTVariable*>& below, int depth) {
  auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  int choice = pick(10);
  if (depth == 0 || choice < 2) {
    if (pick(12) == 0) return VORTGate::NewConstant(model, pick(2) == 0);
    return VORTGate::NewReference(model, below[pick(static_cast<int>(below.size()))]);
  }
  int kind = VORTGate::AND + pick(8);
  int n = kind == VORTGate::NOT ? 1 : pick(4) + (pick(6) == 0 ? 0 : 1);
  VORTGate* op;
  switch (kind) {
  case VORTGate::ATLEAST: op = VORTGate::NewAtLeast(model, pick(n + 2)); break;
  case VORTGate::ATMOST: op = VORTGate::NewAtMost(model, pick(n + 2) - 1 < 0 ? 0 : pick(n + 1)); break;
  case VORTGate::CARDINALITY: {
    int low = pick(n + 1);
    op = VORTGate::NewCardinality(model, low, low + pick(n + 1 - low + 1));
    break;
  }
  default: op = VORTGate::New(model, kind); break;
  }
  if (kind != VORTGate::ATLEAST && kind != VORTGate::ATMOST && kind != VORTGate::CARDINALITY) {
    delete op;
    op = kind == VORTGate::NOT ? VORTGate::NewNot(model, nullptr)
         : kind == VORTGate::AND ? VORTGate::NewAnd(model)
         : kind == VORTGate::OR ? VORTGate::NewOr(model, nullptr)
         : kind == VORTGate::NAND ? VORTGate::NewNand(model)
                                  : VORTGate::NewNor(model);
  }
  for (int i = 0; i < n; ++i) op->AddChild(RandomFormula(random, model, below, depth - 1));
  return op;
}

RandomTree Build(unsigned seed) {
  std::mt19937 random(seed);
  RandomTree tree;
  tree.model = new VORTModel(true);
  int events = 1 + static_cast<int>(random() % 12);
  std::vector<VORTVariable*> below;
  for (int i = 0; i < events; ++i) {
    std::string name = "e" + std::to_string(i);
    tree.events.push_back(tree.model->NewVariable(VORT_BASIC_EVENT, new VORTPath(name.c_str(), false)));
    below.push_back(tree.events.back());
  }
  int gates = 1 + static_cast<int>(random() % 8);
  for (int i = 0; i < gates; ++i) {
    std::string name = "g" + std::to_string(i);
    VORTVariable* g = tree.model->NewVariable(VORT_GATE, new VORTPath(name.c_str(), false));
    g->SetDefinition(RandomFormula(random, tree.model, below, 3));
    below.push_back(g);
  }
  tree.top = below.back();
  return tree;
}

std::vector<VORTVariable*> Gates(VORTVariable* top) {
  QUILList* list = VORTRewriter::NewGatesBelow(top);
  std::vector<VORTVariable*> out;
  VORTForEachItem(list, [&out](void* v) { out.push_back(static_cast<VORTVariable*>(v)); });
  delete list;
  return out;
}

// The variables reached from v's formula; with `blocked`, that variable is not entered.
std::set<VORTVariable*> Reached(VORTVariable* v, VORTVariable* blocked) {
  std::set<VORTVariable*> seen;
  std::vector<VORTTerm*> stack;
  if (v->GetDefinition() != nullptr) stack.push_back(v->GetDefinition());
  while (!stack.empty()) {
    VORTTerm* t = stack.back();
    stack.pop_back();
    if (t->IsReference()) {
      VORTVariable* w = static_cast<VORTVariable*>(t->GetReferredPort());
      if (w == blocked || !seen.insert(w).second) continue;
      if (w->GetDefinition() != nullptr) stack.push_back(w->GetDefinition());
      continue;
    }
    for (VORTTerm* c : Children(t)) stack.push_back(c);
  }
  return seen;
}

void CheckModules(VORTVariable* top) {
  for (VORTVariable* g : Gates(top)) {
    if (g->GetDefinition() == nullptr) continue;
    bool shared = false;
    if (g != top) {
      std::set<VORTVariable*> rest = Reached(top, g);
      for (VORTVariable* w : Reached(g, nullptr)) shared = shared || rest.count(w) != 0;
    }
    EXPECT_EQ(VORTModuleRecord::IsModule(g), !shared) << g->GetName();
  }
}

using Pass = std::function<void(VORTRewriter&, RandomTree&)>;

void OnEveryGate(RandomTree& t, const std::function<void(VORTTerm*)>& f) {
  for (VORTVariable* g : Gates(t.top)) f(g->GetDefinition());
}

}  // namespace

TEST(VORTRewriterProperty, EveryPassAndTheChainKeepTheTruthTable) {
  long balance = QUILMemoryManager::GetAllocationBalance();
  const std::vector<std::pair<const char*, Pass>> passes = {
      {"normalisation", [](VORTRewriter& r, RandomTree& t) {
         r.NormalizeVariable(t.model, t.top, VORTRewriter::POSITIVE);
         r.ClearNormalizedVariables();
       }},
      {"constant propagation", [](VORTRewriter& r, RandomTree& t) { OnEveryGate(t, [&r](VORTTerm* f) { r.PropagateConstants(f); }); }},
      {"trivial-gate bypass", [](VORTRewriter& r, RandomTree& t) { OnEveryGate(t, [&](VORTTerm* f) { r.BypassTrivialGates(t.model, f); }); }},
      {"modularisation", [](VORTRewriter& r, RandomTree& t) { r.Modularize(0, t.model, t.top); }},
      {"coalescing", [](VORTRewriter& r, RandomTree& t) {
         OnEveryGate(t, [&](VORTTerm* f) {
           r.CoalesceGates(t.model, f);
           r.RemoveDuplicatedChildren(f);
         });
       }},
      {"splitting", [](VORTRewriter& r, RandomTree& t) { r.SplitNestedFormulas(t.model, t.top); }},
      {"grouping", [](VORTRewriter& r, RandomTree& t) {
         VORTPTManager manager(&r);
         manager.GroupVariables(t.model, t.top);
       }},
      {"module detection", [](VORTRewriter& r, RandomTree& t) { r.DetectModules(0, t.top); }},
  };
  for (unsigned seed = 1; seed <= 100; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // Each pass alone on the raw tree.
    for (const auto& pass : passes) {
      SCOPED_TRACE(pass.first);
      RandomTree tree = Build(seed);
      std::vector<char> expected = TruthTable(tree.top, tree.events);
      VORTRewriter rewriter(nullptr);
      pass.second(rewriter, tree);
      EXPECT_EQ(TruthTable(tree.top, tree.events), expected) << Formula(tree.top);
      delete tree.model;
    }
    // The whole chain, checked after every step.
    RandomTree tree = Build(seed);
    std::vector<char> expected = TruthTable(tree.top, tree.events);
    VORTRewriter rewriter(nullptr);
    for (const auto& pass : passes) {
      SCOPED_TRACE(std::string("chain, after ") + pass.first);
      pass.second(rewriter, tree);
      ASSERT_EQ(TruthTable(tree.top, tree.events), expected) << Formula(tree.top);
    }
    // After normalisation and splitting every formula is one operator over references and
    // constants, the operators being and, or, atleast and not.
    for (VORTVariable* g : Gates(tree.top)) {
      VORTTerm* f = g->GetDefinition();
      if (f == nullptr) continue;
      for (VORTTerm* c : Children(f)) {
        EXPECT_TRUE(c->IsReference() || c->GetKind() == VORTGate::CONSTANT) << Formula(g);
      }
      if (g->GetKind() == VORT_GATE && (f->GetKind() == VORTGate::NAND || f->GetKind() == VORTGate::NOR ||
                                      f->GetKind() == VORTGate::ATMOST || f->GetKind() == VORTGate::CARDINALITY)) {
        ADD_FAILURE() << g->GetName() << " = " << Formula(g);
      }
    }
    CheckModules(tree.top);
    delete tree.model;
  }
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), balance);
}

namespace {

// The ports below the top as a fresh walk lists them.
std::vector<VORTPort*> Collected(VORTVariable* top) {
  QUILList list;
  top->CollectPorts(nullptr, &list);
  std::vector<VORTPort*> out;
  VORTForEachItem(&list, [&out](void* p) { out.push_back(static_cast<VORTPort*>(p)); });
  return out;
}

// Every formula below the top as text, in walk order.
std::string Snapshot(VORTVariable* top) {
  std::string out;
  for (VORTPort* p : Collected(top)) {
    out += p->GetName() != nullptr ? p->GetName() : "?";
    out += "=" + Text(p->GetDefinition()) + ";";
  }
  return out;
}

}  // namespace

// The preprocessing shares one collection of the cone between passes until one reports a
// change: a pass that changes a formula without saying so would leave later passes working on
// a stale list of gates. After every pass the cone must list what a fresh walk lists, leave no
// mark, and a per-formula pass that reports no change must have left every formula as it was.
TEST(VORTRewriterProperty, PassesReportEveryChangeToTheCone) {
  long balance = QUILMemoryManager::GetAllocationBalance();
  for (unsigned seed = 1; seed <= 100; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RandomTree tree = Build(seed);
    VORTRewriter rewriter(nullptr);
    rewriter.NormalizeVariable(tree.model, tree.top, VORTRewriter::POSITIVE);
    rewriter.ClearNormalizedVariables();
    VORTRewriter::Cone cone(tree.top);
    auto check = [&](const char* step) {
      SCOPED_TRACE(step);
      const std::vector<VORTPort*>& ports = cone.GetPorts();
      for (VORTPort* p : ports) EXPECT_EQ(p->GetMark(), 0) << p->GetName();
      EXPECT_EQ(ports, Collected(tree.top));
    };
    auto onEveryGate = [&](const char* step, const std::function<bool(VORTTerm*)>& pass) {
      std::string before = Snapshot(tree.top);
      bool changed = false;
      for (VORTPort* g : cone.GetPorts(VORTPort::IsNotGate)) {
        VORTTerm* f = g->GetDefinition();
        if (f != nullptr && pass(f)) changed = true;
      }
      cone.Update(changed);
      if (!changed) {
        EXPECT_EQ(Snapshot(tree.top), before) << step;
      }
      check(step);
    };
    check("normalisation");
    onEveryGate("constant propagation", [&](VORTTerm* f) { return rewriter.PropagateConstants(f); });
    onEveryGate("trivial-gate bypass", [&](VORTTerm* f) { return rewriter.BypassTrivialGates(tree.model, f); });
    rewriter.Modularize(0, tree.model, tree.top, &cone);
    check("modularisation");
    onEveryGate("coalescing", [&](VORTTerm* f) { return rewriter.CoalesceGates(tree.model, f); });
    onEveryGate("duplicate removal", [&](VORTTerm* f) { return rewriter.RemoveDuplicatedChildren(f); });
    rewriter.SplitNestedFormulas(tree.model, tree.top, &cone);
    check("splitting");
    {
      VORTPTManager manager(&rewriter);
      manager.GroupVariables(tree.model, tree.top, &cone);
    }
    check("grouping");
    rewriter.DetectModules(0, tree.top, &cone);
    check("module detection");
    CheckModules(tree.top);
    delete tree.model;
  }
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), balance);
}
