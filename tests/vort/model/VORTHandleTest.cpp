// Tests of handles: registration and replacement by name, deletion of each diagram kind with the
// reference it holds, conditional and group probabilities with their caches, failure intensity,
// products, orders and occurrences on each kind, the type filters, and the lists of parameters
// and basic events, collected on first reading as they were when the handle was made.
#include "vort/model/VORTHandle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quil/src/Containers/QUILAVLTree.h"
#include "tests/vort/model/VORTModelTestHelpers.h"
#include "vort/assessment/VORTBDDEntry.h"
#include "vort/assessment/VORTBDDEntryTable.h"
#include "vort/assessment/VORTBDDHandle.h"
#include "vort/assessment/VORTBDDManager.h"
#include "vort/assessment/VORTBDTEntry.h"
#include "vort/assessment/VORTBDTEntryTable.h"
#include "vort/assessment/VORTBDTHandle.h"
#include "vort/assessment/VORTBDTManager.h"
#include "vort/assessment/VORTMinimalCutset.h"
#include "vort/assessment/VORTSystem.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTParameter.h"

namespace {

// Checks the handles that tie a diagram (BDD, ZBDD, BDT or system) to a variable, against values
// worked out by hand on one small formula, top = (a and b) or c. The fixture builds that formula
// in a model, and TopBDD() and TopBDT() encode it again as diagrams whose variables match the
// events through the indices 1, 2 and 3. A typical test registers a handle on top, copies the
// event probabilities into the manager's entry table, then asks the handle for a result. Results
// are cached on the events, on top or in the handle, so the order of the calls inside a test
// matters. TearDown() compares the allocation balance with the one taken before the fixture was
// built.
class VORTHandles : public ::testing::Test {
protected:
  void SetUp() override {
    // Taken before the first allocation, so that the comparison in TearDown() covers the model,
    // both managers and whatever the test itself made.
    balance = QUILMemoryManager::GetAllocationBalance();
    model = new VORTModel(false);
    bdd = new VORTBDDManager();
    bdt = new VORTBDTManager();
    // With these probabilities a and b has 0.5 * 0.25 = 0.125, and top has 1 - 0.875 * 0.9 =
    // 0.2125. The expected values below derive from the same three numbers.
    a = Event("a", 1, 0.5);
    b = Event("b", 2, 0.25);
    c = Event("c", 3, 0.1);
    top = model->NewVariable(VORT_GATE, P("top"));
    VORTGate* formula = VORTGate::New(model, VORTGate::OR);
    VORTGate* both = VORTGate::New(model, VORTGate::AND);
    both->AddChild(VORTGate::NewReference(model, a));
    both->AddChild(VORTGate::NewReference(model, b));
    formula->AddChild(both);
    formula->AddChild(VORTGate::NewReference(model, c));
    top->SetDefinition(formula);
  }
  void TearDown() override {
    // The model goes first: its variables own handles that still refer to nodes of the two
    // managers.
    delete model;
    delete bdt;
    delete bdd;
    EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), balance);
  }
  // Makes an event with the same index in both kinds of diagram, so one event serves BDD and BDT
  // handles alike. The value -1, which no probability can have, marks the cached results as not
  // computed yet; leaving another value there would make a handle return it as a result.
  VORTVariable* Event(const char* name, int index, double p) {
    VORTVariable* e = model->NewVariable(VORT_BASIC_EVENT, P(name));
    e->SetBDDIndex(index);
    e->SetBDTIndex(index);
    e->SetProbability(p);
    e->SetProbabilityIfTrue(-1.0);
    e->SetProbabilityIfFalse(-1.0);
    e->SetMarginalImportance(-1.0);
    return e;
  }
  // (a and b) or c as a BDD.
  VORTBDDNode* TopBDD() {
    VORTBDDNode* x = bdd->MakeVariable(1);
    VORTBDDNode* y = bdd->MakeVariable(2);
    VORTBDDNode* z = bdd->MakeVariable(3);
    VORTBDDNode* xy = bdd->And(x, y);
    VORTBDDNode* f = bdd->Or(xy, z);
    // The operands are released once f is built, which leaves the caller with the one reference on
    // f. A handle made on f takes that reference over.
    for (VORTBDDNode* n : {x, y, z, xy}) VORTBDDManager::Release(n);
    return f;
  }
  // {{a, b}, {c}} as a BDT.
  VORTBDTHandle* TopBDT() {
    VORTBDTHandle* h = new VORTBDTHandle(bdt);
    // One cutset per product, filled with event indices: {1, 2} stands for a and b, {3} for c.
    for (std::vector<int> items : std::vector<std::vector<int>>{{1, 2}, {3}}) {
      VORTMinimalCutset cutset(4);
      for (int i : items) cutset.Append(i);
      h->InsertProduct(&cutset, nullptr);
    }
    return h;
  }
  // Lists the names in the order of the handle container, which is by name and not by
  // registration. The cursor belongs to the caller and is deleted here, or the allocation balance
  // would be off.
  std::vector<std::string> HandleNames(VORTVariable* v) {
    std::vector<std::string> out;
    QUILCursor* cursor = v->GetHandles()->NewCursor();
    for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment())
      out.push_back(static_cast<VORTHandle*>(cursor->GetItem())->GetName());
    delete cursor;
    return out;
  }

  long balance = 0;
  VORTModel* model = nullptr;
  VORTBDDManager* bdd = nullptr;
  VORTBDTManager* bdt = nullptr;
  VORTVariable *a = nullptr, *b = nullptr, *c = nullptr, *top = nullptr;
};

}  // namespace

