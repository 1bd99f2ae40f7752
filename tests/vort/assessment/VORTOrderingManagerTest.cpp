// Tests of the variable orderings: indexes of each heuristic and target, slots held by others,
// no index 0 when the entry table is full, the child order of the SCG sorts against the pivot
// partition, formulas reordered by rank, attributes removed, parent counts, and deep chains.
#include "vort/assessment/VORTOrderingManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "quil/src/Containers/QUILCursor.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/assessment/VORTAnalyzer.h"
#include "vort/assessment/VORTBDDEntry.h"
#include "vort/assessment/VORTBDDEntryTable.h"
#include "vort/assessment/VORTBDDManager.h"
#include "vort/assessment/VORTBDTEntry.h"
#include "vort/assessment/VORTBDTEntryTable.h"
#include "vort/assessment/VORTBDTManager.h"
#include "vort/assessment/VORTModuleRecord.h"
#include "vort/assessment/VORTVariableComparator.h"
#include "vort/model/VORTGate.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTVariable.h"

namespace {

using Names = std::vector<std::string>;

// Gives each test a fresh model, one manager per diagram type and an ordering manager bound to
// both. The tests build a graph bottom-up with Event and Gate, call OrderVariables with target 1
// (BDT) or 2 (BDD), then read back the indexes, the entry tables and the order of the children in
// the formulas. TearDown compares the allocation balance, so a list, cursor or attribute left
// behind by a test or by the ordering fails the test.
class VORTOrdering : public ::testing::Test {
protected:
  void SetUp() override {
    // Must be read before the first allocation, otherwise the objects made below would count as
    // part of the starting balance.
    balance = QUILMemoryManager::GetAllocationBalance();
    model = new VORTModel(false);
    bdt = new VORTBDTManager();
    bdd = new VORTBDDManager();
    ordering = new VORTOrderingManager(nullptr);
    ordering->SetManagers(bdt, bdd);
  }
  void TearDown() override {
    // The ordering manager holds what SetManagers gave it, so it goes before the two managers.
    // Everything has to be deleted before the balance is compared.
    delete ordering;
    delete model;
    delete bdd;
    delete bdt;
    EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), balance);
  }
  VORTVariable* Event(const std::string& name) {
    return model->NewVariable(VORT_BASIC_EVENT, new VORTPath(name.c_str(), false));
  }
  // Children must already exist, and their order becomes the order of the references in the
  // formula, which the expected indexes depend on. The same variable may appear twice, as in
  // and(A, G, A).
  VORTVariable* Gate(const std::string& name, int kind, std::vector<VORTVariable*> children, bool module = false) {
    VORTVariable* gate = model->NewVariable(VORT_GATE, new VORTPath(name.c_str(), false));
    VORTGate* formula = VORTGate::New(model, kind);
    for (VORTVariable* child : children) formula->AddChild(VORTGate::NewReference(model, child));
    gate->SetDefinition(formula);
    if (module) MakeModule(gate);
    return gate;
  }
  // Makes a gate a module by hand, without running a module detection. The values nest, 1 < 2 <= 9
  // < 10, so the range from minimum to maximum lies strictly between first and exit.
  static void MakeModule(VORTVariable* gate) {
    VORTModuleRecord* record = new VORTModuleRecord();
    record->first = 1;
    record->exit = 10;
    record->minimum = 2;
    record->maximum = 9;
    // The delete function goes in with the record because the fixture keeps no pointer to it and
    // could not release it in TearDown.
    gate->GetAttributes()->SetAttribute("__MODULE_RECORD__", record, VORTModuleRecord::Delete);
  }
  // Target 1 reads the BDT index and any other value the BDD index, so callers should pass only 1
  // or 2.
  static int Index(VORTVariable* v, int target) { return target == 1 ? v->GetBDTIndex() : v->GetBDDIndex(); }
  // The names of the children of a formula, in order.
  static Names Children(VORTVariable* gate) {
    // Works only on formulas whose children are direct references, as Gate builds them, because
    // each child is asked for its referred port. Names rather than pointers make a failed
    // comparison readable.
    Names out;
    QUILCursor* cursor = gate->GetDefinition()->GetChildren()->NewCursor();
    for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment())
      out.push_back(static_cast<VORTTerm*>(cursor->GetItem())->GetReferredPort()->GetName());
    // NewCursor hands the cursor to the caller; without this delete the balance check in TearDown
    // would fail.
    delete cursor;
    return out;
  }
  static Names ListNames(QUILList* list) {
    Names out;
    QUILCursor* cursor = list->NewCursor();
    for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment())
      out.push_back(static_cast<VORTVariable*>(cursor->GetItem())->GetName());
    delete cursor;
    return out;
  }
  // True as soon as one variable still carries one of the three working attributes; tests expect
  // false after OrderVariables, including runs that assign no index.
  static bool HasOrderingAttributes(const std::vector<VORTVariable*>& variables) {
    for (VORTVariable* v : variables)
      for (const char* name : {"_RANK", "_PARENT", "_CHILDREN"})
        if (v->GetAttributes()->GetAttribute(name) != nullptr) return true;
    return false;
  }

  long balance = 0;
  VORTModel* model = nullptr;
  VORTBDTManager* bdt = nullptr;
  VORTBDDManager* bdd = nullptr;
  VORTOrderingManager* ordering = nullptr;
};

