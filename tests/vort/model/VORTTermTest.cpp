// Tests of formula terms: kinds and arities, bounds, copies, constants, time dependence and
// failure rates, ranks, and the walks over long definition chains.
#include "vort/model/VORTTerm.h"

#include <gtest/gtest.h>

#include <string>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/extensions/QUILManagedValue.h"
#include "quil/src/Basics/QUILString.h"
#include "tests/vort/model/VORTModelTestHelpers.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTParameter.h"

namespace {

// Each test must free the terms it keeps outside the model, because TearDown compares the
// allocation balance with the one taken before the model existed. Variables and parameters made
// through the model go away with it, as do the definitions they are given.
class VORTTermModel : public ::testing::Test {
protected:
  void SetUp() override {
    balance = QUILMemoryManager::GetAllocationBalance();
    model = new VORTModel(false);
  }
  void TearDown() override {
    delete model;
    EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), balance);
  }
  // The children are false constants because the tests using this need only their number. They
  // belong to the gate once added, so deleting the gate frees them too.
  VORTGate* Gate(int kind, int children) {
    VORTGate* gate = VORTGate::New(model, kind);
    for (int i = 0; i < children; i++) gate->AddChild(VORTGate::NewConstant(model, false));
    return gate;
  }
  // Positions start at 1. The item is cast and used unchecked, so the tests make sure of the
  // number of children first where it could differ.
  VORTTerm* Child(VORTTerm* term, int n) { return static_cast<VORTTerm*>(term->GetChildren()->GetNthItem(n)); }

  long balance = 0;
  VORTModel* model = nullptr;
};

}  // namespace

// The valid counts are not always a range: kind 53 takes 3, 4 or 10 arguments but neither 5 nor 9,
// whereas kind 17 refuses 1 and accepts 2 and 5. Kinds outside the table, such as -1 and 65,
// accept no count here and 65 has no functor.
TEST(VORTStochasticExpression, NumberOfArgumentsFollowsTheTable) {
  struct Case {
    const char* name;
    int kind;
    int n;
    bool valid;
  };
  const Case cases[] = {
      {"add 2", 17, 2, true},           {"add 5", 17, 5, true},         {"add 1", 17, 1, false},
      {"periodic-test 3", 53, 3, true}, {"periodic-test 4", 53, 4, true}, {"periodic-test 10", 53, 10, true},
      {"periodic-test 5", 53, 5, false}, {"periodic-test 9", 53, 9, false}, {"switch 1", 43, 1, true},
      {"switch 7", 43, 7, true},        {"switch 0", 43, 0, false},     {"standby 6", 52, 6, true},
      {"standby 5", 52, 5, false},      {"standby 7", 52, 7, false},    {"not 1", 9, 1, true},
      {"not 2", 9, 2, false},           {"Dirac 2", 45, 2, true},       {"GLM 4", 48, 4, true},
      {"pi 0", 5, 0, true},             {"pi 1", 5, 1, false},          {"histogram 0", 64, 0, true},
      {"kind 65", 65, 0, false},        {"kind -1", -1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(VORTStochasticExpression::IsValidNumberOfArguments(c.kind, c.n), c.valid);
  }
  EXPECT_STREQ(VORTStochasticExpression::GetFunctor(64), "histogram");
  EXPECT_STREQ(VORTStochasticExpression::GetFunctor(52), "standby");
  EXPECT_EQ(VORTStochasticExpression::GetFunctor(65), nullptr);
}

TEST_F(VORTTermModel, GateBoundsFollowTheKind) {
  struct Case {
    const char* name;
    VORTGate* gate;
    int minimum;
    int maximum;
  };
  // The bounds say how many children may be true for the gate to hold: with four children, an and
  // needs 4 to 4 and a nand 0 to 3. A constant has no children, so its count is 0, which lies
  // within 0..0 for true and outside 1..1 for false. The atleast gate is given no children here,
  // hence its maximum of 0.
  const Case cases[] = {
      {"and of 4", Gate(VORTGate::AND, 4), 4, 4},
      {"nand of 4", Gate(VORTGate::NAND, 4), 0, 3},
      {"or of 3", Gate(VORTGate::OR, 3), 1, 3},
      {"nor of 2", Gate(VORTGate::NOR, 2), 0, 0},
      {"atleast 2 of 3", VORTGate::NewAtLeast(model, 2), 2, 0},
      {"atmost 1", VORTGate::NewAtMost(model, 1), 0, 1},
      {"cardinality 1 2", VORTGate::NewCardinality(model, 1, 2), 1, 2},
      {"true", VORTGate::NewConstant(model, true), 0, 0},
      {"false", VORTGate::NewConstant(model, false), 1, 1},
      {"reference", Ref(model, "x"), 1, 1},
      {"not", VORTGate::NewNot(model, nullptr), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.gate->GetMinimum(), c.minimum);
    EXPECT_EQ(c.gate->GetMaximum(), c.maximum);
    // The table built every gate before the loop started, so each is freed once its own case is
    // done.
    delete c.gate;
  }
}

TEST_F(VORTTermModel, CopiesKeepKindsBoundsOrderAndResolvedPorts) {
  VORTVariable* a = model->NewVariable(VORT_BASIC_EVENT, P("a"));
  VORTGate* atleast = VORTGate::NewAtLeast(model, 2);
  atleast->AddChild(VORTGate::NewReference(model, a));
  // This reference has only a path and no port, so the copy is checked both for a resolved
  // reference and for an unresolved one below a nested gate.
  atleast->AddChild(VORTGate::NewNot(model, Ref(model, "b")));
  atleast->AddChild(VORTGate::NewConstant(model, true));
  VORTGate* copy = VORTGate::NewCopy(model, atleast);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetKind(), VORTGate::ATLEAST);
  EXPECT_EQ(copy->GetAttributes()->GetAttributeValueAsInt("__min__", 0), 2);
  ASSERT_EQ(copy->GetNumberOfChildren(), 3);
  // The copied reference leads to the same variable, not to a copy of it. Only the terms are
  // duplicated.
  EXPECT_EQ(Child(copy, 1)->GetReferredPort(), a);
  EXPECT_EQ(Child(copy, 2)->GetKind(), VORTGate::NOT);
  EXPECT_STREQ(Child(Child(copy, 2), 1)->GetReferredPortPath()->GetText(), "b");
  EXPECT_TRUE(static_cast<VORTGate*>(Child(copy, 3))->GetValue());
  EXPECT_EQ(Child(copy, 1)->GetParent(), copy);
  EXPECT_EQ(VORTGate::NewCopy(model, nullptr), nullptr);
  // A gate of kind 12 can be made, but NewCopy answers null for it. The original remains the
  // test's to free.
  VORTGate* odd = VORTGate::New(model, 12);
  EXPECT_EQ(VORTGate::NewCopy(model, odd), nullptr);
  delete odd;
  // The original goes first, so a copy that shared a child or an attribute with it would then
  // touch released memory.
  delete atleast;
  delete copy;
}

