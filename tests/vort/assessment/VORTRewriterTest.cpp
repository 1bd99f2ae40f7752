// Tests of the rewriter passes: normal forms, constant propagation, trivial-gate bypass,
// coalescing, duplicate removal, splitting, fresh names and a long chain through every pass.
#include "vort/assessment/VORTRewriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "tests/vort/assessment/VORTRewriterTestHelpers.h"

using namespace rewriter_test;

namespace {

class VORTRewriterModel : public ::testing::Test {
protected:
  void SetUp() override {
    balance = QUILMemoryManager::GetAllocationBalance();
    model = new VORTModel(true);
    rewriter = new VORTRewriter(nullptr);
  }
  void TearDown() override {
    paths.clear();
    delete rewriter;
    delete model;
    EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), balance);
  }

  VORTVariable* Event(const char* name) { return model->NewVariable(VORT_BASIC_EVENT, new VORTPath(name, false)); }
  VORTVariable* Gate(const char* name, VORTTerm* formula) {
    VORTVariable* g = model->NewVariable(VORT_GATE, new VORTPath(name, false));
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
  VORTGate* Not(VORTTerm* c) { return VORTGate::NewNot(model, c); }
  VORTPath* new_path(const char* name) {
    paths.emplace_back(new VORTPath(name, true));
    return paths.back().get();
  }
  VORTVariable* Find(const char* name) {
    return static_cast<VORTVariable*>(model->LookForDeclaration(new_path(name), VORTDeclaration::AcceptAll, nullptr));
  }

  long balance = 0;
  VORTModel* model = nullptr;
  VORTRewriter* rewriter = nullptr;
  std::vector<std::unique_ptr<VORTPath>> paths;
};

}  // namespace