// The list quick sort with the first item as pivot, literally: an item goes before the pivot when
// the comparator puts the pivot after it; equal items keep their order.
std::vector<VORTVariable*> PartitionSort(std::vector<VORTVariable*> items, VORTVariableComparator& c) {
  // Lists of zero or one item end the recursion. Example with A, M1, B, M2, C where the expected
  // result is M2, M1, C, B, A: pivot A sends all others before it, pivot M1 sends M2 before and B,
  // C after, and pivot B sends C before it.
  if (items.size() < 2) return items;
  VORTVariable* pivot = items[0];
  std::vector<VORTVariable*> before, after;
  // The pivot is the first argument of Compare, and only a strictly positive result moves an item
  // ahead of it. Swapping the arguments or using >= would change where ties land.
  for (size_t i = 1; i < items.size(); i++) (c.Compare(pivot, items[i]) > 0 ? before : after).push_back(items[i]);
  std::vector<VORTVariable*> out = PartitionSort(before, c);
  out.push_back(pivot);
  for (VORTVariable* v : PartitionSort(after, c)) out.push_back(v);
  return out;
}

}  // namespace

// T = and(A, G1, B, G2) with G2 = or(C, G1) and G1 = and(D, E), so G1 is shared by T and G2. The
// test first checks the sorted list of children alone, then the indexes of a full run.
TEST_F(VORTOrdering, ScgOafVisitsTheChildrenInThePartitionOrder) {
  VORTVariable* a = Event("A");
  VORTVariable* b = Event("B");
  VORTVariable* c = Event("C");
  VORTVariable* d = Event("D");
  VORTVariable* e = Event("E");
  VORTVariable* g1 = Gate("G1", VORTGate::AND, {d, e});
  VORTVariable* g2 = Gate("G2", VORTGate::OR, {c, g1});
  VORTVariable* top = Gate("T", VORTGate::AND, {a, g1, b, g2});
  ordering->BuildParentsAndChildren(top);
  QUILList* children = static_cast<QUILList*>(top->GetAttributes()->GetAttributeValue("_CHILDREN"));
  // Sorts the list held in the attribute of top, not its formula, which stays A, G1, B, G2 for the
  // run below.
  VORTOrderingManager::SortChildren(children, VORTVariableComparator::KIND_FIRST);
  EXPECT_EQ(ListNames(children), (Names{"G2", "G1", "B", "A"}));
  QUILList all;
  top->CollectPorts(VORTPort::IsNotVariable, &all);
  // Drops the lists built by hand so that OrderVariables starts from a graph without working
  // attributes, as it would in normal use.
  ordering->RemoveAttribute(&all, "_PARENT");
  ordering->RemoveAttribute(&all, "_CHILDREN");

  // Indexes in the pre-order of the walk: G2 first, G1 inside it (its events reversed), then C,
  // then B and A.
  ordering->OrderVariables(top, 2, VORTOrderingManager::SCG_OAF);
  // The walk numbers E 1, D 2, C 3, B 4 and A 5. Meeting G1 again under T adds nothing, and gates
  // that are not modules keep 0, which means no index.
  std::map<std::string, int> indexes;
  for (VORTVariable* v : {a, b, c, d, e, g1, g2, top}) indexes[v->GetName()] = v->GetBDDIndex();
  EXPECT_EQ(indexes, (std::map<std::string, int>{{"A", 5}, {"B", 4}, {"C", 3}, {"D", 2}, {"E", 1}, {"G1", 0},
                                                 {"G2", 0}, {"T", 0}}));
  EXPECT_FALSE(HasOrderingAttributes({a, b, c, d, e, g1, g2, top}));
  // Formulas follow the post-order ranks: G1 is finished inside G2.
  EXPECT_EQ(Children(top), (Names{"G1", "G2", "B", "A"}));
}

