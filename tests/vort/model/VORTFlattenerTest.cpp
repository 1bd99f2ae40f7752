// Tests of the flattener: waiting references, instances and their redefinitions, the error
// messages and counts, the order of the pure model, and the tables carried by expressions.
#include "vort/model/VORTFlattener.h"

#include <gtest/gtest.h>

#include <string>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/extensions/QUILManagedValue.h"
#include "quil/src/Containers/QUILArray.h"
#include "tests/vort/model/VORTModelMessages.h"
#include "tests/vort/model/VORTModelTestHelpers.h"
#include "vort/model/VORTBlock.h"
#include "vort/model/VORTCCFGroup.h"
#include "vort/model/VORTEmpiricalDistribution.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTParameter.h"

namespace {

// Holds a source model, the flattener and the model it gives. A test fills the source, calls
// Flatten and looks at the target, the messages and the error count.
class VORTFlattenerTest : public ::testing::Test {
protected:
  void SetUp() override {
    balance = QUILMemoryManager::GetAllocationBalance();
    messenger = new QUILMessenger();
    // The message texts have to be registered for the numbered messages that the tests compare.
    AddTransformationMessages(messenger);
    flattener = new VORTFlattener(messenger);
    source = new VORTModel(false);
  }
  // The target is a model of its own and is deleted apart from the source; after a failed
  // flattening it is null. The flattener goes before the messenger it was given.
  void TearDown() override {
    delete target;
    delete source;
    delete flattener;
    delete messenger;
    EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), balance);
  }
  // Makes a gate that is an or over a single reference. The child is given as a path seen from the
  // container and need not be declared yet. The or matters: FirstReferred looks for the reference
  // among the children of the formula.
  VORTVariable* Gate(VORTContainer* c, const char* name, const char* child) {
    VORTVariable* g = c->NewVariable(VORT_GATE, P(name));
    VORTGate* o = VORTGate::NewOr(c, nullptr);
    o->AddChild(Ref(c, child));
    g->SetDefinition(o);
    return g;
  }
  VORTVariable* Event(VORTContainer* c, const char* name, double p) {
    VORTVariable* e = c->NewVariable(VORT_BASIC_EVENT, P(name));
    e->SetProbabilityExpression(VORTStochasticExpression::NewFloat(c, p));
    return e;
  }
  // Overwrites the target without deleting it. A test that flattens again after a success must
  // delete the old one first.
  void Flatten() { target = flattener->Flatten(&errors, source); }
  // The port the first reference below the declaration's formula was resolved to.
  VORTPort* FirstReferred(const char* name) {
    // The name must belong to a variable whose formula has at least one child, because neither the
    // lookup nor the casts are checked.
    auto* v = static_cast<VORTVariable*>(Find(name));
    auto* child = static_cast<VORTTerm*>(v->GetDefinition()->GetChildren()->GetFirstItem());
    return child->GetReferredPort();
  }
  VORTDeclaration* Find(const char* name) {
    // The whole name is one component, dots included, because that is how the flattened model
    // names its declarations: B.x is a single name there.
    VORTPath path(name, true);
    return target->LookForDeclaration(&path, VORTDeclaration::AcceptAll, nullptr);
  }

  long balance = 0;
  QUILMessenger* messenger = nullptr;
  VORTFlattener* flattener = nullptr;
  VORTModel* source = nullptr;
  VORTModel* target = nullptr;
  // Starts at a value no test expects, so a count of 0 shows that Flatten has written it.
  unsigned int errors = 99;
};

TEST_F(VORTFlattenerTest, AGateWaitsForTheEventDeclaredAfterIt) {
  Gate(source, "g", "e");
  Event(source, "e", 0.1);
  Flatten();
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(errors, 0u);
  EXPECT_EQ(Messages(messenger), "");
  EXPECT_TRUE(target->IsPure());
  // Find searches the target, so the reference must lead to the new model's own e and not to the
  // one in the source.
  EXPECT_EQ(FirstReferred("g"), Find("e"));
}

TEST_F(VORTFlattenerTest, PureModelListsDeclarationsInReverseWithBlocksInPlace) {
  Event(source, "a", 0.1);
  VORTBlock* b = source->NewBlock(P("B"));
  Event(b, "x", 0.2);
  Event(b, "y", 0.3);
  Event(source, "c", 0.4);
  Flatten();
  ASSERT_NE(target, nullptr);
  // The source order is a, then x and y inside B, then c. Read backwards this gives c, B.y, B.x,
  // a, and B itself is gone.
  EXPECT_EQ(Names(target->GetDeclarations()), "c B.y B.x a");
  // The second item is B.y. Its path has one component, so the dot is part of the name.
  EXPECT_EQ(static_cast<VORTDeclaration*>(target->GetDeclarations()->GetNthItem(2))->GetPath()->GetNumberOfComponents(), 1);
}

