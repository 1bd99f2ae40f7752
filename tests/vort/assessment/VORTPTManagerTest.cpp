// Tests of grouping by parent sets: the groups made and refused, overlapping groups, the
// attributes left behind, allocation failures and wide flat trees.
#include "vort/assessment/VORTPTManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "tests/vort/assessment/VORTRewriterTestHelpers.h"
#include "vort/assessment/VORTRewriter.h"

using namespace rewriter_test;

namespace {

// Builds small trees of events and gates, lets VORTPTManager pull variables with the same parent
// gates into new GROUP gates, and checks the outcome. Trees are built bottom-up in one model
// through the helpers. Group then rewrites the formulas in place, and the tests compare them as
// text or through truth tables. Each event is recorded in creation order, and that list fixes the
// inputs of both tables being compared. A test that replaces the model must also clear the list,
// since it holds raw pointers into the old model.
class VORTPTManagerTest : public ::testing::Test {
public:
  void SetUp() override {
    // The balance is read before the model and the rewriter exist, so TearDown can expect exactly
    // this value once both are deleted.
    balance = QUILMemoryManager::GetAllocationBalance();
    model = new VORTModel(true);
    rewriter = new VORTRewriter(nullptr);
  }
  void TearDown() override {
    delete rewriter;
    delete model;
    EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), balance);
  }

  // Records the event for the truth tables. An event made directly through the model would be
  // missing from the inputs that TruthTable is given.
  VORTVariable* Event(const std::string& name) {
    VORTVariable* e = model->NewVariable(VORT_BASIC_EVENT, new VORTPath(name.c_str(), false));
    events.push_back(e);
    return e;
  }
  // The formula must exist before its gate, so a gate can refer only to variables made earlier.
  // Gates are not recorded in events because their values follow from their formulas.
  VORTVariable* Gate(const std::string& name, VORTTerm* formula) {
    VORTVariable* g = model->NewVariable(VORT_GATE, new VORTPath(name.c_str(), false));
    g->SetDefinition(formula);
    return g;
  }
  VORTGate* R(VORTVariable* v) { return VORTGate::NewReference(model, v); }
  VORTGate* Not(VORTVariable* v) { return VORTGate::NewNot(model, R(v)); }
  // Children are added in the order listed, and the expected texts depend on that order. Returning
  // op lets calls nest inside one another.
  VORTGate* Op(VORTGate* op, std::initializer_list<VORTTerm*> children) {
    for (VORTTerm* c : children) op->AddChild(c);
    return op;
  }
  VORTGate* And(std::initializer_list<VORTTerm*> c) { return Op(VORTGate::NewAnd(model), c); }
  VORTGate* Or(std::initializer_list<VORTTerm*> c) { return Op(VORTGate::NewOr(model, nullptr), c); }
  // Gives null when the name is not declared, which the tests use to show that no further group
  // was made.
  VORTVariable* Find(const char* name) {
    VORTPath path(name, true);
    return static_cast<VORTVariable*>(model->LookForDeclaration(&path, VORTDeclaration::AcceptAll, nullptr));
  }
  // The manager is local, so it is already destroyed when a test looks at the formulas, the
  // attributes or the rewriter's prefix and counter.
  void Group(VORTVariable* top) {
    VORTPTManager manager(rewriter);
    manager.GroupVariables(model, top);
  }
  // Groups and checks that the truth table of the top over the events is kept.
  void GroupKeepingTable(VORTVariable* top) {
    // The table has to be taken first, because grouping changes the formulas in place and the old
    // tree is gone afterwards.
    std::vector<char> before = TruthTable(top, events);
    Group(top);
    EXPECT_EQ(TruthTable(top, events), before) << Formula(top);
  }

  long balance = 0;
  VORTModel* model = nullptr;
  VORTRewriter* rewriter = nullptr;
  // Inputs of the truth tables in creation order. The tests that rebuild the tree clear it
  // together with the model.
  std::vector<VORTVariable*> events;
};

}  // namespace