TEST_F(VORTTermModel, SetConstantDropsChildrenBoundsAndPort) {
  VORTVariable* a = model->NewVariable(VORT_BASIC_EVENT, P("a"));
  VORTGate* card = VORTGate::NewCardinality(model, 1, 2);
  card->AddChild(VORTGate::NewReference(model, a));
  card->AddChild(Gate(VORTGate::OR, 2));
  // The children must be freed by this call: the gate no longer holds them afterwards, so deleting
  // it could not release them and the balance in TearDown would be off.
  card->SetConstant(true);
  EXPECT_EQ(card->GetKind(), VORTGate::CONSTANT);
  EXPECT_EQ(card->GetNumberOfChildren(), 0);
  EXPECT_EQ(card->GetAttributes()->GetAttribute("__min__"), nullptr);
  EXPECT_EQ(card->GetAttributes()->GetAttribute("__max__"), nullptr);
  EXPECT_STREQ(static_cast<const char*>(card->GetAttributes()->GetAttributeValue("__FUNCTOR__")), "constant");
  EXPECT_TRUE(card->GetValue());
  VORTGate* reference = VORTGate::NewReference(model, a);
  reference->SetConstant(false);
  EXPECT_EQ(reference->GetReferredPort(), nullptr);
  // Only the port is dropped. The path keeps its text "a" after the term has become a constant.
  EXPECT_STREQ(reference->GetReferredPortPath()->GetText(), "a");
  EXPECT_FALSE(reference->GetValue());
  delete card;
  delete reference;
}

