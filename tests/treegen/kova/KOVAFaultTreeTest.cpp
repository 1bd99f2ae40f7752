// Tests of the compilation of sums of products into fault trees.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "treegen/kova/KOVAConstant.h"
#include "treegen/kova/KOVADomain.h"
#include "treegen/kova/KOVAEvent.h"
#include "treegen/kova/KOVAFactory.h"
#include "treegen/kova/KOVAFaultTree.h"
#include "treegen/kova/KOVAHandle.h"
#include "treegen/kova/KOVAList.h"
#include "treegen/kova/KOVANode.h"
#include "treegen/kova/KOVAVariable.h"
#include "utility/UTAVLTree.h"
#include "utility/UTRawString.h"

namespace {

// "name(child child ...)" for a gate, the name alone otherwise.
std::string Shape(KOVAEvent* event) {
  std::string text = event->GetName();
  // A gate without children therefore reads like a basic event.
  if (event->GetNumberOfChildren() == 0) return text;
  text += "(";
  KOVACursor* cursor = event->NewCursorOnChildren();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    if (!cursor->IsOnFirstItem()) text += " ";
    // Children appear by name only. Their own children show where Events lists them, so the text
    // stays flat even when gates are shared.
    text += static_cast<KOVAEvent*>(cursor->GetItem())->GetName();
  }
  delete cursor;
  return text + ")";
}

// Keeps the order of the tree's own event list, so expected strings also fix the order in which
// events appear, not just the structure.
std::string Events(KOVAFaultTree& tree) {
  std::string text;
  KOVACursor* cursor = tree.GetEvents().NewCursor();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    text += Shape(static_cast<KOVAEvent*>(cursor->GetItem())) + ";";
  }
  delete cursor;
  return text;
}

// Supplies the three Boolean variables e1, e2, e3, created in that order, and a small sum over
// them whose e1 value the test picks.
struct WorkedShape {
  WorkedShape() {
    boolean = factory.NewDomain("Boolean");
    no = factory.NewConstant(false);
    yes = factory.NewConstant(true);
    boolean->InsertConstant(no);
    boolean->InsertConstant(yes);
    e1 = factory.NewVariable("e1", boolean);
    e2 = factory.NewVariable("e2", boolean);
    e3 = factory.NewVariable("e3", boolean);
  }
  // (e1 = c and e2 = true) or (e3 = true), held by v_ok.
  KOVAHandle* Sum(KOVAConstant* c) {
    KOVANode* one = factory.GetEmptyProductLeaf();
    KOVANode* zero = factory.GetEmptySetLeaf();
    KOVANode* b = factory.NewNode(e2, yes, one, zero);
    KOVANode* tail = factory.NewNode(e3, yes, one, zero);
    // The tail hangs on the otherwise son as a further product, not as a case where e1 differs
    // from c. That is why the compiled trees have no literal for the opposite value of e1.
    return factory.NewHandle(factory.NewNode(e1, c, b, tail), "v_ok");
  }
  KOVAFactory factory;
  KOVADomain* boolean;
  KOVAConstant* no;
  KOVAConstant* yes;
  KOVAVariable* e1;
  KOVAVariable* e2;
  KOVAVariable* e3;
};

}  // namespace