TEST_F(VORTHandles, RegisteredByNameReplacingTheSameName) {
  VORTHandle* first = top->NewBDDHandle("h", new VORTBDDHandle(bdd, TopBDD()));
  EXPECT_EQ(first->GetQuantificationMethod(), 1);
  EXPECT_EQ(top->NewBDTHandle("z", TopBDT())->GetQuantificationMethod(), 2);
  // Registering h again replaces the first handle, so the pointer first must not be used from here
  // on.
  VORTHandle* second = top->NewBDDHandle("h", new VORTBDDHandle(bdd, TopBDD()));
  EXPECT_EQ(top->NewZBDDHandle("b", new VORTBDDHandle(bdd, bdd->GetOne()))->GetQuantificationMethod(), 2);
  // Registered as h, z, h, b, yet read back as b, h, z: the order is that of the names, and the
  // repeated h appears once.
  EXPECT_EQ(HandleNames(top), (std::vector<std::string>{"b", "h", "z"}));
  EXPECT_EQ(top->FindHandle("h"), second);
  EXPECT_EQ(top->FindHandle("x"), nullptr);
  EXPECT_EQ(second->GetVariable(), top);
  // The events come from the formula of top, and the list of parameters is empty because the
  // events were given plain probabilities, without expressions.
  EXPECT_EQ(Names(second->GetBasicEvents()), "a b c");
  EXPECT_EQ(second->GetParameters()->GetNumberOfItems(), 0);
}

TEST_F(VORTHandles, DeletionReleasesTheRootOnce) {
  VORTBDDNode* f = TopBDD();
  int count = f->GetReferenceCount();
  // This extra reference is the one handed to the handle. After the deletion the count must be
  // back at its earlier value: a higher one means the root was not released, a lower one that it
  // was released twice.
  VORTBDDManager::Reference(f);
  top->NewBDDHandle("h", new VORTBDDHandle(bdd, f));
  top->DeleteHandles();
  EXPECT_EQ(f->GetReferenceCount(), count);

  VORTBDDNode* g = bdd->MakeVariable(7);
  // A saturated count is no longer changed by releases, so deleting the handle must leave it as it
  // is. The constant one has such a count from the start, which is why tests can pass GetOne() to
  // several handles without referencing it.
  g->SetReferenceCount(VORT_BDD_SATURATED_COUNT);
  top->NewZBDDHandle("s", new VORTBDDHandle(bdd, g));
  top->NewZBDDHandle("one", new VORTBDDHandle(bdd, bdd->GetOne()));
  top->NewBDTHandle("t", new VORTBDTHandle(bdt));
  top->DeleteHandles();
  EXPECT_EQ(g->GetReferenceCount(), VORT_BDD_SATURATED_COUNT);
  EXPECT_EQ(bdd->GetOne()->GetReferenceCount(), VORT_BDD_SATURATED_COUNT);

  // A system handle deletes its system.
  VORTHandle* system = new VORTHandle(VORTHandle::SYSTEM, top, "sys");
  system->SetDiagram(new VORTSystem(1, 1));
  EXPECT_EQ(VORTHandle::IsNotDiagram(system, nullptr), 1);
  EXPECT_EQ(system->GetNumberOfProducts(), 0.0);
  delete system;
  // Deleting a null handle must be accepted and do nothing.
  VORTHandle::Delete(nullptr);
}

