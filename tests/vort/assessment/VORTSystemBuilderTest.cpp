// Tests of the system builder: slots and equations of flat formulas, chains of single
// references, shared gates, module leaves with systems of their own, replacement and depth.
#include "vort/assessment/VORTSystemBuilder.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "tests/vort/assessment/VORTRewriterTestHelpers.h"
#include "vort/assessment/VORTRewriter.h"
#include "vort/assessment/VORTSystem.h"
#include "vort/assessment/VORTSystemEquation.h"
#include "vort/assessment/VORTSystemVariable.h"
#include "vort/model/VORTHandle.h"

namespace {

class VORTSystemBuilderTest : public ::testing::Test {
protected:
  void SetUp() override {
    balance = QUILMemoryManager::GetAllocationBalance();
    model = new VORTModel(true);
    builder = new VORTSystemBuilder(nullptr);
  }
  void TearDown() override {
    delete builder;
    delete model;
    EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), balance);
  }

  VORTVariable* Event(const std::string& name) {
    return model->NewVariable(VORT_BASIC_EVENT, new VORTPath(name.c_str(), false));
  }
  VORTVariable* Gate(const std::string& name, VORTTerm* formula) {
    VORTVariable* g = model->NewVariable(VORT_GATE, new VORTPath(name.c_str(), false));
    g->SetDefinition(formula);
    return g;
  }
  VORTGate* R(VORTVariable* v) { return VORTGate::NewReference(model, v); }
  VORTGate* Not(VORTVariable* v) { return VORTGate::NewNot(model, R(v)); }
  VORTGate* Op(VORTGate* op, std::initializer_list<VORTTerm*> children) {
    for (VORTTerm* c : children) op->AddChild(c);
    return op;
  }
  VORTGate* And(std::initializer_list<VORTTerm*> c) { return Op(VORTGate::NewAnd(model), c); }
  VORTGate* Or(std::initializer_list<VORTTerm*> c) { return Op(VORTGate::NewOr(model, nullptr), c); }

  static VORTSystem* SystemOf(VORTVariable* v, const char* name) {
    VORTHandle* handle = v->FindHandle(name);
    return handle != nullptr ? handle->GetSystem() : nullptr;
  }
  // "a b T | T=1(+a,-b)": the slots by index, then each equation as defined=k(literals).
  static std::string Text(VORTSystem* s) {
    if (s == nullptr) return "(no system)";
    std::string out;
    for (int i = 0; i < s->GetNumberOfVariables(); ++i) {
      if (i > 0) out += " ";
      out += s->GetVariable(i)->GetName();
    }
    out += " |";
    for (int j = 0; j < s->GetNumberOfEquations(); ++j) {
      VORTSystemEquation* e = s->GetEquation(j);
      out += " ";
      out += e->GetDefinedVariable() != nullptr ? e->GetDefinedVariable()->GetName() : "?";
      out += "=" + std::to_string(e->GetThreshold()) + "(";
      for (int l = 0; l < e->GetNumberOfLiterals(); ++l) {
        if (l > 0) out += ",";
        VORTSystemLiteral& literal = e->GetLiterals()[l];
        out += literal.variable == nullptr ? "_" : (literal.sign ? "+" : "-") + std::string(literal.variable->GetName());
      }
      out += ")";
    }
    return out;
  }

  long balance = 0;
  VORTModel* model = nullptr;
  VORTSystemBuilder* builder = nullptr;
};

}  // namespace

TEST_F(VORTSystemBuilderTest, FlatFormulasGiveOneEquationPerGate) {
  VORTVariable* a = Event("a");
  VORTVariable* b = Event("b");
  VORTVariable* c = Event("c");
  // S is shared by two parents; K is an atleast; N a negated reference; E a reference to a
  // basic event.
  VORTVariable* s = Gate("S", And({R(a), R(b)}));
  VORTGate* atleast = VORTGate::NewAtLeast(model, 2);
  VORTVariable* k = Gate("K", Op(atleast, {R(a), R(s), Not(c)}));
  VORTVariable* n = Gate("N", VORTGate::NewNot(model, R(c)));
  VORTVariable* e = Gate("E", R(b));
  VORTVariable* top = Gate("T", Or({R(s), R(k), R(n), R(e)}));
  builder->BuildSystem(model, top, "system", false);
  VORTSystem* system = SystemOf(top, "system");
  EXPECT_EQ(Text(system),
            "a b S c K N E T | S=2(+a,+b) K=2(+a,+S,-c) N=1(-c) E=1(+b) T=1(+S,+K,+N,+E)");
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->GetTopVariable(), system->GetVariable(7));
  EXPECT_EQ(system->GetVariable(7)->GetVariable(), top);
  EXPECT_EQ(system->GetVariable(0)->GetVariable(), a);
  // The name index finds every slot and the builder leaves no mark behind.
  EXPECT_EQ(system->GetNameIndex()->GetNumberOfItems(), 8);
  for (VORTVariable* v : {a, b, c, s, k, n, e, top}) EXPECT_EQ(v->GetMark(), 0);
  EXPECT_EQ(builder->GetTop(), top);
  EXPECT_EQ(builder->GetEffectiveTop(), top);
}