// x and y both have the parent set {g1, g2}, while z has {g1} and w has {g2}. So one group,
// and(x,y), is expected. Each parent loses both members and gets the group as its last child.
TEST_F(VORTPTManagerTest, VariablesSharingTheirAndParentsBecomeOneGroup) {
  VORTVariable* x = Event("x");
  VORTVariable* y = Event("y");
  VORTVariable* z = Event("z");
  VORTVariable* w = Event("w");
  VORTVariable* g1 = Gate("g1", And({R(x), R(y), R(z)}));
  VORTVariable* g2 = Gate("g2", And({R(x), R(y), R(w)}));
  VORTVariable* top = Gate("top", Or({R(g1), R(g2)}));
  GroupKeepingTable(top);
  VORTVariable* group = Find("GROUP000001");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(Formula(group), "and(x,y)");
  EXPECT_EQ(Formula(g1), "and(z,GROUP000001)");
  EXPECT_EQ(Formula(g2), "and(w,GROUP000001)");
  EXPECT_EQ(Formula(top), "or(g1,g2)");
  EXPECT_EQ(Find("GROUP000002"), nullptr);
  // The prefix is back for the passes that follow.
  EXPECT_STREQ(rewriter->GetPrefix(), "G");
  // The rewriter outlives the manager, so a counter left above 0 would shift the numbers of names
  // made by a later pass.
  EXPECT_EQ(rewriter->GetCounter(), 0);
}

// a and b are all that g1 holds, so g1 equals the group. It keeps its own formula, but top refers
// to GROUP000001 in its place, also inside the not. g2 has c as well, so it stays and takes the
// group as a child.
TEST_F(VORTPTManagerTest, AParentHoldingOnlyTheGroupIsReplacedWhereItIsReferred) {
  VORTVariable* a = Event("a");
  VORTVariable* b = Event("b");
  VORTVariable* c = Event("c");
  VORTVariable* g1 = Gate("g1", Or({R(a), R(b)}));
  VORTVariable* g2 = Gate("g2", Or({R(a), R(b), R(c)}));
  VORTVariable* top = Gate("top", And({R(g1), R(g2), Not(g1)}));
  GroupKeepingTable(top);
  EXPECT_EQ(Formula(Find("GROUP000001")), "or(a,b)");
  EXPECT_EQ(Formula(g1), "or(a,b)");
  EXPECT_EQ(Formula(g2), "or(c,GROUP000001)");
  EXPECT_EQ(Formula(top), "and(GROUP000001,g2,not(GROUP000001))");
  // The redirected reference names the group in its path too.
  VORTTerm* first = Children(top->GetDefinition())[0];
  EXPECT_STREQ(first->GetReferredPortPath()->GetText(), "GROUP000001");
}

// x and y are negated in both parents, so the nots move into the group and the parents refer to
// the group directly. g2 holds nothing else and is replaced in top, while g1 keeps z.
TEST_F(VORTPTManagerTest, NegatedMembersAreGroupedUnderNot) {
  VORTVariable* x = Event("x");
  VORTVariable* y = Event("y");
  VORTVariable* z = Event("z");
  VORTVariable* g1 = Gate("g1", And({Not(x), Not(y), R(z)}));
  VORTVariable* g2 = Gate("g2", And({Not(x), Not(y)}));
  VORTVariable* top = Gate("top", Or({R(g1), R(g2), R(z)}));
  GroupKeepingTable(top);
  EXPECT_EQ(Formula(Find("GROUP000001")), "and(not(x),not(y))");
  EXPECT_EQ(Formula(g1), "and(z,GROUP000001)");
  EXPECT_EQ(Formula(top), "or(g1,GROUP000001,z)");
}