TEST_F(VORTHandles, ConditionalProbabilitiesAreCachedAndStatesRestored) {
  VORTHandle* h = top->NewBDDHandle("h", new VORTBDDHandle(bdd, TopBDD()));
  // Copies the probabilities from the events to the entry table, where the diagram computations
  // read them; b has index 2, so its 0.25 is expected in entry 2.
  h->SetBasicEventProbabilities();
  EXPECT_EQ(bdd->GetEntryTable()->GetEntry(2)->GetProbability(), 0.25);
  // With a true, top becomes b or c: 0.25 + 0.75 * 0.1 = 0.325. The result is also stored on a.
  EXPECT_DOUBLE_EQ(h->GetConditionalProbability(a, true), 0.25 + 0.75 * 0.1);
  EXPECT_DOUBLE_EQ(a->GetProbabilityIfTrue(), 0.25 + 0.75 * 0.1);
  // A planted value that the diagram could not give: getting 0.5 back shows that the stored result
  // is read and not computed again.
  a->SetProbabilityIfTrue(0.5);
  EXPECT_EQ(h->GetConditionalProbability(a, true), 0.5);

  VORTHandle* t = top->NewBDTHandle("t", TopBDT());
  t->SetBasicEventProbabilities();
  // The event d is in no product, so conditioning on it leaves the total as it is. The sum over
  // the products is 0.125 + 0.1 = 0.225, above the exact 0.2125 of the BDD. The caches are on the
  // events, so this part asks about d and b, which have none yet.
  VORTVariable* d = Event("d", 9, 0.3);
  EXPECT_EQ(bdt->GetEntryTable()->LookForEntry(9), nullptr);
  EXPECT_DOUBLE_EQ(t->GetConditionalProbability(d, true), 0.5 * 0.25 + 0.1);
  EXPECT_EQ(bdt->GetEntryTable()->GetEntry(9)->GetState(), VORTBDTEntry::FREE);
  // With c forced to false and b true, what remains is a, hence 0.5. The call changes states while
  // it computes, and must put back the ones it found, including a forced one, rather than set them
  // to FREE.
  bdt->GetEntryTable()->GetEntry(3)->SetState(VORTBDTEntry::FORCED_FALSE);
  EXPECT_DOUBLE_EQ(t->GetConditionalProbability(b, true), 0.5);
  EXPECT_EQ(bdt->GetEntryTable()->GetEntry(3)->GetState(), VORTBDTEntry::FORCED_FALSE);
  bdt->GetEntryTable()->GetEntry(3)->SetState(VORTBDTEntry::FREE);
}

TEST_F(VORTHandles, FailureIntensityIsCachedOnTheTop) {
  VORTHandle* h = top->NewBDDHandle("h", new VORTBDDHandle(bdd, TopBDD()));
  h->SetBasicEventProbabilities();
  a->SetFailureIntensity(1.0);
  b->SetFailureIntensity(2.0);
  c->SetFailureIntensity(3.0);
  // Marks both results of top as not computed, otherwise the handle would return what is stored
  // there.
  top->SetFailureIntensity(-1.0);
  top->SetMarginalImportance(-1.0);
  // Marginal importances: a 0.25 * 0.9, b 0.5 * 0.9, c 1 - 0.125.
  double expected = 0.225 * 1.0 + 0.45 * 2.0 + 0.875 * 3.0;
  // 0.225 + 0.9 + 2.625 = 3.75. The factor of a, for example, is the probability of top with a
  // true less that with a false: 0.325 - 0.1 = 0.225.
  EXPECT_DOUBLE_EQ(h->GetFailureIntensity(), expected);
  EXPECT_DOUBLE_EQ(h->GetTotalMarginalImportance(), 0.225 + 0.45 + 0.875);
  // Changing an event does not invalidate the result stored on top: the old 3.75 comes back until
  // top is set to -1 again. The new value is then 0.225 + 0.9 + 87.5 = 88.625.
  c->SetFailureIntensity(100.0);
  EXPECT_DOUBLE_EQ(h->GetFailureIntensity(), expected);
  top->SetFailureIntensity(-1.0);
  EXPECT_GT(h->GetFailureIntensity(), expected);
}

