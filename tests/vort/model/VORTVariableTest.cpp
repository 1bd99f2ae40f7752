// Tests of parameters, variables, common-cause groups and empirical tables: parameter
// collection, parent counts, measures, factor moves and table readings.
#include "vort/model/VORTVariable.h"

#include <gtest/gtest.h>

#include "quil/extensions/QUILBinTable.h"
#include "quil/extensions/QUILManagedMatrix.h"
#include "quil/extensions/QUILMeasure.h"
#include "quil/src/Containers/QUILArray.h"
#include "tests/vort/model/VORTModelTestHelpers.h"
#include "vort/model/VORTCCFGroup.h"
#include "vort/model/VORTEmpiricalDistribution.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTParameter.h"

namespace {

// Each test gets a fresh model, and the allocation balance taken before it must be met again once
// the model is deleted. A test therefore hands whatever it creates to the model, or keeps it in
// locals that end with the test body; anything else left over fails the test in TearDown.
class VORTVariableModel : public ::testing::Test {
protected:
  void SetUp() override {
    // Read before the model is made, so that the model's own allocations are not part of the
    // reference value.
    balance = QUILMemoryManager::GetAllocationBalance();
    model = new VORTModel(false);
  }
  void TearDown() override {
    delete model;
    EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), balance);
  }
  VORTVariable* Event(const char* name) { return model->NewVariable(VORT_BASIC_EVENT, P(name)); }
  // The formula holds one reference per child instead of the child itself, so the same event can
  // stand under several gates of one test.
  VORTVariable* Gate(const char* name, int kind, std::initializer_list<VORTPort*> children) {
    VORTVariable* gate = model->NewVariable(VORT_GATE, P(name));
    VORTGate* formula = VORTGate::New(model, kind);
    for (VORTPort* child : children) formula->AddChild(VORTGate::NewReference(model, child));
    gate->SetDefinition(formula);
    return gate;
  }
  VORTTerm* ParameterReference(VORTParameter* p) {
    VORTStochasticExpression* reference = VORTStochasticExpression::NewParameterReference(model, P(p->GetName()));
    model->ResolveReferences(p);
    return reference;
  }

  long balance = 0;
  VORTModel* model = nullptr;
};

}  // namespace

TEST_F(VORTVariableModel, CollectParametersListsDefinitionsFirstAndOnce) {
  VORTParameter* r = model->NewParameter(P("r"));
  r->SetDefinition(VORTStochasticExpression::NewFloat(model, 0.5));
  VORTParameter* p = model->NewParameter(P("p"));
  // p refers to r by name, which gives CollectParameters a chain to follow: r is reached through p
  // and not from an event.
  p->SetDefinition(VORTStochasticExpression::NewOperation(model, 19, VORTStochasticExpression::NewParameterReference(model, P("r")),
                                                          VORTStochasticExpression::NewFloat(model, 0.1)));
  VORTVariable* a = Event("a");
  VORTVariable* b = Event("b");
  // Both events use p, so the walk from g meets it twice.
  a->SetProbabilityExpression(VORTStochasticExpression::NewParameterReference(model, P("p")));
  b->SetProbabilityExpression(VORTStochasticExpression::NewParameterReference(model, P("p")));
  VORTVariable* g = Gate("g", VORTGate::AND, {a, b});
  // p, a and b hold references made from a name and need this step. The formula of g was built
  // from the ports themselves.
  for (VORTDeclaration* d : {static_cast<VORTDeclaration*>(p), static_cast<VORTDeclaration*>(a),
                             static_cast<VORTDeclaration*>(b)})
    model->ResolveReferences(d);
  QUILList parameters;
  g->CollectParameters(&parameters);
  // r comes before p because the definition of p needs it, and p is listed once although a and b
  // both lead to it.
  EXPECT_EQ(Names(&parameters), "r p");
  // The walk must leave no mark behind on what it went through.
  for (VORTDeclaration* d : {static_cast<VORTDeclaration*>(r), static_cast<VORTDeclaration*>(p),
                             static_cast<VORTDeclaration*>(a), static_cast<VORTDeclaration*>(g)})
    EXPECT_EQ(d->GetMark(), 0);
}