TEST_F(VORTPTManagerTest, SetsThatCannotFormAGroupLeaveTheFormulasAlone) {
  // Each case breaks one condition for grouping. The builders are plain function pointers, which
  // cannot carry captures, so the fixture is passed in as t.
  struct Case {
    const char* name;
    // Builds the tree over events x, y, z, w and returns its top.
    VORTVariable* (*build)(VORTPTManagerTest*, VORTVariable*, VORTVariable*, VORTVariable*, VORTVariable*);
  };
  using T = VORTPTManagerTest;
  const Case cases[] = {
      {"direct in one parent, negated in the other",
       [](T* t, VORTVariable* x, VORTVariable* y, VORTVariable* z, VORTVariable* w) {
         // x and y share the set {g1, g2}, but g1 needs and(x,y) and g2 needs and(not(x),not(y)),
         // so one group cannot serve both.
         return t->Gate("top", t->Or({t->R(t->Gate("g1", t->And({t->R(x), t->R(y), t->R(z)}))),
                                      t->R(t->Gate("g2", t->And({t->Not(x), t->Not(y), t->R(w)})))}));
       }},
      {"under an and in one parent, an or in the other",
       [](T* t, VORTVariable* x, VORTVariable* y, VORTVariable* z, VORTVariable* w) {
         // The parent sets agree here too, but g1 would need and(x,y) and g2 would need or(x,y).
         return t->Gate("top", t->Or({t->R(t->Gate("g1", t->And({t->R(x), t->R(y), t->R(z)}))),
                                      t->R(t->Gate("g2", t->Or({t->R(x), t->R(y), t->R(w)})))}));
       }},
      {"a single parent",
       [](T* t, VORTVariable* x, VORTVariable* y, VORTVariable* z, VORTVariable*) {
         // x and y have g1 as their one parent. A group would be referred to from a single place
         // and save nothing.
         return t->Gate("top", t->Or({t->R(z), t->R(t->Gate("g1", t->And({t->R(x), t->R(y), t->R(z)})))}));
       }},
      {"atleast parents",
       [](T* t, VORTVariable* x, VORTVariable* y, VORTVariable* z, VORTVariable* w) {
         // An atleast counts its children, so a group cannot stand for several of them. With x and
         // y true and z false the count is 2 and g1 holds, but a single child in their place would
         // count as 1.
         VORTGate* a1 = t->Op(VORTGate::NewAtLeast(t->model, 2), {t->R(x), t->R(y), t->R(z)});
         VORTGate* a2 = t->Op(VORTGate::NewAtLeast(t->model, 2), {t->R(x), t->R(y), t->R(w)});
         return t->Gate("top", t->Or({t->R(t->Gate("g1", a1)), t->R(t->Gate("g2", a2))}));
       }},
      {"parents whose formula is a reference or a not",
       [](T* t, VORTVariable* x, VORTVariable* y, VORTVariable* z, VORTVariable*) {
         // x has the parents g1 and g3, y has g2 and g4, and none of these four is an and or an
         // or. The gates themselves share just the one parent top.
         VORTVariable* g1 = t->Gate("g1", t->R(x));
         VORTVariable* g2 = t->Gate("g2", t->R(y));
         VORTVariable* g3 = t->Gate("g3", t->Not(x));
         VORTVariable* g4 = t->Gate("g4", t->Not(y));
         return t->Gate("top", t->Or({t->R(g1), t->R(g2), t->R(g3), t->R(g4), t->R(z)}));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from an empty model, since the builders reuse the same names. The events
    // of the old model go with it, so the list is cleared before new ones are recorded.
    delete model;
    model = new VORTModel(true);
    events.clear();
    VORTVariable* x = Event("x");
    VORTVariable* y = Event("y");
    VORTVariable* z = Event("z");
    VORTVariable* w = Event("w");
    VORTVariable* top = c.build(this, x, y, z, w);
    std::string before = Formula(top);
    QUILList gates;
    // The gates are listed before grouping, so the later comparison covers the gates of the tree
    // as it was built.
    top->CollectPorts(VORTPort::IsNotGate, &gates);
    std::vector<std::string> formulas;
    VORTForEachItem(&gates, [&formulas](void* g) { formulas.push_back(Formula(static_cast<VORTVariable*>(g))); });
    Group(top);
    EXPECT_EQ(Find("GROUP000001"), nullptr);
    size_t i = 0;
    // The same list is walked again in the same order, so formulas[i] is the earlier text of the
    // gate at hand.
    VORTForEachItem(&gates, [&](void* g) { EXPECT_EQ(Formula(static_cast<VORTVariable*>(g)), formulas[i++]); });
  }
}

TEST_F(VORTPTManagerTest, OverlappingGroupsKeepTheTable) {
  // r and u each share two groups, p two; {a, b} is the whole of q, which is itself grouped
  // with w: q is a parent of one group and a member of another.
  VORTVariable* a = Event("a");
  VORTVariable* b = Event("b");
  VORTVariable* c = Event("c");
  VORTVariable* d = Event("d");
  VORTVariable* e = Event("e");
  VORTVariable* f = Event("f");
  VORTVariable* w = Event("w");
  VORTVariable* s = Event("s");
  // The parent sets are {q, r} for a and b, {r, u} for c and d, {u, p} for e and f, and {p, v} for
  // q, w and s. s is direct in p but negated in v, so it cannot join q and w.
  VORTVariable* q = Gate("q", And({R(a), R(b)}));
  VORTVariable* r = Gate("r", And({R(a), R(b), R(c), R(d)}));
  VORTVariable* u = Gate("u", And({R(c), R(d), R(e), R(f)}));
  VORTVariable* p = Gate("p", And({R(e), R(f), R(q), R(w), R(s)}));
  VORTVariable* v = Gate("v", And({R(q), R(w), Not(s)}));
  VORTVariable* top = Gate("top", Or({R(r), R(u), R(p), R(v)}));
  GroupKeepingTable(top);
  EXPECT_EQ(Formula(Find("GROUP000001")), "and(c,d)");
  EXPECT_EQ(Formula(Find("GROUP000002")), "and(a,b)");
  EXPECT_EQ(Formula(Find("GROUP000003")), "and(e,f)");
  EXPECT_EQ(Formula(Find("GROUP000004")), "and(q,w)");
  // q is the whole of the group of a and b but keeps its own formula. GROUP000004 refers to q
  // itself, so q is still needed below top.
  EXPECT_EQ(Formula(q), "and(a,b)");
  // Both pairs of r are replaced, which leaves just the two groups, appended in the order they
  // were made.
  EXPECT_EQ(Formula(r), "and(GROUP000001,GROUP000002)");
  EXPECT_EQ(Formula(u), "and(GROUP000001,GROUP000003)");
  // The references to q were redirected to the group of a and b before q's own group was made:
  // they no longer refer to a member and stay beside it.
  EXPECT_EQ(Formula(p), "and(GROUP000002,s,GROUP000003,GROUP000004)");
  EXPECT_EQ(Formula(v), "and(GROUP000002,not(s),GROUP000004)");
  EXPECT_EQ(Formula(top), "or(r,u,p,v)");
}

TEST_F(VORTPTManagerTest, AMemberListedTwiceInAParentIsGroupedOnce) {
  // x and y each occur twice in p: once they are replaced, p holds two children, as many as
  // the group has members, yet p is not the group.
  VORTVariable* x = Event("x");
  VORTVariable* y = Event("y");
  VORTVariable* z = Event("z");
  VORTVariable* w = Event("w");
  // p starts with five children. All four occurrences of x and y go and one group is added, which
  // leaves two.
  VORTVariable* p = Gate("p", And({R(x), R(y), R(x), R(y), R(z)}));
  VORTVariable* q = Gate("q", And({R(x), R(y), R(w)}));
  VORTVariable* top = Gate("top", Or({R(p), R(q)}));
  GroupKeepingTable(top);
  EXPECT_EQ(Formula(p), "and(z,GROUP000001)");
  EXPECT_EQ(Formula(q), "and(w,GROUP000001)");
  // Had p been taken for the group, top would refer to GROUP000001 in its place and z would be
  // lost.
  EXPECT_EQ(Formula(top), "or(p,q)");
}

TEST_F(VORTPTManagerTest, OnlyPTIndexIsLeftAndGroupNamesSkipDeclaredOnes) {
  VORTVariable* x = Event("x");
  VORTVariable* y = Event("y");
  VORTVariable* z = Event("z");
  VORTVariable* w = Event("w");
  // This gate is declared but not reached from top. The new group must still avoid its name and
  // take the next number.
  Gate("GROUP000001", VORTGate::NewConstant(model, false));
  VORTVariable* g1 = Gate("g1", And({R(x), R(y), R(z)}));
  VORTVariable* g2 = Gate("g2", And({R(x), R(y), R(w)}));
  VORTVariable* top = Gate("top", Or({R(g1), R(g2)}));
  GroupKeepingTable(top);
  EXPECT_EQ(Formula(Find("GROUP000002")), "and(x,y)");
  for (VORTVariable* v : {x, y, z, w, g1, g2, top}) {
    SCOPED_TRACE(v->GetName());
    QUILAttributeList* a = v->GetAttributes();
    EXPECT_EQ(a->GetAttribute("_PT_PARENT_SET"), nullptr);
    EXPECT_EQ(a->GetAttribute("_PT_OCCURRENCE_LIST"), nullptr);
    // PTINDEX must be present on the gates and absent on the events x, y, z and w.
    EXPECT_EQ(a->GetAttribute("PTINDEX") != nullptr, v->GetKind() == VORT_GATE);
  }
  // Post-order numbering.
  EXPECT_EQ(g1->GetAttributes()->GetAttributeValueAsInt("PTINDEX", 0), 1);
  EXPECT_EQ(g2->GetAttributes()->GetAttributeValueAsInt("PTINDEX", 0), 2);
  EXPECT_EQ(top->GetAttributes()->GetAttributeValueAsInt("PTINDEX", 0), 3);
}

TEST_F(VORTPTManagerTest, AFailedAllocationLeavesAnEquivalentModelAndNoLeak) {
  // Each round moves the failing allocation one further. The loop ends with the first round in
  // which Group returns without throwing.
  for (long n = 1;; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n));
    delete model;
    model = new VORTModel(true);
    events.clear();
    VORTVariable* a = Event("a");
    VORTVariable* b = Event("b");
    VORTVariable* c = Event("c");
    VORTVariable* d = Event("d");
    VORTVariable* q = Gate("q", And({R(a), R(b)}));
    VORTVariable* p = Gate("p", And({R(a), R(b), R(c), R(d)}));
    VORTVariable* u = Gate("u", And({R(c), R(d), R(q)}));
    // The tree needs both kinds of change: c and d form a group inside p and u, while q is the
    // whole group of a and b and is referred to directly and under a not.
    VORTVariable* top = Gate("top", Or({R(p), R(u), R(q), Not(q)}));
    std::vector<char> before = TruthTable(top, events);
    bool failed = false;
    // Armed after the tree and its table are built, so that the failure falls within grouping.
    QUILMemoryManager::FailAllocationAfter(n);
    try {
      Group(top);
    } catch (...) {
      failed = true;
    }
    // The checks below allocate memory themselves, so the failure is switched off first.
    QUILMemoryManager::FailAllocationAfter(0);
    // Grouping may have stopped halfway, so the formulas are not compared as text; whatever was
    // already changed must keep the table.
    EXPECT_EQ(TruthTable(top, events), before) << Formula(top);
    for (VORTVariable* v : {a, b, c, d, q, p, u, top}) {
      EXPECT_EQ(v->GetAttributes()->GetAttribute("_PT_PARENT_SET"), nullptr);
      EXPECT_EQ(v->GetAttributes()->GetAttribute("_PT_OCCURRENCE_LIST"), nullptr);
    }
    if (!failed) break;
    // The rewriter is shared by all rounds, unlike the model, and a failed round may leave another
    // prefix in it.
    rewriter->SetPrefix("G");
  }
}

