// Tests of module detection, modularisation and the expansion of common-cause groups.
#include "vort/assessment/VORTRewriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>

#include "quil/extensions/QUILManagedValue.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILArray.h"
#include "tests/vort/assessment/VORTRewriterTestHelpers.h"
#include "vort/assessment/VORTModuleRecord.h"
#include "vort/model/VORTCCFGroup.h"
#include "vort/model/VORTStochasticExpression.h"

using namespace rewriter_test;

namespace {

// "Q", "0.5", "mul(sub(1,beta),Q)".
std::string Expression(VORTTerm* t) {
  // Missing parts print as markers, so a wrong expression shows up as a text difference rather
  // than a crash.
  if (t == nullptr) return "(none)";
  if (t->GetKind() == VORTStochasticExpression::PARAMETER) {
    return t->GetReferredPortPath() != nullptr ? t->GetReferredPortPath()->GetText() : "?";
  }
  if (t->GetKind() == VORTStochasticExpression::FLOAT) {
    char text[32];
    // %g drops trailing zeros, so 1 prints as "1" and one half as "0.5", as the expected texts
    // have them.
    snprintf(text, sizeof text, "%g", static_cast<VORTStochasticExpression*>(t)->GetValue()->ToDouble());
    return text;
  }
  std::string out = VORTStochasticExpression::GetFunctor(t->GetKind());
  out += "(";
  bool first = true;
  for (VORTTerm* c : Children(t)) {
    if (!first) out += ",";
    out += Expression(c);
    first = false;
  }
  return out + ")";
}

// Fixture for passes that work on a whole model. Events are not collected here, since these tests
// compare formulas, expressions and declared names rather than truth tables.
class VORTModules : public ::testing::Test {
protected:
  void SetUp() override {
    balance = QUILMemoryManager::GetAllocationBalance();
    model = new VORTModel(true);
    rewriter = new VORTRewriter(nullptr);
  }
  void TearDown() override {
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
  VORTGate* Op(VORTGate* op, std::initializer_list<VORTTerm*> children) {
    for (VORTTerm* c : children) op->AddChild(c);
    return op;
  }
  VORTGate* And(std::initializer_list<VORTTerm*> c) { return Op(VORTGate::NewAnd(model), c); }
  VORTGate* Or(std::initializer_list<VORTTerm*> c) { return Op(VORTGate::NewOr(model, nullptr), c); }
  VORTVariable* Find(const char* name) {
    VORTPath path(name, true);
    return static_cast<VORTVariable*>(model->LookForDeclaration(&path, VORTDeclaration::AcceptAll, nullptr));
  }
  VORTTerm* Parameter(const char* name) {
    // Refers to the parameter by name alone. The tests declare no parameters, and Expression
    // prints the path of the reference.
    return VORTStochasticExpression::NewParameterReference(model, new VORTPath(name, false));
  }
  // A group of the kind over the named members, factors by level and total "Q".
  VORTCCFGroup* Group(int kind, const char* name, std::initializer_list<const char*> members,
                      std::initializer_list<std::pair<int, const char*>> factors) {
    VORTCCFGroup* group = model->NewCCFGroup(kind, new VORTPath(name, false));
    // Members are given by name, not by variable, so a test can list one that is not declared,
    // such as "ghost".
    for (const char* m : members) group->AddMember(VORTGate::NewReference(model, VORT_BASIC_EVENT, new VORTPath(m, false)));
    // The level is the index in the factor array: {3, "beta"} fills slot 3 and leaves the lower
    // ones unset.
    for (const auto& f : factors) group->GetFactors()->SetItem(f.first, Parameter(f.second));
    group->SetTotal(Parameter("Q"));
    return group;
  }
  // Names in declaration order, so a test sees both what was added and where it was placed.
  std::string Declarations() {
    std::string out;
    VORTForEachItem(model->GetDeclarations(), [&out](void* d) {
      if (!out.empty()) out += " ";
      out += static_cast<VORTDeclaration*>(d)->GetName();
    });
    return out;
  }

  long balance = 0;
  VORTModel* model = nullptr;
  VORTRewriter* rewriter = nullptr;
};

bool IsModule(VORTVariable* v) { return VORTModuleRecord::IsModule(v); }

}  // namespace

TEST_F(VORTModules, DetectionOnSmallTrees) {
  VORTVariable* a = Event("a");
  VORTVariable* b = Event("b");
  VORTVariable* c = Event("c");
  VORTVariable* ab = Gate("ab", And({R(a), R(b)}));
  VORTVariable* top = Gate("top", Or({R(ab), R(c)}));
  // The first argument is a count of errors; with 0 the pass runs.
  rewriter->DetectModules(0, top);
  EXPECT_TRUE(IsModule(top));
  EXPECT_TRUE(IsModule(ab));
  EXPECT_TRUE(IsModule(a));

  // a and c now have a second parent. Below shared, a is reached through both ab and ac, so
  // neither gate is a module any more. ab was one after the first detection, so its old result
  // must be replaced.
  VORTVariable* ac = Gate("ac", And({R(a), R(c)}));
  VORTVariable* shared = Gate("shared", Or({R(ab), R(ac)}));
  rewriter->DetectModules(0, shared);
  EXPECT_TRUE(IsModule(shared));
  EXPECT_FALSE(IsModule(ab));
  EXPECT_FALSE(IsModule(ac));
  // A leaf's cone is itself: always a module.
  EXPECT_TRUE(IsModule(a));

  // A shared event revisited right after the walk below a gate has ended.
  VORTVariable* e4 = Event("e4");
  VORTVariable* g = Gate("g", Or({R(e4), R(Event("e8"))}));
  // The walk enters g, sees e4 and e8, leaves g and then meets e4 again. That last visit comes
  // after the exit from g, so g is not closed on itself.
  VORTVariable* after = Gate("after", Op(VORTGate::NewAtLeast(model, 2), {R(g), R(e4)}));
  rewriter->DetectModules(0, after);
  EXPECT_FALSE(IsModule(g));
  EXPECT_TRUE(IsModule(after));

  // Errors pending: nothing is computed.
  VORTVariable* fresh = Gate("fresh", Or({R(a)}));
  rewriter->DetectModules(1, fresh);
  EXPECT_EQ(VORTModuleRecord::Of(fresh), nullptr);

  VORTVariable* alone = Event("alone");
  rewriter->DetectModules(0, alone);
  VORTModuleRecord* r = VORTModuleRecord::Of(alone);
  ASSERT_NE(r, nullptr);
  // With a single variable there is one step, so all the dates are 1.
  EXPECT_EQ(r->first, 1);
  EXPECT_EQ(r->exit, 1);
  EXPECT_EQ(r->last, 1);
  EXPECT_EQ(r->minimum, 1);
  EXPECT_EQ(r->maximum, 1);
}

TEST_F(VORTModules, ModularizeMovesIndependentChildren) {
  VORTVariable* x = Event("x");
  VORTVariable* a = Event("a");
  VORTVariable* b = Event("b");
  VORTVariable* c = Event("c");
  VORTVariable* d = Event("d");
  // x is also under h, so it must stay in g. a, b and c occur nowhere else and move together into
  // a new gate, added as the last child.
  VORTVariable* g = Gate("g", And({R(x), R(a), R(b), R(c)}));
  VORTVariable* h = Gate("h", And({R(x), R(d)}));
  VORTVariable* top = Gate("top", Or({R(g), R(h)}));
  rewriter->Modularize(0, model, top);
  EXPECT_EQ(Formula(g), "and(x,MODULE000001)");
  EXPECT_EQ(Formula(Find("MODULE000001")), "and(a,b,c)");
  EXPECT_EQ(Find("MODULE000001")->GetIndependence(), 1);
  // Only one independent child: nothing moves.
  EXPECT_EQ(Formula(h), "and(x,d)");
  EXPECT_STREQ(rewriter->GetPrefix(), "G");
  EXPECT_EQ(rewriter->GetCounter(), 0);
  // Marks left behind could mislead a later walk over the same variables.
  EXPECT_EQ(top->GetMark(), 0);
  EXPECT_EQ(x->GetMark(), 0);

  // All children independent: the formula stays and the gate is independent itself.
  VORTVariable* all = Gate("all", And({R(Event("p")), R(Event("q"))}));
  VORTVariable* root = Gate("root", Or({R(all)}));
  rewriter->Modularize(0, model, root);
  EXPECT_EQ(Formula(all), "and(p,q)");
  EXPECT_EQ(all->GetIndependence(), 1);
}

TEST_F(VORTModules, BetaFactorGroupBecomesCombinationEvents) {
  Event("a");
  Event("b");
  Event("c");
  Group(VORT_BETA_FACTOR, "B", {"a", "b", "c"}, {{3, "beta"}});
  rewriter->ExpandCCFGroups(model);
  // A combination is named by the group and one digit per member, 1 where the member takes part.
  // The beta factor needs just the single failures and the failure of all, so there is no B-110.
  // Expanding a adds B-100 and B-111, and b and c then reuse B-111. The group B itself is gone.
  EXPECT_EQ(Declarations(), "a b c B-100 B-111 B-010 B-001");
  EXPECT_EQ(Formula(Find("a")), "or(B-100,B-111)");
  EXPECT_EQ(Formula(Find("b")), "or(B-010,B-111)");
  EXPECT_EQ(Formula(Find("c")), "or(B-001,B-111)");
  // The member keeps its name but becomes a gate, so formulas that refer to it need no change.
  EXPECT_EQ(Find("a")->GetKind(), VORT_GATE);
  EXPECT_EQ(Expression(Find("B-100")->GetProbabilityExpression()), "mul(sub(1,beta),Q)");
  EXPECT_EQ(Expression(Find("B-111")->GetProbabilityExpression()), "mul(beta,Q)");
}

TEST_F(VORTModules, MGLAndAlphaFactorProbabilities) {
  Event("a");
  Event("b");
  Group(VORT_MGL, "X", {"a", "b"}, {{2, "beta"}});
  Event("p");
  Event("q");
  Event("r");
  Group(VORT_ALPHA_FACTOR, "Y", {"p", "q", "r"}, {{1, "a1"}, {2, "a2"}, {3, "a3"}});
  rewriter->ExpandCCFGroups(model);
  // The leading number is 1 over the combinations of this size that contain a given member. With
  // two members that is one for either size, hence 1.
  EXPECT_EQ(Expression(Find("X-10")->GetProbabilityExpression()), "mul(1,sub(1,beta),Q)");
  EXPECT_EQ(Expression(Find("X-01")->GetProbabilityExpression()), "mul(1,sub(1,beta),Q)");
  EXPECT_EQ(Expression(Find("X-11")->GetProbabilityExpression()), "mul(1,beta,Q)");
  // Each member is in four of the seven combinations, as the other two members may each take part
  // or not.
  EXPECT_EQ(Formula(Find("p")), "or(Y-100,Y-110,Y-101,Y-111)");
  EXPECT_EQ(Formula(Find("q")), "or(Y-010,Y-110,Y-011,Y-111)");
  EXPECT_EQ(Formula(Find("r")), "or(Y-001,Y-101,Y-011,Y-111)");
  // Of the three pairs, two contain p, hence 0.5. The level's factor is divided by the sum of all
  // three.
  EXPECT_EQ(Expression(Find("Y-110")->GetProbabilityExpression()), "mul(0.5,div(a2,add(a1,a2,a3)),Q)");
  EXPECT_EQ(Expression(Find("Y-111")->GetProbabilityExpression()), "mul(1,div(a3,add(a1,a2,a3)),Q)");
}

TEST_F(VORTModules, ExpansionKeepsDeclaredEventsAndSkipsUnknownMembers) {
  Event("a");
  Event("b");
  VORTVariable* both = Event("B-11");
  both->SetProbabilityExpression(Parameter("given"));
  Group(VORT_BETA_FACTOR, "B", {"a", "b", "ghost"}, {{3, "beta"}});
  // A group without the factor its model needs.
  Event("m");
  Group(VORT_PHI_FACTOR, "P", {"m", "n"}, {});
  rewriter->ExpandCCFGroups(model);
  // ghost is not declared but still takes the third digit. So a gets B-100 and B-111, and the
  // declared B-11 does not match any name of this group.
  EXPECT_EQ(Formula(Find("a")), "or(B-100,B-111)");
  EXPECT_EQ(Find("ghost"), nullptr);
  EXPECT_EQ(Formula(Find("m")), "or(P-10,P-11)");
  // Without its factors the group is still expanded into events, but they get no probability
  // expression.
  EXPECT_EQ(Find("P-10")->GetProbabilityExpression(), nullptr);
  bool anyGroup = false;
  VORTForEachItem(model->GetDeclarations(), [&anyGroup](void* d) {
    anyGroup = anyGroup || VORTDeclaration::IsCCFGroup(static_cast<VORTDeclaration*>(d));
  });
  // Expanded groups are removed, the incomplete one too, so a later expansion does not process
  // them again.
  EXPECT_FALSE(anyGroup);

  // A declared combination event keeps its probability and serves every member.
  Event("u");
  Event("v");
  Group(VORT_MGL, "M", {"u", "v"}, {{2, "g"}});
  // Declared after the group but before the expansion, which must find this event and use it for
  // both u and v.
  VORTVariable* shared = Event("M-11");
  shared->SetProbabilityExpression(Parameter("given"));
  rewriter->ExpandCCFGroups(model);
  EXPECT_EQ(Formula(Find("u")), "or(M-10,M-11)");
  EXPECT_EQ(Formula(Find("v")), "or(M-01,M-11)");
  // The expression set beforehand stays; the one derived from g and Q must not overwrite it.
  EXPECT_EQ(Expression(shared->GetProbabilityExpression()), "given");
  (void)both;
}