TEST_F(VORTFlattenerTest, InstancesBecomeBlocksOfTheirOwn) {
  VORTBlock* c = source->NewClass(P("C"));
  // The gate of the class refers to e by a bare name, which has to mean the e of each instance.
  Gate(c, "g", "e");
  Event(c, "e", 0.1);
  source->NewInstance(P("i1"), P("C"));
  VORTBlock* i2 = source->NewInstance(P("i2"), P("C"));
  // The body of i2 redefines g: the later stamp wins.
  Gate(i2, "g", "f");
  Event(i2, "f", 0.5);
  Flatten();
  ASSERT_NE(target, nullptr) << Messages(messenger);
  EXPECT_EQ(errors, 0u);
  EXPECT_NE(Find("i1.g"), nullptr);
  EXPECT_EQ(FirstReferred("i1.g"), Find("i1.e"));
  EXPECT_EQ(FirstReferred("i2.g"), Find("i2.f"));
  // The class serves as a pattern only and leaves no declarations of its own.
  EXPECT_EQ(Find("C.g"), nullptr);
}

TEST_F(VORTFlattenerTest, ErrorsGiveTheirMessagesAndCounts) {
  struct Case {
    const char* name;
    // The rows use lambdas without captures, which convert to a plain function pointer.
    void (*build)(VORTModel* m);
    const char* messages;
    unsigned int errors;
  };
  // The number of errors is not the number of messages: a declaration that cannot be completed
  // counts 2 with one message in the first two rows, while the undeclared class counts 1.
  const Case cases[] = {
      {"undeclared event", [](VORTModel* m) {
         VORTVariable* g = m->NewVariable(VORT_GATE, P("g"));
         g->SetDefinition(Ref(m, "nowhere"));
       }, "12006 Unable to complete declaration of g.", 2},
      {"an event of unstated kind never completes", [](VORTModel* m) { m->NewVariable(VORT_EVENT, P("u")); },
       "12006 Unable to complete declaration of u.", 2},
      {"undeclared class", [](VORTModel* m) { m->NewInstance(P("i"), P("D")); }, "12005 Undeclared element D.", 1},
      {"alias over a declaration", [](VORTModel* m) {
         VORTBlock* b = m->NewBlock(P("B"));
         b->NewVariable(VORT_HOUSE_EVENT, P("x"));
         b->NewVariable(VORT_HOUSE_EVENT, P("y"));
         // In B the name y already belongs to a house event, so the alias cannot have it. The
         // message gives the full name B.y.
         b->NewAliasing(P("y"), P("x"));
       }, "12002 B.y is already declared.", 1},
      {"another sort under the name", [](VORTModel* m) {
         m->NewBlock(P("x"));
         // The block x comes first, so the parameter of the same name conflicts with it. The event
         // declared after them is reported as incomplete as well, although it refers to nothing.
         m->NewParameter(P("x"));
         m->NewVariable(VORT_HOUSE_EVENT, P("after"));
       }, "12003 x is already declared with another type.\n12006 Unable to complete declaration of after.", 2},
      {"reference of the wrong sort", [](VORTModel* m) {
         m->NewBlock(P("p"));
         VORTParameter* q = m->NewParameter(P("q"));
         // The name p is found, but it is a block and not a parameter. That gives a type conflict
         // rather than an undeclared element.
         q->SetDefinition(VORTStochasticExpression::NewParameterReference(m, P("p")));
       }, "12004 Type conflict in definition of q.", 1},
      {"a class instantiating itself", [](VORTModel* m) {
         VORTBlock* c = m->NewClass(P("C"));
         // Each expansion of C would bring another instance of C, so the flattener has to stop by
         // itself. The row has no expected text, and only a count above 0 is required.
         c->NewInstance(P("x"), P("C"));
         m->NewInstance(P("i"), P("C"));
       }, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every row builds into an empty source. The target needs no delete, since each row is
    // expected to leave it null.
    delete source;
    source = new VORTModel(false);
    // The messenger is shared by all rows, so the messages of the row before would show up in this
    // one.
    messenger->ResetMessages();
    c.build(source);
    Flatten();
    EXPECT_EQ(target, nullptr);
    if (c.messages != nullptr) {
      EXPECT_EQ(Messages(messenger), c.messages);
      EXPECT_EQ(errors, c.errors);
    } else {
      EXPECT_GT(errors, 0u);
    }
    // The source keeps no stamp.
    EXPECT_EQ(source->GetDeclarations()->GetFirstItem() == nullptr ? nullptr
              : static_cast<VORTDeclaration*>(source->GetDeclarations()->GetFirstItem())->GetAttributes()->GetAttribute("INSTANTIATION_STAMP"),
              nullptr);
  }
}

TEST_F(VORTFlattenerTest, AGateWithoutParentBlockPrintsItsPath) {
  // No block X is declared, so there is no parent to put the gate in.
  Gate(source, "X.g", "e");
  Event(source, "e", 0.1);
  // Capturing has to start before the flattening that prints, and reading the captured text ends
  // it.
  testing::internal::CaptureStdout();
  Flatten();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "sp = X.g\n");
  EXPECT_EQ(target, nullptr);
  // The event e is declared in the source, yet it is reported as incomplete after the failure of
  // the gate before it.
  EXPECT_EQ(Messages(messenger), "12001 X.g has no parent block.\n12006 Unable to complete declaration of e.");
}