TEST_F(VORTPTManagerTest, WideFlatTreesStayLinear) {
  // 10,000 events, each under one of 100 and gates by i mod 100 and one of 10 by (i / 100) mod
  // 10: 1,000 sets of 10 events. Then two events under 2,000 gates each.
  const int n = 10000;
  std::vector<VORTGate*> by100(100);
  std::vector<VORTGate*> by10(10);
  for (VORTGate*& g : by100) g = VORTGate::NewAnd(model);
  for (VORTGate*& g : by10) g = VORTGate::NewAnd(model);
  for (int i = 0; i < n; ++i) {
    VORTVariable* e = Event("e" + std::to_string(i));
    // Event 1234 goes under by100[34] and by10[2], as do 234, 2234 and so on up to 9234, which
    // makes a set of ten.
    by100[i % 100]->AddChild(R(e));
    by10[(i / 100) % 10]->AddChild(R(e));
  }
  VORTGate* flat = VORTGate::NewOr(model, nullptr);
  std::vector<VORTVariable*> wide;
  for (int k = 0; k < 100; ++k) wide.push_back(Gate("a" + std::to_string(k), by100[k]));
  for (int j = 0; j < 10; ++j) wide.push_back(Gate("b" + std::to_string(j), by10[j]));
  for (VORTVariable* g : wide) flat->AddChild(R(g));
  VORTVariable* x = Event("x");
  VORTVariable* y = Event("y");
  VORTGate* shared = VORTGate::NewOr(model, nullptr);
  // These 2,000 gates each add an event of their own, so x and y are the only pair here with equal
  // parent sets.
  for (int i = 0; i < n / 5; ++i) {
    shared->AddChild(R(Gate("s" + std::to_string(i), And({R(x), R(y), R(Event("t" + std::to_string(i)))}))));
  }
  VORTVariable* top = Gate("top", Or({R(Gate("flat", flat)), R(Gate("shared", shared))}));
  // Grouped without a truth table, which over more than 12,000 events could not be built.
  Group(top);
  for (VORTVariable* g : wide) {
    SCOPED_TRACE(g->GetName());
    std::vector<VORTTerm*> children = Children(g->GetDefinition());
    // An "a" gate starts with 100 events in 10 sets and a "b" gate with 1,000 events in 100 sets.
    // Each set shrinks to one reference.
    ASSERT_EQ(children.size(), g->GetName()[0] == 'a' ? 10u : 100u);
    for (VORTTerm* c : children) {
      VORTVariable* group = static_cast<VORTVariable*>(c->GetReferredPort());
      ASSERT_EQ(std::string(group->GetName()).rfind("GROUP", 0), 0u);
      ASSERT_EQ(group->GetDefinition()->GetNumberOfChildren(), 10);
    }
  }
  // 1,000 groups of events plus the one of x and y make exactly 1,001.
  EXPECT_NE(Find("GROUP001001"), nullptr);
  EXPECT_EQ(Find("GROUP001002"), nullptr);
  VORTVariable* s0 = Find("s0");
  // The number given to the group of x and y depends on the order of grouping, so its name is read
  // from the formula.
  EXPECT_EQ(Formula(s0), "and(t0," + std::string(Children(s0->GetDefinition())[1]->GetReferredPort()->GetName()) + ")");
  EXPECT_EQ(Formula(static_cast<VORTVariable*>(Children(s0->GetDefinition())[1]->GetReferredPort())), "and(x,y)");
}