TEST_F(VORTVariableModel, CountParentsCountsReferencesInTheCone) {
  VORTVariable* a = Event("a");
  VORTVariable* c = Event("c");
  VORTVariable* b = Gate("b", VORTGate::OR, {a, c});
  VORTVariable* g = Gate("g", VORTGate::AND, {a, b});
  g->CountParents();
  // The root counts 1 although no gate refers to it.
  EXPECT_EQ(g->GetNumberOfParents(), 1);
  EXPECT_EQ(b->GetNumberOfParents(), 1);
  EXPECT_EQ(c->GetNumberOfParents(), 1);
  // a is referred to twice, once directly by g and once by b.
  EXPECT_EQ(a->GetNumberOfParents(), 2);
  // The mark of g is cleared by hand first, so the loop below does not tell which mark
  // CountParents left on the root.
  g->SetMark(0);
  for (VORTVariable* v : {a, b, c, g}) EXPECT_EQ(v->GetMark(), 0);
}

TEST_F(VORTVariableModel, ResetMeasureBuildsQuantilesAndBins) {
  VORTVariable* a = Event("a");
  // With 0 for both arguments the measure exists, with its name and object, but has neither
  // quantilizer nor bin table.
  a->ResetMeasure(0, 0);
  ASSERT_NE(a->GetMeasure(), nullptr);
  EXPECT_STREQ(a->GetMeasure()->GetName(), "a");
  EXPECT_EQ(a->GetMeasure()->GetObject(), a);
  EXPECT_EQ(a->GetMeasure()->GetQuantilizer(), nullptr);
  EXPECT_EQ(a->GetMeasure()->GetBinTable(), nullptr);
  a->ResetMeasure(4, 3);
  EXPECT_NE(a->GetMeasure()->GetQuantilizer(), nullptr);
  ASSERT_NE(a->GetMeasure()->GetBinTable(), nullptr);
  EXPECT_EQ(a->GetMeasure()->GetBinTable()->GetNumberOfBins(), 60);
  // One value is recorded so that the next reset has something to discard.
  a->GetMeasure()->AddValue(1.0);
  a->ResetMeasure(0, 0);
  EXPECT_EQ(a->GetMeasure()->GetNumberOfValues(), 0);
  EXPECT_EQ(a->GetMeasure()->GetQuantilizer(), nullptr);
  EXPECT_EQ(a->GetMeasure()->GetBinTable(), nullptr);
}

TEST_F(VORTVariableModel, CommonCauseGroupKeepsFactorsAtTheirLevels) {
  VORTCCFGroup* group = model->NewCCFGroup(VORT_BETA_FACTOR, P("ccf"));
  // Each event is declared before the reference that names it is added to the group.
  for (const char* name : {"a", "b", "c"}) {
    Event(name);
    group->AddMember(Ref(model, name));
  }
  EXPECT_EQ(group->GetNumberOfMembers(), 3);
  group->GetFactors()->SetItem(0, VORTStochasticExpression::NewFloat(model, 0.1));
  // A move empties the position it leaves: 0 becomes null and 3 holds the expression.
  group->MoveFactor(0, 3);
  EXPECT_EQ(group->GetFactors()->GetItem(0), nullptr);
  ASSERT_NE(group->GetFactors()->GetItem(3), nullptr);
  // Moves from an empty, negative or far position change nothing.
  group->MoveFactor(0, 3);
  group->MoveFactor(-1, 3);
  group->MoveFactor(500, 3);
  EXPECT_NE(group->GetFactors()->GetItem(3), nullptr);
  group->GetFactors()->SetItem(1, VORTStochasticExpression::NewFloat(model, 0.2));
  // Position 3 is already taken by the first factor. One item is left after the move, so the two
  // do not both stay, and the balance check at tear-down covers the one displaced.
  group->MoveFactor(1, 3);
  EXPECT_EQ(group->GetFactors()->GetNumberOfItems(), 1);
  group->SetTotal(VORTStochasticExpression::NewFloat(model, 1e-3));
  model->ResolveReferences(group);
  // Members are numbered from 0 in the order they were added, so item 1 is b. The std::string
  // makes the comparison one of characters, not of pointers.
  EXPECT_EQ(static_cast<VORTTerm*>(group->GetMembers()->GetItem(1))->GetReferredPort()->GetName(), std::string("b"));
  // The total goes as well, although the method's name speaks of members and factors.
  group->ClearMembersAndFactors();
  EXPECT_EQ(group->GetNumberOfMembers(), 0);
  EXPECT_EQ(group->GetTotal(), nullptr);
}