TEST_F(VORTOrdering, ThreeEventsAndTwoModulesInBothModes) {
  VORTVariable* a = Event("A");
  VORTVariable* b = Event("B");
  VORTVariable* c = Event("C");
  VORTVariable* m1 = Gate("M1", VORTGate::OR, {Event("x")}, true);
  VORTVariable* m2 = Gate("M2", VORTGate::OR, {Event("y")}, true);
  VORTVariable* top = Gate("T", VORTGate::AND, {a, m1, b, m2, c});
  // Modules come ahead of basic events in both modes. Each variable has one parent, so parent
  // counts cannot separate them, and items of the same sort come out reversed: C, B, A.
  for (int mode : {0, 1}) {
    ordering->BuildParentsAndChildren(top);
    QUILList* children = static_cast<QUILList*>(top->GetAttributes()->GetAttributeValue("_CHILDREN"));
    VORTOrderingManager::SortChildren(children, mode);
    EXPECT_EQ(ListNames(children), (Names{"M2", "M1", "C", "B", "A"})) << mode;
    // Removed inside the loop so that the second mode builds its list anew from the formula
    // instead of starting from the one already sorted.
    top->RemoveAttributeFromPorts("_PARENT");
    top->RemoveAttributeFromPorts("_CHILDREN");
  }
}

TEST_F(VORTOrdering, ChildOrderEqualsThePivotPartitionOnRandomLists) {
  // A fixed seed makes the generated lists the same on every run, so a failing trial number can be
  // reproduced.
  std::mt19937 random(11);
  std::vector<VORTVariable*> pool;
  QUILList dummies;  // "_PARENT" entries only counted
  for (int i = 0; i < 30; i++) {
    // Kind 0 is a basic event, 1 a plain gate and 2 a module gate, so the lists mix the three.
    int kind = static_cast<int>(random() % 3);
    std::string name = "v" + std::to_string(i);
    VORTVariable* v = kind == 0 ? Event(name) : Gate(name, VORTGate::OR, {Event(name + "x")}, kind == 2);
    QUILList* parents = new QUILList();
    // Gives zero to two parents. The entries are v itself, which is enough because only their
    // number matters here.
    for (int k = static_cast<int>(random() % 3); k > 0; k--) parents->InsertItemLast(v);
    v->GetAttributes()->SetAttribute("_PARENT", parents, [](void* l) { delete static_cast<QUILList*>(l); });
    pool.push_back(v);
  }
  for (int trial = 0; trial < 200; trial++) {
    std::vector<VORTVariable*> items;
    // Draws 0 to 11 items with replacement, so empty lists, single items and the same variable
    // several times in one list are covered too.
    for (int k = static_cast<int>(random() % 12); k > 0; k--) items.push_back(pool[random() % pool.size()]);
    for (int mode : {0, 1}) {
      VORTVariableComparator comparator(ordering, mode);
      std::vector<VORTVariable*> expected = PartitionSort(items, comparator);
      QUILList list;
      for (VORTVariable* v : items) list.InsertItemLast(v);
      // Sorts a list in the same starting order as items and with the mode given to the
      // comparator. The pointers must then match one by one, so even the placement of ties and
      // duplicates is fixed.
      VORTOrderingManager::SortChildren(&list, mode);
      std::vector<VORTVariable*> got;
      QUILCursor* cursor = list.NewCursor();
      for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment())
        got.push_back(static_cast<VORTVariable*>(cursor->GetItem()));
      delete cursor;
      ASSERT_EQ(got, expected) << "trial " << trial << " mode " << mode;
    }
  }
}