TEST_F(VORTSystemBuilderTest, ChainsOfSingleReferencesEndOnTheirGate) {
  VORTVariable* a = Event("a");
  VORTVariable* b = Event("b");
  VORTVariable* g = Gate("G", Or({R(a), R(b)}));
  VORTVariable* h = Gate("H", R(g));
  VORTVariable* u = Gate("U", And({R(h), R(a)}));
  // T -> V -> U: the system is U's cone; U's slot is named after T and stands for T.
  VORTVariable* v = Gate("V", R(u));
  VORTVariable* top = Gate("T", R(v));
  builder->BuildSystem(model, top, "system", false);
  EXPECT_EQ(Text(SystemOf(top, "system")), "a b G T | G=1(+a,+b) T=2(+G,+a)");
  VORTSystem* system = SystemOf(top, "system");
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->GetVariable(3)->GetVariable(), top);
  EXPECT_EQ(builder->GetEffectiveTop(), u);
  EXPECT_EQ(u->FindHandle("system"), nullptr);
  EXPECT_EQ(VORTSystemBuilder::EndOfChain(top), u);

  // A loop of single references (which the checker reports) ends the chain walk.
  VORTVariable* p = Gate("P", nullptr);
  VORTVariable* q = Gate("Q", R(p));
  p->SetDefinition(R(q));
  VORTVariable* end = VORTSystemBuilder::EndOfChain(p);
  EXPECT_TRUE(end == p || end == q);
}

TEST_F(VORTSystemBuilderTest, ModulesAreLeavesWithSystemsOfTheirOwn) {
  VORTVariable* a = Event("a");
  VORTVariable* b = Event("b");
  VORTVariable* c = Event("c");
  VORTVariable* d = Event("d");
  VORTVariable* inner = Gate("I", And({R(c), R(d)}));
  VORTVariable* m = Gate("M", Or({R(b), R(inner)}));
  VORTVariable* top = Gate("T", And({R(a), R(m)}));
  VORTRewriter rewriter(nullptr);
  rewriter.DetectModules(0, top);
  builder->BuildSystem(model, top, "sys", true);
  EXPECT_EQ(Text(SystemOf(top, "sys")), "a M T | T=2(+a,+M)");
  // The module's system holds everything below it, its nested module included.
  EXPECT_EQ(Text(SystemOf(m, "sys")), "b c d I M | I=2(+c,+d) M=1(+b,+I)");
  EXPECT_EQ(SystemOf(inner, "sys"), nullptr);
  EXPECT_EQ(SystemOf(top, "sys")->CountModules(), 1);

  // Without modules the top's system is the whole cone; the module keeps its former handle.
  builder->BuildSystem(model, top, "sys", false);
  EXPECT_EQ(Text(SystemOf(top, "sys")),
            "a b c d I M T | I=2(+c,+d) M=1(+b,+I) T=2(+a,+M)");
  EXPECT_EQ(top->GetHandles()->GetNumberOfItems(), 1);
}

TEST_F(VORTSystemBuilderTest, BuildingAgainReplacesTheHandleOfThatName) {
  VORTVariable* a = Event("a");
  VORTVariable* b = Event("b");
  VORTVariable* top = Gate("T", Or({R(a), R(b)}));
  builder->BuildSystem(model, top, "s1", false);
  top->SetDefinition(And({R(a), R(b)}));
  builder->BuildSystem(model, top, "s1", false);
  builder->BuildSystem(model, top, "s2", false);
  EXPECT_EQ(top->GetHandles()->GetNumberOfItems(), 2);
  EXPECT_NE(SystemOf(top, "s1"), nullptr);
  EXPECT_EQ(Text(SystemOf(top, "s1")), "a b T | T=2(+a,+b)");
  // A basic-event top: one slot, no equation.
  builder->BuildSystem(model, a, "s1", false);
  EXPECT_EQ(Text(SystemOf(a, "s1")), "a |");
}

TEST_F(VORTSystemBuilderTest, DeepChainsDoNotDeepenTheCallStack) {
  // G0 = or(e0, G1), G1 = and(e1, G2), ...: depth 5,000.
  const int depth = 5000;
  VORTVariable* last = Event("e" + std::to_string(depth));
  for (int i = depth - 1; i >= 0; --i) {
    VORTVariable* e = Event("e" + std::to_string(i));
    VORTGate* op = i % 2 == 0 ? Or({R(e), R(last)}) : And({R(e), R(last)});
    last = Gate("G" + std::to_string(i), op);
  }
  builder->BuildSystem(model, last, "system", true);
  VORTSystem* system = SystemOf(last, "system");
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->GetNumberOfVariables(), 2 * depth + 1);
  EXPECT_EQ(system->GetNumberOfEquations(), depth);
  EXPECT_EQ(system->GetTopVariable()->GetVariable(), last);
}