TEST_F(VORTTermModel, TimeDependenceAndFailureRateFollowTheTables) {
  auto f = [&](double x) { return VORTStochasticExpression::NewFloat(model, x); };
  auto op = [&](int kind, VORTTerm* x, VORTTerm* y) { return VORTStochasticExpression::NewOperation(model, kind, x, y); };
  VORTStochasticExpression* constants = op(19, f(1), f(2));
  EXPECT_FALSE(constants->IsTimeDependent());
  // The answer comes up from the arguments: the outer kind 19 is time dependent only through its
  // second argument, of kind 47, as the same kind over two plain numbers is not.
  VORTStochasticExpression* withExponential = op(19, f(1), op(47, f(1e-3), f(0)));
  EXPECT_TRUE(withExponential->IsTimeDependent());
  EXPECT_TRUE(withExponential->HasFailureRate());
  QUILList arguments;
  arguments.InsertItemLast(f(1));
  arguments.InsertItemLast(f(2));
  arguments.InsertItemLast(f(3));
  // The three arguments pass to the new expression. The list on the stack only carried them, and
  // deleting the expression below frees them.
  VORTStochasticExpression* weibull = VORTStochasticExpression::NewOperation(model, 51, &arguments);
  EXPECT_TRUE(weibull->IsTimeDependent());
  EXPECT_FALSE(weibull->HasFailureRate());
  VORTStochasticExpression* demand = op(55, f(0.1), f(0.2));
  EXPECT_FALSE(demand->HasFailureRate());
  // A parameter answers as its definition; a loop of definitions ends.
  VORTParameter* p = model->NewParameter(P("p"));
  VORTParameter* q = model->NewParameter(P("q"));
  // The definitions form a loop: p is q plus 1 and q is p. Both are resolved so that each
  // reference has a port to follow.
  p->SetDefinition(op(17, VORTStochasticExpression::NewParameterReference(model, P("q")), f(1)));
  q->SetDefinition(VORTStochasticExpression::NewParameterReference(model, P("p")));
  model->ResolveReferences(p);
  model->ResolveReferences(q);
  VORTStochasticExpression* reference = VORTStochasticExpression::NewParameterReference(model, P("p"));
  model->ResolveReferences(model);
  EXPECT_FALSE(reference->IsTimeDependent());
  // Marks are kept on the declarations and shared between walks, so one left behind here could
  // mislead the next walk.
  EXPECT_EQ(p->GetMark(), 0);
  // Replacing the definition breaks the loop. The parameter owned the old reference, so the test
  // does not free it.
  q->SetDefinition(VORTStochasticExpression::NewOperation(model, 6, nullptr));
  EXPECT_FALSE(reference->IsTimeDependent());
  // The port is set by hand because this reference belongs to no declaration. The answer then
  // turns true by way of p, its reference to q, and the kind 6 expression defining q.
  reference->GetAttributes()->SetAttribute("__REFERRED_PORT__", p, nullptr);
  model->ResolveReferences(p);
  EXPECT_TRUE(reference->IsTimeDependent());
  EXPECT_FALSE(reference->HasFailureRate());
  // The casts give the braced list a single element type. Deleting through VORTTerm relies on its
  // destructor being virtual.
  for (VORTTerm* t : {static_cast<VORTTerm*>(constants), static_cast<VORTTerm*>(withExponential),
                      static_cast<VORTTerm*>(weibull), static_cast<VORTTerm*>(demand), static_cast<VORTTerm*>(reference)})
    delete t;
  EXPECT_EQ(VORTStochasticExpression(model, 7).GetPrecedence(), 8);
  EXPECT_EQ(VORTStochasticExpression(model, 16).GetPrecedence(), 1);
  EXPECT_EQ(VORTStochasticExpression(model, 47).GetPrecedence(), 0);
}