TEST_F(VORTHandles, GroupCacheHoldsUntilClearedWhateverTheGroup) {
  VORTHandle* h = top->NewBDDHandle("h", new VORTBDDHandle(bdd, TopBDD()));
  h->SetBasicEventProbabilities();
  QUILList ab(2, a, b);
  QUILList onlyC(1, c);
  EXPECT_EQ(h->GetGroupConditionalProbability(&ab, true), 1.0);
  // The cache does not know its group: a second group reads the first one's value.
  EXPECT_EQ(h->GetGroupConditionalProbability(&onlyC, true), 1.0);
  // The true and false cases are cached apart, so this one is computed: without c, a and b remain,
  // 0.125.
  EXPECT_DOUBLE_EQ(h->GetGroupConditionalProbability(&onlyC, false), 0.125);
  // Needed before asking about another group: the false case would otherwise still answer 0.125,
  // where a and b false leave c with 0.1.
  h->ClearGroupCaches();
  EXPECT_DOUBLE_EQ(h->GetGroupConditionalProbability(&ab, false), 0.1);
  h->ClearGroupCaches();
  EXPECT_EQ(h->GetGroupConditionalProbability(&onlyC, true), 1.0);
  EXPECT_DOUBLE_EQ(h->GetGroupConditionalProbability(&ab, false), 0.1);
  // The events of a group are forced during the computation, and their entries must be FREE again
  // afterwards, since the table is shared by the handles of the manager.
  EXPECT_EQ(bdd->GetEntryTable()->GetEntry(1)->GetState(), VORTBDDEntry::FREE);

  VORTHandle* t = top->NewBDTHandle("t", TopBDT());
  t->SetBasicEventProbabilities();
  EXPECT_DOUBLE_EQ(t->GetGroupConditionalProbability(&onlyC, false), 0.125);
  EXPECT_EQ(bdt->GetEntryTable()->GetEntry(3)->GetState(), VORTBDTEntry::FREE);
}

TEST_F(VORTHandles, ProductsOrdersAndOccurrencesOfEachKind) {
  // The four shapes to tell apart: no product at all, the single empty product, and the products
  // {a, b} and {c} held as a BDT and as a ZBDD.
  VORTHandle* empty = top->NewBDTHandle("empty", new VORTBDTHandle(bdt));
  VORTHandle* one = top->NewBDDHandle("one", new VORTBDDHandle(bdd, bdd->GetOne()));
  VORTHandle* t = top->NewBDTHandle("t", TopBDT());
  VORTBDDNode* f = TopBDD();
  VORTHandle* z = top->NewZBDDHandle("z", new VORTBDDHandle(bdd, bdd->BuildZBDDFromBDD(f)));
  // The ZBDD is a diagram of its own, so the BDD it was built from can be released here.
  VORTBDDManager::Release(f);
  t->SetBasicEventProbabilities();
  // Ties entry 2 to b, so that the list of variables filled below can be checked at index 2.
  bdt->GetEntryTable()->GetEntry(2)->SetVariable(b);
  struct Case {
    VORTHandle* handle;
    double products;
    std::vector<int> orders;
    int highest;
  };
  // The counts are indexed by order: {0, 1, 1} means no empty product, one of order 1, {c}, and
  // one of order 2, {a, b}. The constant one has its empty product at order 0. Without products
  // the highest order is -1, so the range compared below has length 0.
  for (const Case& k : {Case{empty, 0, {}, -1}, Case{one, 1, {1}, 0}, Case{t, 2, {0, 1, 1}, 2},
                        Case{z, 2, {0, 1, 1}, 2}}) {
    SCOPED_TRACE(k.handle->GetName());
    EXPECT_EQ(k.handle->GetNumberOfProducts(), k.products);
    int* counts = nullptr;
    int highest = 0;
    double total = -1;
    k.handle->ComputeOrders(&counts, &highest, &total);
    EXPECT_EQ(highest, k.highest);
    EXPECT_EQ(total, k.products);
    EXPECT_EQ(std::vector<int>(counts, counts + highest + 1), k.orders);
    // ComputeOrders() allocates the array and the caller frees it; the same goes for both arrays
    // of ComputeNumbersOfOccurrences().
    delete[] counts;
  }
  VORTVariable** vars = nullptr;
  int64_t* counters = nullptr;
  int n = 0;
  t->ComputeNumbersOfOccurrences(&vars, &counters, &n);
  EXPECT_EQ(n, 3);
  // The arrays are indexed by event index, which starts at 1 here, so slot 0 is skipped. Each
  // event is in exactly one of the two products.
  EXPECT_EQ(std::vector<int64_t>(counters + 1, counters + 4), (std::vector<int64_t>{1, 1, 1}));
  EXPECT_EQ(vars[2], b);
  delete[] vars;
  delete[] counters;
  z->ComputeNumbersOfOccurrences(&vars, &counters, &n);
  EXPECT_EQ(std::vector<int64_t>(counters + 1, counters + 4), (std::vector<int64_t>{1, 1, 1}));
  delete[] vars;
  delete[] counters;
}