TEST(KOVAFaultTree, WorkedShape) {
  WorkedShape w;
  KOVAHandle* handle = w.Sum(w.yes);
  KOVAFaultTree tree;
  w.factory.CompileSumOfProductsIntoFaultTree(handle, &tree);
  // The then son's literal e2 is listed first, the otherwise son's e3 next, and the root's own e1
  // after both. A product of one literal gets no gate: e3_true sits directly under v_ok, while e1
  // and e2 need Gate1.
  EXPECT_EQ("e2_true;e3_true;e1_true;Gate1(e1_true e2_true);v_ok(Gate1 e3_true);", Events(tree));
  // The index is 2 although Gate1 is the only numbered gate in the list: a number once used is not
  // given back, and the next tree goes on from here.
  EXPECT_EQ(2, tree.GetTopFreshGateIndex());
  ASSERT_NE(nullptr, handle->GetRootEvent());
  EXPECT_EQ(KOVAEvent::OR, handle->GetRootEvent()->GetType());
  // The literal of e1 = true keeps its variable, so callers can get from the event back to it.
  EXPECT_EQ(w.e1, tree.NewLiteralEvent(w.e1, w.yes)->GetVariable());
  // Nodes live on in the factory, and the second sum below reuses those of e2 and e3, so no mark
  // may stay behind after a compilation.
  EXPECT_EQ(0, handle->GetRootNode()->GetFlag());

  KOVAList collected;
  // Descendants come before their gate and the starting event comes last, so Gate1 follows e1 and
  // e2 and v_ok closes the list.
  handle->GetRootEvent()->CollectDescendants(&collected);
  std::string order;
  KOVACursor* cursor = collected.NewCursor();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    order += std::string(static_cast<KOVAEvent*>(cursor->GetItem())->GetName()) + " ";
  }
  delete cursor;
  EXPECT_EQ("e1_true e2_true Gate1 e3_true v_ok ", order);

  // The next tree of the file starts after the highest gate number used.
  KOVAFaultTree next;
  next.SetTopFreshGateIndex(tree.GetTopFreshGateIndex());
  // Only the root node differs from the first sum, and in the result only e1_false and the gate
  // number do: Gate3 follows index 2.
  KOVAHandle* again = w.Sum(w.no);
  w.factory.CompileSumOfProductsIntoFaultTree(again, &next);
  EXPECT_EQ("e2_true;e3_true;e1_false;Gate3(e1_false e2_true);v_ok(Gate3 e3_true);",
            Events(next));
}