TEST_F(VORTOrdering, EveryHeuristicAndTargetOnASmallTree) {
  // T = and(G1, G3), G1 = or(A, B), G3 = and(D, G2), G2 = or(B, C), M a module below G3.
  VORTVariable* a = Event("A");
  VORTVariable* b = Event("B");
  VORTVariable* c = Event("C");
  VORTVariable* d = Event("D");
  VORTVariable* g1 = Gate("G1", VORTGate::OR, {a, b});
  VORTVariable* g2 = Gate("G2", VORTGate::OR, {b, c});
  VORTVariable* g3 = Gate("G3", VORTGate::AND, {d, g2});
  // The top itself carries the module record, yet its index is expected to stay 0 below, like that
  // of the plain gate G1.
  VORTVariable* top = Gate("T", VORTGate::AND, {g1, g3}, true);
  std::vector<VORTVariable*> all = {a, b, c, d, g1, g2, g3, top};
  struct Case {
    int heuristic;
    std::vector<int> indexes;  // A B C D
    Names g3Children;
  };
  // Cases 1 and 2 walk the formulas as written: A 1, B 2 under G1, then D 3, then C 4 inside G2,
  // where B is already numbered. Case 3 enters G2 before D, giving C 3 and D 4, and leaves the
  // formula of G3 in that order.
  for (const Case& k : {Case{1, {1, 2, 4, 3}, {"D", "G2"}}, Case{2, {1, 2, 4, 3}, {"D", "G2"}},
                        Case{3, {1, 2, 3, 4}, {"G2", "D"}}}) {
    for (int target : {1, 2}) {
      SCOPED_TRACE(std::to_string(k.heuristic) + " target " + std::to_string(target));
      // Both resets are needed: a variable with an index keeps it, and an entry left in a table
      // keeps its slot taken. Either would shift the numbers expected for the next case.
      for (VORTVariable* v : all) v->SetBDTIndex(0), v->SetBDDIndex(0);
      bdt->GetEntryTable()->Clear();
      bdd->GetEntryTable()->Clear();
      // Case 3 reorders this formula, so it is rebuilt as and(D, G2) before each run; otherwise a
      // later run would start from the order left by an earlier one.
      g3->SetDefinition(nullptr);
      VORTGate* f = VORTGate::New(model, VORTGate::AND);
      f->AddChild(VORTGate::NewReference(model, d));
      f->AddChild(VORTGate::NewReference(model, g2));
      g3->SetDefinition(f);
      ordering->OrderVariables(top, target, k.heuristic);
      EXPECT_EQ((std::vector<int>{Index(a, target), Index(b, target), Index(c, target), Index(d, target)}), k.indexes);
      EXPECT_EQ(Index(top, target), 0);
      EXPECT_EQ(Index(g1, target), 0);
      EXPECT_EQ(Children(g3), k.g3Children);
      EXPECT_FALSE(HasOrderingAttributes(all));
      // DFLM keeps its ranks in the visit marks during the sort: none may stay set.
      for (VORTVariable* v : all) EXPECT_EQ(v->GetMark(), 0) << v->GetName();
      // Checks the other direction as well: the slot numbered by the index of C must lead back to
      // C in the table of the chosen target.
      if (target == 1) {
        EXPECT_EQ(bdt->GetEntryTable()->LookForEntry(Index(c, 1))->GetVariable(), c);
      } else {
        EXPECT_EQ(bdd->GetEntryTable()->LookForEntry(Index(c, 2))->GetVariable(), c);
      }
      // A second ordering changes nothing.
      std::vector<int> before = {Index(a, target), Index(b, target), Index(c, target), Index(d, target)};
      // Indexes, tables and formulas are deliberately not reset here, so the run has to find and
      // keep what the first one assigned.
      ordering->OrderVariables(top, target, k.heuristic);
      EXPECT_EQ((std::vector<int>{Index(a, target), Index(b, target), Index(c, target), Index(d, target)}), before);
    }
  }
}