TEST_F(VORTFlattenerTest, TablesTravelWithTheirExpressions) {
  for (int kind : {VORTStochasticExpression::HISTOGRAM, VORTStochasticExpression::EMPIRICAL_DISTRIBUTION}) {
    SCOPED_TRACE(kind);
    delete source;
    delete target;
    // Reset so that TearDown does not delete the old target a second time if the round ends before
    // a new one is made.
    target = nullptr;
    source = new VORTModel(false);
    VORTBlock* b = source->NewBlock(P("B"));
    VORTParameter* p = b->NewParameter(P("h"));
    VORTStochasticExpression* h = VORTStochasticExpression::NewOperation(b, kind, nullptr);
    auto* table = new VORTEmpiricalDistribution(VORTEmpiricalDistribution::HISTOGRAM, "h.txt");
    // The attribute that carries the table depends on the kind of the expression, so both names
    // must survive the copy.
    const char* name = kind == VORTStochasticExpression::HISTOGRAM ? "__HISTOGRAM__" : "__EMPIRICAL_DISTRIBUTION__";
    // The attribute takes the table over together with the function that releases it, so the test
    // does not delete it.
    h->GetAttributes()->SetAttribute(name, table, VORTEmpiricalDistribution::Delete);
    p->SetDefinition(h);
    Flatten();
    ASSERT_NE(target, nullptr);
    auto* copy = static_cast<VORTParameter*>(Find("B.h"));
    auto* d = static_cast<VORTEmpiricalDistribution*>(copy->GetDefinition()->GetAttributes()->GetAttributeValue(name));
    ASSERT_NE(d, nullptr);
    // The copied distribution has to point to the same underlying table as the source, which is
    // still alive here.
    EXPECT_EQ(d->GetTable(), table->GetTable());
  }
}

TEST_F(VORTFlattenerTest, GroupsKeepMembersFactorsAndTotal) {
  VORTBlock* b = source->NewBlock(P("B"));
  Event(b, "a", 0.1);
  Event(b, "b", 0.1);
  VORTCCFGroup* g = b->NewCCFGroup(VORT_BETA_FACTOR, P("G"));
  g->AddMember(Ref(b, "a"));
  g->AddMember(Ref(b, "b"));
  // Position 2 belongs to the group of two members; the same position is read from the copy below.
  g->GetFactors()->SetItem(2, VORTStochasticExpression::NewFloat(b, 0.05));
  g->SetTotal(VORTStochasticExpression::NewFloat(b, 1e-3));
  Flatten();
  ASSERT_NE(target, nullptr) << Messages(messenger);
  auto* copy = static_cast<VORTCCFGroup*>(Find("B.G"));
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->GetNumberOfMembers(), 2);
  // Array positions count from 0, unlike the list positions elsewhere, so 1 is the second member,
  // b.
  EXPECT_EQ(static_cast<VORTTerm*>(copy->GetMembers()->GetItem(1))->GetReferredPort(), Find("B.b"));
  // For the factor and the total only their presence is checked, not their values.
  EXPECT_NE(copy->GetFactors()->GetItem(2), nullptr);
  EXPECT_NE(copy->GetTotal(), nullptr);
}