TEST(KOVAFaultTree, LeavesLiteralsAndFreshNames) {
  WorkedShape w;
  KOVAFactory& f = w.factory;
  // type and value describe the expected root event. For the gate case value is simply false.
  struct Case {
    const char* name;
    KOVANode* root;
    const char* handleName;
    const char* expected;
    int type;
    bool value;
  };
  // One literal is the smallest internal root. Under a named handle it still gives a gate, x_on,
  // with e1_true as its only child.
  KOVANode* single = f.NewNode(w.e1, w.yes, f.GetEmptyProductLeaf(), f.GetEmptySetLeaf());
  const Case cases[] = {
      {"true sum", f.GetEmptyProductLeaf(), "x_true", "x_true;", KOVAEvent::CONSTANT, true},
      {"false sum", f.GetEmptySetLeaf(), "x_false", "x_false;", KOVAEvent::CONSTANT, false},
      {"unnamed leaf", f.GetEmptyProductLeaf(), nullptr, "Gate1;", KOVAEvent::CONSTANT, true},
      {"single literal", single, "x_on", "e1_true;x_on(e1_true);", KOVAEvent::GATE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new tree for each case restarts the gate numbers, so the unnamed leaf gets Gate1 whatever
    // ran before.
    KOVAFaultTree tree;
    KOVAHandle* handle = f.NewHandle(c.root, c.handleName);
    f.CompileSumOfProductsIntoFaultTree(handle, &tree);
    EXPECT_EQ(c.expected, Events(tree));
    // Stops here on a null root event, which the next lines would dereference.
    ASSERT_NE(nullptr, handle->GetRootEvent());
    EXPECT_EQ(c.type, handle->GetRootEvent()->GetType());
    EXPECT_EQ(c.value, handle->GetRootEvent()->GetValue());
  }
  // An unnamed handle over an internal root gets no root event.
  KOVAFaultTree tree;
  KOVAHandle* unnamed = f.NewHandle(single, nullptr);
  f.CompileSumOfProductsIntoFaultTree(unnamed, &tree);
  EXPECT_EQ(nullptr, unnamed->GetRootEvent());

  // Fresh gates skip the tree's names and the reserved ones.
  KOVAFaultTree named;
  // Takes the name without raising the fresh index, so the name search itself has to step over it.
  named.NewEvent("Gate1", KOVAEvent::GATE);
  UTAVLTree reserved(UTRawString::Compare);
  char gate2[] = "Gate2";
  reserved.InsertItem(gate2);
  named.SetReservedNames(&reserved);
  // Gate1 is in the tree and Gate2 is reserved, so the first free name is Gate3, and the top index
  // moves to 3 with it.
  EXPECT_STREQ("Gate3", named.GetFreshGate(KOVAEvent::AND)->GetName());
  EXPECT_EQ(3, named.GetTopFreshGateIndex());
  // NewEvent returns the existing event for a known name and keeps its first type: asking for OR
  // leaves it a GATE.
  EXPECT_EQ(named.LookForEvent("Gate1"), named.NewEvent("Gate1", KOVAEvent::OR));
  EXPECT_EQ(KOVAEvent::GATE, named.LookForEvent("Gate1")->GetType());
}

TEST(KOVAFaultTree, AnEventAndAVariableOfOneNameGiveTwoLiterals) {
  KOVAFactory factory;
  KOVADomain* boolean = factory.NewDomain("Boolean");
  KOVAConstant* yes = factory.NewConstant(true);
  boolean->InsertConstant(factory.NewConstant(false));
  boolean->InsertConstant(yes);
  KOVAVariable* event = factory.NewEventVariable(nullptr, "a", boolean);
  KOVAVariable* value = factory.NewVariable("a", boolean);
  KOVANode* one = factory.GetEmptyProductLeaf();
  KOVANode* zero = factory.GetEmptySetLeaf();
  // The sum reads: event a is true, or variable a is true. Looking literals up by name alone would
  // merge the two and leave the top with one child.
  KOVANode* root = factory.NewNode(event, yes, one, factory.NewNode(value, yes, one, zero));
  KOVAHandle* handle = factory.NewHandle(root, "a_true");
  KOVAFaultTree tree;
  factory.CompileSumOfProductsIntoFaultTree(handle, &tree);
  KOVAEvent* top = handle->GetRootEvent();
  ASSERT_EQ(2, top->GetNumberOfChildren());
  KOVAEvent* first = static_cast<KOVAEvent*>(top->GetChildren().GetNthItem(1));
  KOVAEvent* second = static_cast<KOVAEvent*>(top->GetChildren().GetNthItem(2));
  // The two are told apart by variable, and the children keep the order of the diagram: event
  // first, value second.
  EXPECT_NE(first, second);
  EXPECT_EQ(event, first->GetVariable());
  EXPECT_EQ(value, second->GetVariable());
  EXPECT_EQ(KOVAEvent::OR, top->GetType());
  // The handle's name has the same form as a literal's name (compare e1_true above), yet the top
  // gate keeps it.
  EXPECT_STREQ("a_true", top->GetName());
}

TEST(KOVAFaultTree, SharedGatesAreCopiedNotMoved) {
  // Two values of e1 share the sub-sum e2 = true and e3 = true: its and-gate is coalesced
  // into both parents and must keep its children for the second.
  WorkedShape w;
  KOVAFactory& f = w.factory;
  KOVANode* one = f.GetEmptyProductLeaf();
  KOVANode* zero = f.GetEmptySetLeaf();
  KOVANode* shared = f.NewNode(w.e2, w.yes, f.NewNode(w.e3, w.yes, one, zero), zero);
  // Both values of e1 lead to the same node, so its gate is compiled once and used twice.
  KOVANode* root = f.NewNode(w.e1, w.no, shared, f.NewNode(w.e1, w.yes, shared, zero));
  KOVAHandle* handle = f.NewHandle(root, "top");
  KOVAFaultTree tree;
  f.CompileSumOfProductsIntoFaultTree(handle, &tree);
  // Gate1 keeps e2 and e3 although Gate2 and Gate3 each took them over. Had they been moved, the
  // parent built second would have only its e1 literal. Gate1 stays in the list even though no
  // gate refers to it any more.
  EXPECT_EQ(
      "e3_true;e2_true;Gate1(e2_true e3_true);e1_true;Gate2(e1_true e2_true e3_true);"
      "e1_false;Gate3(e1_false e2_true e3_true);top(Gate3 Gate2);",
      Events(tree));
}

// A joined gate is referred to rather than copied, and these cases check that reading through such
// references gives the children a copy would give, in the same order.
TEST(KOVAEvent, JoinedGatesReadLikeCopies) {
  // Owns the events until the test ends, as gates refer to each other by plain pointer. Growth of
  // the vector moves the owners, not the events.
  std::vector<std::unique_ptr<KOVAEvent>> owned;
  auto event = [&owned](const char* name, KOVAEvent::Type type,
                        std::vector<KOVAEvent*> children = {}) {
    owned.emplace_back(new KOVAEvent(nullptr, name, type));
    for (KOVAEvent* child : children) owned.back()->AppendChild(child);
    return owned.back().get();
  };
  auto read = [](KOVAEvent* e) {
    std::string text;
    // The cursor stands on the first child as soon as it is built, so the loop needs no reset.
    for (KOVAEventChildCursor cursor(e); !cursor.IsAfterLastChild(); cursor.Increment()) {
      text += std::string(text.empty() ? "" : " ") + cursor.GetChild()->GetName();
    }
    return text;
  };
  KOVAEvent* a = event("a", KOVAEvent::BASIC);
  KOVAEvent* b = event("b", KOVAEvent::BASIC);
  KOVAEvent* c = event("c", KOVAEvent::BASIC);
  KOVAEvent* d = event("d", KOVAEvent::BASIC);
  KOVAEvent* e = event("e", KOVAEvent::BASIC);
  KOVAEvent* g3 = event("g3", KOVAEvent::OR, {d, e});
  KOVAEvent* g2 = event("g2", KOVAEvent::OR, {c});
  // g2 already refers to g3 when g1 joins it, so reading g1 has to follow two references: a b,
  // then c, then d e.
  g2->JoinGate(g3);
  KOVAEvent* g1 = event("g1", KOVAEvent::OR, {a, b});
  g1->JoinGate(g2);
  KOVAEvent* emptyOwn = event("emptyOwn", KOVAEvent::OR);
  // With no children of its own, the gate must start reading in the joined one. emptyMiddle below
  // puts such a gate in the middle of a chain.
  emptyOwn->JoinGate(g3);
  KOVAEvent* emptyMiddle = event("emptyMiddle", KOVAEvent::OR, {a});
  emptyMiddle->JoinGate(emptyOwn);
  KOVAEvent* otherType = event("otherType", KOVAEvent::AND, {a});
  otherType->JoinGate(g3);
  KOVAEvent* itself = event("itself", KOVAEvent::OR, {a});
  // Joining a gate to itself must change nothing, or the reading would never end.
  itself->JoinGate(itself);
  KOVAEvent* appended = event("appended", KOVAEvent::OR, {a});
  appended->JoinGate(g3);
  // A child appended after a join comes behind the joined ones, "a d e b", and g3 must not gain
  // it: g1 and g2 still end with d e.
  appended->AppendChild(b);
  KOVAEvent* listed = event("listed", KOVAEvent::OR, {a});
  listed->JoinGate(g2);
  // Asking for the list gathers the joined children too: a, then c, d, e, which makes 4. The table
  // reads the gate again afterwards to show the same result.
  EXPECT_EQ(4, listed->GetChildren().GetNumberOfItems());
  KOVAEvent* coalesced = event("coalesced", KOVAEvent::OR, {e});
  // Coalescing takes in what g1 reaches through its joins. Duplicates stay: e appears first as its
  // own child and again at the end, so the count is 6.
  coalesced->CoalesceGate(g1);
  KOVAEvent* swapped = event("swapped", KOVAEvent::OR, {e});
  KOVAEvent* partner = event("partner", KOVAEvent::OR, {b});
  partner->JoinGate(g3);
  // The swap exchanges joined children along with own ones: swapped ends with b d e and partner
  // with the single e.
  swapped->SwapChildren(partner);
  struct Case {
    KOVAEvent* event;
    const char* children;
    int count;
  };
  const Case cases[] = {
      {g1, "a b c d e", 5},
      {g2, "c d e", 3},
      {emptyOwn, "d e", 2},
      {emptyMiddle, "a d e", 3},
      {otherType, "a", 1},  // gates of two types are not joined
      {itself, "a", 1},
      {appended, "a d e b", 4},
      {listed, "a c d e", 4},
      {coalesced, "e a b c d e", 6},
      {swapped, "b d e", 3},
      {partner, "e", 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.event->GetName());
    EXPECT_EQ(k.children, read(k.event));
    // The count must include the joined children, just as the cursor does.
    EXPECT_EQ(k.count, k.event->GetNumberOfChildren());
  }
  // The joined children are reached as children; the joined gates are not.
  KOVAList order;
  g1->CollectDescendants(&order);
  std::string names;
  KOVAListCursor cursor(&order);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    names += std::string(names.empty() ? "" : " ") +
             static_cast<KOVAEvent*>(cursor.GetItem())->GetName();
  }
  EXPECT_EQ("a b c d e g1", names);
  // The copied list gives the same children; the gate no longer refers to the joined one.
  EXPECT_EQ(5, g1->GetChildren().GetNumberOfItems());
  // Reads the same after GetChildren as before it, so switching to a list of its own is invisible
  // to readers.
  EXPECT_EQ("a b c d e", read(g1));
}