TEST_F(VORTTermModel, ExpressionCopiesKeepValues) {
  VORTStochasticExpression* text = VORTStochasticExpression::NewString(model, "hello");
  VORTStochasticExpression* copy = VORTStochasticExpression::NewCopy(model, text);
  ASSERT_EQ(copy->GetKind(), VORTStochasticExpression::STRING);
  // The type is asserted before the string is read, so a copy holding another type ends the test
  // here instead of being read as text.
  ASSERT_EQ(copy->GetValue()->GetType(), QUILManagedValue::STRING);
  EXPECT_STREQ(copy->GetValue()->GetString()->GetAscii(), "hello");
  VORTStochasticExpression* sum = VORTStochasticExpression::NewOperation(
      model, 17, VORTStochasticExpression::NewInt(model, 3), VORTStochasticExpression::NewBool(model, true));
  VORTStochasticExpression* sumCopy = VORTStochasticExpression::NewCopy(model, sum);
  ASSERT_EQ(sumCopy->GetNumberOfChildren(), 2);
  EXPECT_EQ(static_cast<VORTStochasticExpression*>(Child(sumCopy, 1))->GetValue()->GetInt(), 3);
  EXPECT_TRUE(static_cast<VORTStochasticExpression*>(Child(sumCopy, 2))->GetValue()->GetBool());
  EXPECT_STREQ(static_cast<const char*>(sumCopy->GetAttributes()->GetAttributeValue("__FUNCTOR__")), "add");
  // Kind 65 lies just past the last known kind, so no expression is made and there is nothing to
  // free.
  EXPECT_EQ(VORTStochasticExpression::NewOperation(model, 65, nullptr), nullptr);
  for (VORTTerm* t : {static_cast<VORTTerm*>(text), static_cast<VORTTerm*>(copy), static_cast<VORTTerm*>(sum),
                      static_cast<VORTTerm*>(sumCopy)})
    delete t;
}

TEST_F(VORTTermModel, ChildrenSortByRankWithUnrankedFirst) {
  VORTVariable* x = model->NewVariable(VORT_BASIC_EVENT, P("x"));
  VORTVariable* y = model->NewVariable(VORT_BASIC_EVENT, P("y"));
  x->GetAttributes()->SetAttribute("_RANK", 3);
  y->GetAttributes()->SetAttribute("_RANK", 1);
  VORTGate* gate = VORTGate::NewOr(model, nullptr);
  VORTGate* rx = VORTGate::NewReference(model, x);
  VORTGate* ry = VORTGate::NewReference(model, y);
  VORTGate* constant = VORTGate::NewConstant(model, true);
  VORTGate* inner = VORTGate::NewAnd(model);
  inner->AddChild(VORTGate::NewReference(model, x));
  gate->AddChild(rx);
  gate->AddChild(ry);
  gate->AddChild(inner);
  gate->AddChild(constant);
  // A reference takes the rank of its variable, and a gate the smallest rank among its children:
  // the inner gate gets 3, the outer one 1 out of 3, 1 and 3. The constant has no rank and does
  // not count.
  gate->ComputeRanks();
  EXPECT_DOUBLE_EQ(gate->GetAttributes()->GetAttributeValueAsDouble("_RANK", 0), 1.0);
  EXPECT_DOUBLE_EQ(inner->GetAttributes()->GetAttributeValueAsDouble("_RANK", 0), 3.0);
  // The constant comes first for want of a rank, then ry with 1. The reference rx and the inner
  // gate tie at 3 and keep the order in which they were added.
  gate->SortChildrenByRank();
  EXPECT_EQ(Child(gate, 1), constant);
  EXPECT_EQ(Child(gate, 2), ry);
  EXPECT_EQ(Child(gate, 3), rx);
  EXPECT_EQ(Child(gate, 4), inner);
  gate->RemoveRanks();
  for (VORTTerm* t : {static_cast<VORTTerm*>(gate), static_cast<VORTTerm*>(rx), static_cast<VORTTerm*>(inner),
                      static_cast<VORTTerm*>(constant)})
    EXPECT_EQ(t->GetAttributes()->GetAttribute("_RANK"), nullptr);
  // The ranks of the variables are input to ComputeRanks, so clearing the ranks of the formula
  // must leave them in place.
  EXPECT_NE(x->GetAttributes()->GetAttribute("_RANK"), nullptr);
  delete gate;
}

TEST_F(VORTTermModel, ChildrenMoveBetweenParents) {
  VORTGate* first = Gate(VORTGate::AND, 2);
  VORTGate* second = VORTGate::NewAnd(model);
  QUILList moved;
  first->GetChildren(&moved);
  // Adding the children to the second gate takes them away from the first and changes their
  // parent. The list keeps its pointers, which the end of the test depends on.
  second->AddChildren(&moved);
  EXPECT_EQ(first->GetNumberOfChildren(), 0);
  EXPECT_EQ(second->GetNumberOfChildren(), 2);
  EXPECT_EQ(Child(second, 1)->GetParent(), second);
  QUILList one;
  one.InsertItemLast(Child(second, 2));
  // Removal detaches the child without freeing it: its parent becomes null and the test has to
  // delete it.
  second->RemoveChildren(&one);
  EXPECT_EQ(second->GetNumberOfChildren(), 1);
  EXPECT_EQ(static_cast<VORTTerm*>(one.GetFirstItem())->GetParent(), nullptr);
  delete static_cast<VORTTerm*>(one.GetFirstItem());
  // Null stands for all children. They are detached but not freed, just as with a list.
  second->RemoveChildren(nullptr);
  EXPECT_EQ(second->GetNumberOfChildren(), 0);
  // The list still holds both original pointers, but the second child was deleted above, so only
  // the first may be used.
  delete static_cast<VORTTerm*>(moved.GetFirstItem());
  delete first;
  delete second;
}