TEST_F(VORTOrdering, HeldSlotsAreSkippedAndOtherCodesGiveNoIndex) {
  VORTVariable* a = Event("A");
  VORTVariable* b = Event("B");
  VORTVariable* c = Event("C");
  VORTVariable* m = Gate("M", VORTGate::OR, {b, c}, true);
  VORTVariable* top = Gate("T", VORTGate::AND, {a, m});
  VORTVariable* other = Event("other");
  // The arguments are variable, target and index: this takes BDD slot 2 for a variable outside the
  // tree of top, so the walk has to jump from 1 to 3.
  ordering->AssignIndex(other, 2, 2);
  // The index is set on B and its slot is taken in the table, so that both sides agree before the
  // ordering meets B.
  b->SetBDDIndex(7);
  ordering->AssignIndex(b, 2, 7);
  ordering->OrderVariables(top, 2, VORTOrderingManager::SCG_DPN);
  // Walk: T, then (mode 1, one parent each) M before A: M 1, then its events reversed: C 3 (2 is
  // held), B keeps 7; then A 4.
  EXPECT_EQ((std::vector<int>{a->GetBDDIndex(), b->GetBDDIndex(), c->GetBDDIndex(), m->GetBDDIndex(),
                              top->GetBDDIndex(), other->GetBDDIndex()}),
            (std::vector<int>{4, 7, 3, 1, 0, 2}));

  // Codes 0 and 6 lie just outside the heuristics 1 to 5 and must leave the event without an
  // index.
  for (int heuristic : {0, 6}) {
    VORTVariable* x = Event("x" + std::to_string(heuristic));
    VORTVariable* g = Gate("g" + std::to_string(heuristic), VORTGate::AND, {x});
    ordering->OrderVariables(g, 1, heuristic);
    EXPECT_EQ(x->GetBDTIndex(), 0);
  }
  // Target 3 is neither BDT nor BDD. No index may be assigned, but the working attributes must
  // still be cleaned up. The graph shares q between g and t so that there is a variable with two
  // parents.
  for (int heuristic = 2; heuristic <= 5; heuristic++) {
    VORTVariable* p = Event("p" + std::to_string(heuristic));
    VORTVariable* q = Event("q" + std::to_string(heuristic));
    VORTVariable* g = Gate("h" + std::to_string(heuristic), VORTGate::OR, {p, q});
    VORTVariable* t = Gate("t" + std::to_string(heuristic), VORTGate::AND, {g, q});
    ordering->OrderVariables(t, 3, heuristic);
    EXPECT_EQ(p->GetBDTIndex() + p->GetBDDIndex() + q->GetBDTIndex() + q->GetBDDIndex(), 0);
    EXPECT_FALSE(HasOrderingAttributes({p, q, g, t}));
  }
}

TEST_F(VORTOrdering, BasicEventTopGetsAnIndexFromEveryHeuristic) {
  for (int heuristic = 1; heuristic <= 5; heuristic++) {
    VORTVariable* e = Event("e" + std::to_string(heuristic));
    ordering->OrderVariables(e, 1, heuristic);
    // The table is not cleared between rounds, so each new event takes the next free slot:
    // heuristic 1 gives index 1, heuristic 2 gives 2, up to 5.
    EXPECT_EQ(e->GetBDTIndex(), heuristic) << heuristic;
  }
}

TEST_F(VORTOrdering, NoIndexZeroWhenTheEntryTableIsFull) {
  for (int target : {1, 2}) {
    for (int heuristic : {1, 4}) {
      SCOPED_TRACE(std::to_string(target) + " " + std::to_string(heuristic));
      // Events of earlier rounds stay in the model, so their slots are freed here to let each
      // round start from empty tables.
      bdt->GetEntryTable()->Clear();
      bdd->GetEntryTable()->Clear();
      // The number target * 10 + heuristic is 11, 14, 21 or 24, which keeps the names of the four
      // rounds apart in the one model they share.
      VORTVariable* top = model->NewVariable(VORT_GATE, new VORTPath(("T" + std::to_string(target * 10 + heuristic)).c_str(), false));
      VORTGate* formula = VORTGate::New(model, VORTGate::OR);
      std::vector<VORTVariable*> events;
      for (int i = 0; i < 9000; i++) {
        events.push_back(Event("e" + std::to_string(target * 10 + heuristic) + "_" + std::to_string(i)));
        formula->AddChild(VORTGate::NewReference(model, events.back()));
      }
      top->SetDefinition(formula);
      ordering->OrderVariables(top, target, heuristic);
      std::set<int> seen;
      for (VORTVariable* e : events) {
        int index = Index(e, target);
        // Index 0 would mean that the event got no slot, so this stops the test before such an
        // index is looked up in the table.
        ASSERT_GT(index, 0);
        seen.insert(index);
        if (target == 1) {
          ASSERT_EQ(bdt->GetEntryTable()->LookForEntry(index)->GetVariable(), e);
        } else {
          ASSERT_EQ(bdd->GetEntryTable()->LookForEntry(index)->GetVariable(), e);
        }
      }
      // A set drops repeated values, so a size of 9000 proves that no two events share an index.
      EXPECT_EQ(seen.size(), 9000u);
    }
  }
}