TEST_F(VORTRewriterModel, ConstantPropagationFollowsTheTable) {
  VORTVariable* x = Event("x");
  VORTVariable* y = Event("y");
  VORTVariable* h = Gate("h", C(true));
  struct Case {
    const char* name;
    std::function<VORTTerm*()> formula;
    const char* expected;
  };
  const Case cases[] = {
      {"and with true", [&] { return And({R(x), C(true)}); }, "x"},
      {"and with false", [&] { return And({R(x), C(false)}); }, "false"},
      {"or of false constants", [&] { return Or({C(false), C(false)}); }, "false"},
      {"empty and", [&] { return And({}); }, "true"},
      {"atleast lowered", [&] { return Op(VORTGate::NewAtLeast(model, 2), {C(true), R(x), R(y)}); }, "atleast1(x,y)"},
      {"atleast above its children", [&] { return Op(VORTGate::NewAtLeast(model, 3), {R(x), R(y)}); }, "false"},
      {"atleast 1 of one", [&] { return Op(VORTGate::NewAtLeast(model, 1), {R(x)}); }, "x"},
      {"nand keeps its connective", [&] { return Op(VORTGate::NewNand(model), {R(x), C(true)}); }, "nand(x)"},
      {"nor with a true child", [&] { return Op(VORTGate::NewNor(model), {R(x), C(true)}); }, "false"},
      {"atmost lowered below zero", [&] { return Op(VORTGate::NewAtMost(model, 0), {R(x), C(true)}); }, "false"},
      {"atmost always met", [&] { return Op(VORTGate::NewAtMost(model, 2), {R(x), C(true)}); }, "true"},
      {"cardinality of one", [&] { return Op(VORTGate::NewCardinality(model, 2, 2), {R(x), C(true)}); }, "x"},
      {"not of false", [&] { return Not(C(false)); }, "true"},
      {"a gate defined by a constant", [&] { return Or({R(h), R(x)}); }, "true"},
      {"nested collapse goes to the end of the parent", [&] { return Or({And({R(x), C(true)}), R(y), And({C(false)})}); }, "or(y,x)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VORTVariable* g = Gate(c.name, c.formula());
    rewriter->PropagateConstants(g->GetDefinition());
    EXPECT_EQ(Formula(g), c.expected);
  }
}

TEST_F(VORTRewriterModel, BypassFollowsNotChains) {
  VORTVariable* e = Event("e");
  VORTVariable* h = Gate("h", Not(R(e)));
  VORTVariable* g = Gate("g", Not(R(h)));
  VORTVariable* i = Gate("i", R(g));
  VORTVariable* top = Gate("top", And({R(g), R(h), R(i), Not(R(g))}));
  rewriter->BypassTrivialGates(model, top->GetDefinition());
  // The not term is not entered.
  EXPECT_EQ(Formula(top), "and(e,not(e),e,not(g))");
  (void)i;
}

TEST_F(VORTRewriterModel, NormalFormsOfEveryConnective) {
  struct Case {
    const char* name;
    std::function<VORTTerm*(VORTVariable*, VORTVariable*, VORTVariable*)> formula;
    const char* expected;
  };
  const Case cases[] = {
      {"or stays", [&](VORTVariable* a, VORTVariable* b, VORTVariable*) { return Or({R(a), R(b)}); }, "or(a,b)"},
      {"nand", [&](VORTVariable* a, VORTVariable* b, VORTVariable*) { return Op(VORTGate::NewNand(model), {R(a), R(b)}); }, "or(not-a,not-b)"},
      {"nor", [&](VORTVariable* a, VORTVariable* b, VORTVariable*) { return Op(VORTGate::NewNor(model), {R(a), R(b)}); }, "and(not-a,not-b)"},
      {"atmost", [&](VORTVariable* a, VORTVariable* b, VORTVariable* c) { return Op(VORTGate::NewAtMost(model, 1), {R(a), R(b), R(c)}); }, "atleast2(not-a,not-b,not-c)"},
      {"not atleast", [&](VORTVariable* a, VORTVariable* b, VORTVariable* c) { return Not(Op(VORTGate::NewAtLeast(model, 2), {R(a), R(b), R(c)})); }, "atleast2(not-a,not-b,not-c)"},
      {"not or", [&](VORTVariable* a, VORTVariable* b, VORTVariable*) { return Not(Or({R(a), R(b)})); }, "and(not-a,not-b)"},
      {"nested not", [&](VORTVariable* a, VORTVariable* b, VORTVariable*) { return And({R(a), Not(R(b))}); }, "and(a,not-b)"},
      {"constant under not", [&](VORTVariable* a, VORTVariable*, VORTVariable*) { return Or({R(a), Not(C(true))}); }, "or(a,false)"},
      {"cardinality", [&](VORTVariable* a, VORTVariable* b, VORTVariable* c) { return Op(VORTGate::NewCardinality(model, 1, 2), {R(a), R(b), R(c)}); }, "and(G000001,G000002)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VORTModel* fresh = new VORTModel(true);
    std::swap(fresh, model);
    VORTVariable* a = Event("a");
    VORTVariable* b = Event("b");
    VORTVariable* cc = Event("c");
    VORTVariable* top = Gate("top", c.formula(a, b, cc));
    rewriter->SetCounter(0);
    EXPECT_EQ(rewriter->NormalizeVariable(model, top, VORTRewriter::POSITIVE), top);
    EXPECT_EQ(Formula(top), c.expected);
    if (Find("not-a") != nullptr) {
      EXPECT_EQ(Formula(Find("not-a")), "not(a)");
    }
    if (Find("G000001") != nullptr) {
      EXPECT_EQ(Formula(Find("G000001")), "atleast1(a,b,c)");
      EXPECT_EQ(Formula(Find("G000002")), "atleast1(not-a,not-b,not-c)");
    }
    rewriter->ClearNormalizedVariables();
    std::swap(fresh, model);
    delete fresh;
  }
}

TEST_F(VORTRewriterModel, NegativePolarityMakesTheOppositeOnce) {
  VORTVariable* a = Event("a");
  VORTVariable* b = Event("b");
  VORTVariable* g = Gate("g", Op(VORTGate::NewAtLeast(model, 2), {R(a), R(b), R(Event("c"))}));
  VORTVariable* opposite = rewriter->NormalizeVariable(model, g, VORTRewriter::NEGATIVE);
  EXPECT_STREQ(opposite->GetName(), "not-g");
  EXPECT_EQ(Formula(opposite), "atleast2(not-a,not-b,not-c)");
  EXPECT_EQ(rewriter->NormalizeVariable(model, g, VORTRewriter::NEGATIVE), opposite);
  EXPECT_EQ(g->GetAttributes()->GetAttributeValueAsInt("__NORMALIZED__", 0), 2);
  rewriter->NormalizeVariable(model, g, VORTRewriter::POSITIVE);
  EXPECT_EQ(g->GetAttributes()->GetAttributeValueAsInt("__NORMALIZED__", 0), 3);
  // An existing "not-b" sends the opposite of b's neighbour to a fresh name.
  VORTVariable* d = Event("d");
  Gate("not-d", C(true));
  EXPECT_STREQ(rewriter->NormalizeVariable(model, d, VORTRewriter::NEGATIVE)->GetName(), "G000001");
  rewriter->ClearNormalizedVariables();
  EXPECT_EQ(rewriter->GetNormalizedVariables()->GetNumberOfItems(), 0);
  EXPECT_EQ(g->GetAttributes()->GetAttribute("__OPPOSITE_VARIABLE__"), nullptr);
}

TEST_F(VORTRewriterModel, FreshNamesSkipDeclaredNames) {
  Gate("G000001", C(true));
  EXPECT_STREQ(rewriter->NewFreshGate(model)->GetName(), "G000002");
  rewriter->SetPrefix("MODULE");
  rewriter->SetCounter(0);
  EXPECT_STREQ(rewriter->NewFreshGate(model)->GetName(), "MODULE000001");
  rewriter->SetCounter(999999);
  EXPECT_STREQ(rewriter->NewFreshGate(model)->GetName(), "MODULE1000000");
}

TEST_F(VORTRewriterModel, CoalescingAndDuplicateRemoval) {
  VORTVariable* a = Event("a");
  VORTVariable* b = Event("b");
  VORTVariable* c = Event("c");
  VORTVariable* inner = Gate("inner", And({R(b), R(c)}));
  VORTVariable* other = Gate("other", Or({R(b), R(c)}));
  VORTVariable* top = Gate("top", And({R(a), R(inner), R(other), R(inner)}));
  rewriter->CoalesceGates(model, top->GetDefinition());
  EXPECT_EQ(Formula(top), "and(a,b,c,other,b,c)");
  rewriter->RemoveDuplicatedChildren(top->GetDefinition());
  EXPECT_EQ(Formula(top), "and(a,b,c,other)");
  EXPECT_EQ(b->GetAttributes()->GetAttribute("__DUPLICATED_CHILDREN_REMOVAL__"), nullptr);

  VORTVariable* independent = Gate("independent", And({R(b), R(c)}));
  independent->SetIndependence(1);
  VORTVariable* kept = Gate("kept", And({R(a), R(independent)}));
  rewriter->CoalesceGates(model, kept->GetDefinition());
  EXPECT_EQ(Formula(kept), "and(a,independent)");

  VORTVariable* g = Gate("g", Or({R(a), R(a), Not(R(a))}));
  rewriter->RemoveDuplicatedChildren(g->GetDefinition());
  EXPECT_EQ(Formula(g), "or(a,not(a))");
}

TEST_F(VORTRewriterModel, SplittingGivesEveryNestedOperatorAGate) {
  VORTVariable* a = Event("a");
  VORTVariable* b = Event("b");
  VORTVariable* c = Event("c");
  VORTVariable* d = Event("d");
  VORTVariable* top = Gate("top", And({R(a), Or({R(b), And({R(c), R(d)})}), Not(R(b))}));
  rewriter->SplitNestedFormulas(model, top);
  EXPECT_EQ(Formula(top), "and(a,G000002,G000003)");
  EXPECT_EQ(Formula(Find("G000001")), "and(c,d)");
  EXPECT_EQ(Formula(Find("G000002")), "or(b,G000001)");
  EXPECT_EQ(Formula(Find("G000003")), "not(b)");
}

TEST_F(VORTRewriterModel, ChainOfAHundredThousandGatesThroughEveryPass) {
  const int n = 100000;
  std::vector<VORTVariable*> gates(n);
  VORTVariable* below = Event("last");
  for (int i = n - 1; i >= 0; --i) {
    std::string event = "e" + std::to_string(i);
    std::string gate = "g" + std::to_string(i);
    VORTGate* op = i % 2 == 0 ? VORTGate::NewAnd(model) : VORTGate::NewOr(model, nullptr);
    op->AddChild(R(below));
    op->AddChild(R(Event(event.c_str())));
    if (i % 1000 == 0) op->AddChild(C(i % 2 == 0));
    below = gates[i] = Gate(gate.c_str(), op);
  }
  VORTVariable* top = gates[0];
  rewriter->NormalizeVariable(model, top, VORTRewriter::POSITIVE);
  rewriter->ClearNormalizedVariables();
  QUILList* list = VORTRewriter::NewGatesBelow(top);
  ASSERT_EQ(list->GetNumberOfItems(), n);
  VORTForEachItem(list, [this](void* v) { rewriter->PropagateConstants(static_cast<VORTVariable*>(v)->GetDefinition()); });
  VORTForEachItem(list, [this](void* v) { rewriter->BypassTrivialGates(model, static_cast<VORTVariable*>(v)->GetDefinition()); });
  rewriter->Modularize(0, model, top);
  VORTForEachItem(list, [this](void* v) {
    rewriter->CoalesceGates(model, static_cast<VORTVariable*>(v)->GetDefinition());
    rewriter->RemoveDuplicatedChildren(static_cast<VORTVariable*>(v)->GetDefinition());
  });
  delete list;
  rewriter->SplitNestedFormulas(model, top);
  rewriter->DetectModules(0, top);
  EXPECT_EQ(Formula(gates[n - 1]), "or(last,e99999)");
  EXPECT_EQ(Formula(gates[0]), "and(g1,e0)");
  // Every gate of a chain without sharing is a module.
  int modules = 0;
  for (VORTVariable* g : gates) modules += VORTVariable::IsNotBasicEventOrModule(g, nullptr) == 0;
  EXPECT_EQ(modules, n);
}

TEST_F(VORTRewriterModel, DegenerateTopsGoThroughEveryPass) {
  struct Case {
    const char* name;
    std::function<VORTVariable*()> top;
    const char* expected;
  };
  const Case cases[] = {
      {"basic-event top", [&] { return Event("alone"); }, "(none)"},
      {"constant top", [&] { return Gate("constant", Op(VORTGate::NewNor(model), {C(true)})); }, "false"},
      {"empty or", [&] { return Gate("empty", Or({})); }, "false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VORTVariable* top = c.top();
    rewriter->NormalizeVariable(model, top, VORTRewriter::POSITIVE);
    rewriter->ClearNormalizedVariables();
    QUILList* gates = VORTRewriter::NewGatesBelow(top);
    VORTForEachItem(gates, [this](void* v) { rewriter->PropagateConstants(static_cast<VORTVariable*>(v)->GetDefinition()); });
    VORTForEachItem(gates, [this](void* v) { rewriter->BypassTrivialGates(model, static_cast<VORTVariable*>(v)->GetDefinition()); });
    rewriter->Modularize(0, model, top);
    VORTForEachItem(gates, [this](void* v) {
      rewriter->CoalesceGates(model, static_cast<VORTVariable*>(v)->GetDefinition());
      rewriter->RemoveDuplicatedChildren(static_cast<VORTVariable*>(v)->GetDefinition());
    });
    delete gates;
    rewriter->SplitNestedFormulas(model, top);
    rewriter->DetectModules(0, top);
    EXPECT_EQ(Formula(top), c.expected);
    EXPECT_EQ(VORTVariable::IsNotBasicEventOrModule(top, nullptr), 0);
  }
}