// A chain of gates g0 = and(g1, e0), g1 = and(g2, e1), ...: every walk along definitions must
// go through it without deepening the call stack.
TEST_F(VORTTermModel, WalksFollowLongDefinitionChains) {
  // At 100,000 levels, a recursive walk using just 100 bytes of stack per level would need about
  // 10 MB, more than the usual 8 MB default on Linux.
  const int n = 100000;
  VORTParameter* rate = model->NewParameter(P("rate"));
  rate->SetDefinition(VORTStochasticExpression::NewFloat(model, 1e-3));
  std::vector<VORTVariable*> gates(n);
  std::vector<VORTVariable*> events(n);
  // All variables are made before any formula, since the formula of gate i needs the pointer to
  // gate i + 1.
  for (int i = 0; i < n; i++) {
    gates[i] = model->NewVariable(VORT_GATE, P(("g" + std::to_string(i)).c_str()));
    events[i] = model->NewVariable(VORT_BASIC_EVENT, P(("e" + std::to_string(i)).c_str()));
    VORTStochasticExpression* probability = VORTStochasticExpression::NewParameterReference(model, P("rate"));
    // Setting the port directly spares a resolving pass over the model. Every event shares the one
    // parameter.
    probability->GetAttributes()->SetAttribute("__REFERRED_PORT__", rate, nullptr);
    events[i]->SetProbabilityExpression(probability);
  }
  for (int i = 0; i < n; i++) {
    VORTGate* formula = VORTGate::NewAnd(model);
    // The last gate has no successor and refers only to its event, which ends the chain.
    if (i + 1 < n) formula->AddChild(VORTGate::NewReference(model, gates[i + 1]));
    formula->AddChild(VORTGate::NewReference(model, events[i]));
    gates[i]->SetDefinition(formula);
  }
  gates[0]->SetMark(1);
  EXPECT_EQ(gates[n - 1]->GetMark(), 1);
  // The marks are cleared again before the next walk, and the check on the last event shows that
  // clearing reaches the far end too.
  gates[0]->SetMark(0);
  EXPECT_EQ(events[n - 1]->GetMark(), 0);

  QUILList ports;
  // With this filter the list receives the gates and none of the events. A gate is added after the
  // gates below it, so g99999 comes first and g0 last.
  gates[0]->CollectPorts(VORTPort::IsNotGate, &ports);
  ASSERT_EQ(ports.GetNumberOfItems(), n);
  EXPECT_EQ(ports.GetFirstItem(), gates[n - 1]);
  EXPECT_EQ(ports.GetLastItem(), gates[0]);

  gates[0]->CountParents();
  // The last gate is referred to once, by the formula of the gate before it, and each event once,
  // by its own gate.
  EXPECT_EQ(gates[n - 1]->GetNumberOfParents(), 1);
  EXPECT_EQ(events[n / 2]->GetNumberOfParents(), 1);
  gates[0]->SetMark(0);

  QUILList parameters;
  gates[0]->CollectParameters(&parameters);
  // The parameter is reached through 100,000 events but must be listed once. Its mark has to be
  // back at 0 afterwards.
  EXPECT_EQ(Names(&parameters), "rate");
  EXPECT_EQ(rate->GetMark(), 0);

  // A deeply nested formula is copied and deleted without recursion as well.
  VORTGate* deep = VORTGate::NewNot(model, nullptr);
  // This follows the innermost gate, so each new one goes below the last. The result is 100,001
  // nested gates, the innermost without a child.
  VORTGate* leaf = deep;
  for (int i = 0; i < n; i++) {
    VORTGate* next = VORTGate::NewNot(model, nullptr);
    leaf->AddChild(next);
    leaf = next;
  }
  VORTGate* copy = VORTGate::NewCopy(model, deep);
  deep->ComputeRanks();
  deep->RemoveRanks();
  // The original is deleted before the copy, so the two must not share any node.
  delete deep;
  delete copy;
}