// A group names its members: one declared nowhere becomes a basic event without probability;
// one declared after the group keeps its own declaration.
TEST_F(VORTFlattenerTest, GroupMembersDeclaredNowhereBecomeBasicEvents) {
  VORTBlock* b = source->NewBlock(P("B"));
  VORTCCFGroup* g = b->NewCCFGroup(VORT_BETA_FACTOR, P("G"));
  // No declaration of a follows, so the flattener has to supply one for the group.
  g->AddMember(Ref(b, "a"));
  g->AddMember(Ref(b, "later"));
  g->GetFactors()->SetItem(2, VORTStochasticExpression::NewFloat(b, 0.05));
  g->SetTotal(VORTStochasticExpression::NewFloat(b, 1e-3));
  // Declared after the group that names it, so the group must not be allowed to take the name
  // first.
  Event(b, "later", 0.2);
  Flatten();
  ASSERT_NE(target, nullptr) << Messages(messenger);
  EXPECT_EQ(Messages(messenger), "");
  auto* a = static_cast<VORTVariable*>(Find("B.a"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetKind(), VORT_BASIC_EVENT);
  // The event that was made up has no probability, which sets it apart from one the source
  // declares.
  EXPECT_EQ(a->GetProbabilityExpression(), nullptr);
  auto* later = static_cast<VORTVariable*>(Find("B.later"));
  ASSERT_NE(later, nullptr);
  // The probability shows that the declaration from the source was kept and not replaced by an
  // empty event.
  EXPECT_NE(later->GetProbabilityExpression(), nullptr);
  auto* copy = static_cast<VORTCCFGroup*>(Find("B.G"));
  EXPECT_EQ(static_cast<VORTTerm*>(copy->GetMembers()->GetItem(0))->GetReferredPort(), a);
}

// Nested queues hand what waits on later declarations to the queues around them.
TEST_F(VORTFlattenerTest, BlocksReferToDeclarationsMadeAfterThem) {
  VORTBlock* plant = source->NewBlock(P("plant"));
  VORTBlock* sensors = plant->NewBlock(P("sensors"));
  // Seen from sensors, owner is plant, so the path means plant.power.lost, which is declared only
  // two steps later.
  Gate(sensors, "failed", "owner.power.lost");
  VORTBlock* power = plant->NewBlock(P("power"));
  // Two owners lead from power through plant to the model, where grid is declared last. The gate
  // thus waits beyond both blocks around it.
  Gate(power, "lost", "owner.owner.grid");
  Event(source, "grid", 0.4);
  Flatten();
  ASSERT_NE(target, nullptr) << Messages(messenger);
  EXPECT_EQ(errors, 0u);
  EXPECT_EQ(FirstReferred("plant.sensors.failed"), Find("plant.power.lost"));
  EXPECT_EQ(FirstReferred("plant.power.lost"), Find("grid"));
}

TEST_F(VORTFlattenerTest, DeepNestingIsBoundedNotOverflowed) {
  struct Case {
    int depth;
    bool flattens;
  };
  // A depth of 900 must flatten, while 5000 must be refused with a null target instead of
  // exhausting the stack.
  for (Case c : {Case{900, true}, Case{5000, false}}) {
    SCOPED_TRACE(c.depth);
    delete source;
    delete target;
    target = nullptr;
    source = new VORTModel(false);
    messenger->ResetMessages();
    VORTContainer* b = source;
    // Each block lies inside the one before, so all of them can share the name b without a clash.
    for (int i = 0; i < c.depth; i++) b = b->NewBlock(P("b"));
    Event(b, "e", 0.1);
    Flatten();
    EXPECT_EQ(target != nullptr, c.flattens);
    if (c.flattens) {
      ASSERT_EQ(target->GetDeclarations()->GetNumberOfItems(), 1);
      // All 900 levels end up in one dotted name, and the event is the only declaration left.
      EXPECT_EQ(static_cast<VORTDeclaration*>(target->GetDeclarations()->GetFirstItem())->GetPath()->GetNumberOfComponents(), 1);
    }
  }
}

TEST_F(VORTFlattenerTest, AChainListedFromItsTopDownFlattens) {
  // Every gate is declared before the gate it refers to: each waits once, then all complete.
  const int n = 5000;
  for (int i = 0; i < n; i++) {
    std::string name = "g" + std::to_string(i);
    // The last gate, for i = 4999, refers to e, which is declared after the whole chain.
    std::string child = i + 1 < n ? "g" + std::to_string(i + 1) : "e";
    Gate(source, name.c_str(), child.c_str());
  }
  Event(source, "e", 0.1);
  Flatten();
  ASSERT_NE(target, nullptr) << Messages(messenger);
  // The 5000 gates and the event make 5001: nothing may be lost or entered twice while the gates
  // wait.
  EXPECT_EQ(target->GetDeclarations()->GetNumberOfItems(), n + 1);
  EXPECT_EQ(FirstReferred("g0"), Find("g1"));
  // The name g4999 follows from n and has to change along with it.
  EXPECT_EQ(FirstReferred("g4999"), Find("e"));
}

}  // namespace