TEST_F(VORTPTManagerTest, RandomTreesWithSharedParentSetsKeepTheirTable) {
  // Gates over clusters of events (whole, or each member negated) and references to earlier gates,
  // so that parent sets repeat and groups overlap; then grouped alone, or after splitting.
  int grouped = 0;
  for (unsigned seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // The seed fixes the numbers drawn, but how std::shuffle uses them is up to the standard
    // library, so a seed may give another tree on another platform.
    std::mt19937 random(seed);
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    delete model;
    model = new VORTModel(true);
    events.clear();
    // Six to ten events keep each table between 64 and 1,024 rows.
    int n = 6 + pick(5);
    for (int i = 0; i < n; ++i) Event("e" + std::to_string(i));
    // Three disjoint clusters of two or three events, each with its connective and polarity;
    // sometimes an event of one cluster appears in another too, breaking its set.
    std::vector<VORTVariable*> shuffled(events);
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    struct Cluster {
      std::vector<VORTVariable*> members;
      bool isAnd;
      bool negated;
    };
    std::vector<Cluster> clusters(3);
    size_t next = 0;
    for (Cluster& c : clusters) {
      // next runs on across the clusters, which keeps them disjoint. Three clusters of three need
      // nine events, so with fewer the last may come out short or empty.
      for (int k = 2 + pick(2); k > 0 && next < shuffled.size(); --k) c.members.push_back(shuffled[next++]);
      if (pick(5) == 0) c.members.push_back(events[pick(n)]);
      c.isAnd = pick(2) == 0;
      c.negated = pick(4) == 0;
    }
    std::vector<VORTVariable*> below(events);
    int gates = 3 + pick(6);
    for (int g = 0; g < gates; ++g) {
      bool isAnd = pick(2) == 0;
      VORTGate* f = isAnd ? VORTGate::NewAnd(model) : VORTGate::NewOr(model, nullptr);
      for (Cluster& c : clusters) {
        // A cluster goes only into gates with its own connective, and into about two thirds of
        // those, so several gates often share it whole.
        if (c.isAnd != isAnd || pick(3) == 0) continue;
        for (VORTVariable* e : c.members) f->AddChild(c.negated ? static_cast<VORTGate*>(Not(e)) : R(e));
      }
      for (int k = pick(3); k > 0 && below.size() > events.size(); --k) {
        // below holds the events first, so an index from events.size() on picks an earlier gate.
        // This also rules out cycles.
        VORTVariable* v = below[events.size() + static_cast<size_t>(pick(static_cast<int>(below.size() - events.size())))];
        f->AddChild(pick(3) == 0 ? static_cast<VORTGate*>(Not(v)) : R(v));
      }
      if (pick(4) == 0) {
        // A nested operator, left to splitting.
        f->AddChild(Or({R(events[pick(n)]), R(events[pick(n)])}));
      }
      below.push_back(Gate("g" + std::to_string(g), f));
    }
    VORTGate* root = VORTGate::NewOr(model, nullptr);
    // The root refers to every gate, so none is left out of grouping or of the table.
    for (size_t i = events.size(); i < below.size(); ++i) root->AddChild(R(below[i]));
    VORTVariable* top = Gate("top", root);
    std::vector<char> before = TruthTable(top, events);
    if (seed % 2 == 0) rewriter->SplitNestedFormulas(model, top);
    Group(top);
    ASSERT_EQ(TruthTable(top, events), before) << Formula(top);
    if (Find("GROUP000001") != nullptr) ++grouped;
  }
  // Keeping the table would also hold if nothing were ever grouped, so more than 50 of the 200
  // trees must have made a group.
  EXPECT_GT(grouped, 50);
}