TEST(VORTEmpiricalDistribution, ReadsStepAndPiecewiseLinearTables) {
  // There is no fixture here, so the test takes the balance itself. The inner block ends before
  // the final comparison, which lets the destructors of all the distributions run first.
  long balance = QUILMemoryManager::GetAllocationBalance();
  struct Row {
    double x;
    double v;
  };
  // Writes x to column 0 and the value to column 1, then sets the row range to exactly the rows
  // written: three rows give 0 to 2.
  auto fill = [](VORTEmpiricalDistribution& d, std::initializer_list<Row> rows) {
    int i = 0;
    for (const Row& r : rows) {
      d.GetTable()->SetItem(i, 0, r.x);
      d.GetTable()->SetItem(i, 1, r.v);
      i++;
    }
    d.SetFirstRow(0);
    d.SetLastRow(i - 1);
    d.SetValueColumn(1);
  };
  {
    VORTEmpiricalDistribution linear(VORTEmpiricalDistribution::PIECEWISE_LINEAR, "t.txt");
    fill(linear, {{0, 1}, {10, 2}, {20, 4}});
    // The copy points to the same table and keeps the piecewise linear mode, whatever its variable
    // name suggests. As both objects are destroyed, the balance also shows whether the shared
    // table is released exactly once.
    VORTEmpiricalDistribution step(linear);
    EXPECT_EQ(step.GetTable(), linear.GetTable());
    VORTEmpiricalDistribution stepMode(VORTEmpiricalDistribution::STEP, "t.txt");
    fill(stepMode, {{0, 1}, {10, 2}, {20, 4}});
    struct Case {
      VORTEmpiricalDistribution* table;
      double x;
      double expected;
    };
    // Linear reading at 5 gives 1 + (2 - 1) * 5 / 10 = 1.5, and at 15 it gives 2 + (4 - 2) * 5 /
    // 10 = 3. Outside the rows the nearest end value holds: 4 at 25 and 1 at -3. Step mode takes
    // the value of the row below: 1 at 5 and 2 at 15. The last case reads the copy, which
    // interpolates.
    const Case cases[] = {{&linear, 5, 1.5}, {&linear, 15, 3}, {&linear, 25, 4}, {&linear, -3, 1},
                          {&linear, 10, 2},  {&stepMode, 5, 1}, {&stepMode, 15, 2}, {&step, 15, 3}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.x);
      EXPECT_DOUBLE_EQ(c.table->GetValue(c.x), c.expected);
    }
    VORTEmpiricalDistribution equal(VORTEmpiricalDistribution::PIECEWISE_LINEAR, "e.txt");
    // Two rows share abscissa 10, so interpolating between them would divide by a zero width.
    fill(equal, {{0, 1}, {10, 2}, {10, 7}, {20, 8}});
    // Either row of abscissa 10 may be the one found; no value between them is made up.
    double atTen = equal.GetValue(10);
    EXPECT_TRUE(atTen == 2 || atTen == 7) << atTen;
    // Past the double abscissa the second of its rows counts: halfway from 7 to 8 is 7.5. Starting
    // from the first would give 5.
    EXPECT_DOUBLE_EQ(equal.GetValue(15), 7.5);
    // A last row beyond the table reads as the table's last row.
    equal.SetLastRow(99);
    EXPECT_DOUBLE_EQ(equal.GetValue(30), 8);
    // Nothing is filled in: without rows the reading is 0.
    VORTEmpiricalDistribution empty(VORTEmpiricalDistribution::PIECEWISE_LINEAR, nullptr);
    EXPECT_DOUBLE_EQ(empty.GetValue(1), 0);
    VORTEmpiricalDistribution::Delete(nullptr);
  }
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), balance);
}

// The body has no expectation of its own. It puts a formula under each kind of owner used here
// (parameter, basic event, gate of a block, house event, group) and leaves the verdict to
// TearDown.
TEST_F(VORTVariableModel, DeletingAModelDeletesEveryFormula) {
  VORTParameter* p = model->NewParameter(P("p"));
  p->SetDefinition(VORTStochasticExpression::NewFloat(model, 0.5));
  VORTVariable* a = Event("a");
  a->SetProbabilityExpression(VORTStochasticExpression::NewParameterReference(model, P("p")));
  // References are resolved for a alone; the deletion must also cope with the gate and the group,
  // for which the test makes no such call.
  model->ResolveReferences(a);
  VORTBlock* block = model->NewBlock(P("blk"));
  VORTVariable* inner = block->NewVariable(VORT_GATE, P("g"));
  // The path leads from the block through its owner to the event a of the model.
  inner->SetDefinition(Ref(block, "owner.a"));
  VORTVariable* house = model->NewVariable(VORT_HOUSE_EVENT, P("h"));
  house->SetDefinition(VORTGate::NewConstant(model, true));
  model->NewCCFGroup(VORT_MGL, P("grp"))->AddMember(Ref(model, "a"));
  // The fixture's tear-down checks the balance after deleting the model.
}