TEST_F(VORTHandles, TypeFilters) {
  struct Case {
    int type;
    std::vector<int> answers;  // system, BDT, ZBDD, BDD, BDT or ZBDD, ZBDD or BDD, diagram
  };
  // The filters answer non-zero for a handle that is not of the kind they name. A ZBDD belongs to
  // both mixed pairs, so it gets 0 from each of them, while a BDT gets 0 from the first pair and 1
  // from the second.
  for (const Case& k : {Case{VORTHandle::SYSTEM, {0, 1, 1, 1, 1, 1, 1}}, Case{VORTHandle::BDT, {1, 0, 1, 1, 0, 1, 0}},
                        Case{VORTHandle::ZBDD, {1, 1, 0, 1, 0, 0, 0}}, Case{VORTHandle::BDD, {1, 1, 1, 0, 1, 0, 0}}}) {
    VORTHandle h(k.type, nullptr, "x");
    std::vector<int> answers;
    for (auto f : {VORTHandle::IsNotSystem, VORTHandle::IsNotBDT, VORTHandle::IsNotZBDD, VORTHandle::IsNotBDD,
                   VORTHandle::IsNotBDTOrZBDD, VORTHandle::IsNotZBDDOrBDD, VORTHandle::IsNotDiagram})
      answers.push_back(f(&h, nullptr) != 0);
    EXPECT_EQ(answers, k.answers) << k.type;
  }
}

TEST_F(VORTHandles, ListsAreThoseOfTheFormulasTheHandleWasMadeOn) {
  // Parameters come from the events' probability expressions: a parameter shared by two events
  // is listed once.
  VORTParameter* rate = model->NewParameter(P("rate"));
  rate->SetDefinition(VORTStochasticExpression::NewFloat(model, 0.001));
  for (VORTVariable* e : {a, c}) {
    e->SetProbabilityExpression(VORTStochasticExpression::NewOperation(
        model, 19, VORTStochasticExpression::NewParameterReference(model, P("rate")),
        VORTStochasticExpression::NewFloat(model, 2.0)));
    // The expressions name rate by its path, so they are resolved before the handles are made.
    model->ResolveReferences(e);
  }
  // The constant one contains no event, yet the lists will hold a, b and c: they come from the
  // formula of top, not from the diagram.
  VORTHandle* read = top->NewBDDHandle("read", new VORTBDDHandle(bdd, bdd->GetOne()));
  VORTHandle* kept = top->NewBDDHandle("kept", new VORTBDDHandle(bdd, bdd->GetOne()));
  VORTHandle* gone = top->NewZBDDHandle("gone", new VORTBDDHandle(bdd, bdd->GetOne()));
  // Without a variable there is no formula to collect from, so this handle is not pending and its
  // lists are empty.
  VORTHandle* orphan = new VORTHandle(VORTHandle::SYSTEM, nullptr, "orphan");
  EXPECT_TRUE(read->IsCollectionPending());

  // Read first through the parameters: both lists come at once.
  EXPECT_EQ(Names(read->GetParameters()), "rate");
  EXPECT_FALSE(read->IsCollectionPending());
  EXPECT_EQ(Names(read->GetBasicEvents()), "a b c");
  // A handle deleted before its lists were read leaves the pending ones intact.
  top->GetHandles()->RemoveItem(gone);
  delete gone;
  EXPECT_TRUE(kept->IsCollectionPending());
  // Collects for the handles still pending, here kept, without anyone reading their lists.
  VORTHandle::CollectPendingLists();
  EXPECT_FALSE(kept->IsCollectionPending());
  EXPECT_FALSE(orphan->IsCollectionPending());
  EXPECT_EQ(orphan->GetBasicEvents()->GetNumberOfItems(), 0);
  EXPECT_EQ(orphan->GetParameters()->GetNumberOfItems(), 0);
  delete orphan;

  // Once collected, the lists stay those of the formula the handle was made on.
  QUILList children;
  top->GetDefinition()->GetChildren(&children);
  VORTTerm* last = static_cast<VORTTerm*>(children.GetLastItem());
  // Detaches both children without deleting them. The reference to c is put back, and the
  // and-term, which no longer has an owner, is deleted by the test. The formula is now or(c).
  top->GetDefinition()->RemoveChildren(&children);
  top->GetDefinition()->AddChild(last);
  delete static_cast<VORTTerm*>(children.GetFirstItem());
  EXPECT_EQ(Names(kept->GetBasicEvents()), "a b c");
  EXPECT_EQ(Names(kept->GetParameters()), "rate");
  VORTHandle* fresh = top->NewBDDHandle("fresh", new VORTBDDHandle(bdd, bdd->GetOne()));
  // A handle made after the change sees c alone; rate is still listed because the expression of c
  // uses it.
  EXPECT_EQ(Names(fresh->GetBasicEvents()), "c");
  EXPECT_EQ(Names(fresh->GetParameters()), "rate");
}