TEST_F(VORTOrdering, DflmSortsSharedFormulasByCollectionRank) {
  VORTVariable* x = Event("X");
  VORTVariable* y = Event("Y");
  VORTVariable* g1 = Gate("G1", VORTGate::OR, {x, y});
  VORTVariable* g2 = Gate("G2", VORTGate::OR, {y, x});
  VORTVariable* n = Gate("N", VORTGate::AND, {g2});
  VORTVariable* top = Gate("T", VORTGate::AND, {g1, n});
  // G1 comes first under T and lists X before Y, so those ranks also decide G2: written as Y, X,
  // it must end as X, Y. N has a single child and cannot change.
  ordering->OrderVariables(top, 2, VORTOrderingManager::DFLM);
  EXPECT_EQ(Children(g2), (Names{"X", "Y"}));
  EXPECT_EQ(Children(n), (Names{"G2"}));
  // Pure-DFLM reorders nothing.
  VORTVariable* g3 = Gate("G3", VORTGate::OR, {y, x});
  // G3 is written Y, X like G2 and again follows G1, so only the heuristic explains why its order
  // is kept this time.
  VORTVariable* top2 = Gate("T2", VORTGate::AND, {g1, g3});
  ordering->OrderVariables(top2, 2, VORTOrderingManager::PURE_DFLM);
  EXPECT_EQ(Children(g3), (Names{"Y", "X"}));
}

TEST_F(VORTOrdering, ParentCountsByDecreasingNumber) {
  VORTVariable* a = Event("A");
  VORTVariable* b = Event("B");
  VORTVariable* g = Gate("G", VORTGate::OR, {a, b});
  VORTVariable* h = Gate("H", VORTGate::AND, {a, g, a});
  VORTVariable* top = Gate("T", VORTGate::OR, {g, h});
  VORTAnalyzer analyzer(nullptr);
  QUILAVLTree* tree = nullptr;
  // Occurrences are counted, not distinct parents: A appears once in G and twice in H, which makes
  // 3. G has 2 (T and H), B and H have 1 each and T has 0. In the tie at 1, B is expected before
  // H.
  analyzer.ComputeNumbersOfParents(top, &tree);
  Names order;
  QUILCursor* cursor = tree->NewCursor();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment())
    order.push_back(static_cast<VORTVariable*>(cursor->GetItem())->GetName());
  delete cursor;
  // The call creates the tree through the pointer passed in and the caller releases it, after the
  // cursor that walks it.
  delete tree;
  EXPECT_EQ(order, (Names{"A", "G", "B", "H", "T"}));
  // The default -1 cannot be mistaken for a count, so a missing attribute fails here. For the top
  // the default is 0, which accepts both a stored 0 and no attribute.
  EXPECT_EQ(a->GetAttributes()->GetAttributeValueAsInt("__NUMBER_OF_PARENTS__", -1), 3);
  EXPECT_EQ(top->GetAttributes()->GetAttributeValueAsInt("__NUMBER_OF_PARENTS__", 0), 0);
}

TEST_F(VORTOrdering, LongChainsNeedNoDeepRecursion) {
  // Deep enough to overflow a recursive walk under the sanitizers; the benchmark takes 100,000.
  const int n = 20000;
  VORTVariable* below = Event("e0");
  std::vector<VORTVariable*> events{below};
  // Each round wraps the previous gate: g1 = and(e1, e0), g2 = or(e2, g1), and so on. At the end
  // below is the top gate, 20000 levels above e0.
  for (int i = 1; i <= n; i++) {
    VORTVariable* e = Event("e" + std::to_string(i));
    events.push_back(e);
    below = Gate("g" + std::to_string(i), i % 2 ? VORTGate::AND : VORTGate::OR, {e, below});
  }
  for (int heuristic = 1; heuristic <= 5; heuristic++) {
    SCOPED_TRACE(heuristic);
    // Without clearing the indexes and the table, the positive values of the first heuristic would
    // remain and the later ones would pass without numbering anything.
    for (VORTVariable* e : events) e->SetBDTIndex(0);
    bdt->GetEntryTable()->Clear();
    ordering->OrderVariables(below, 1, heuristic);
    // The first event sits at the bottom of the chain and the last directly under the top, so two
    // positive indexes show that the walk covered the full depth.
    EXPECT_GT(events.front()->GetBDTIndex(), 0);
    EXPECT_GT(events.back()->GetBDTIndex(), 0);
  }
}
