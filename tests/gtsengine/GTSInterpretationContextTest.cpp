// Tests of execution contexts: slot access, cloning, the order used by the reachability
// graphs (equal contexts compare 0, empty ones included), generated names and the undo journal.
#include "gtsengine/GTSInterpretationContext.h"

#include <gtest/gtest.h>

#include <memory>

#include "gtsengine/GTSPropagationPlan.h"
#include "tests/gtsengine/GTSEngineTestSupport.h"
#include "utility/UTString.h"

using namespace enginetest;

namespace {

// Slot i holds values[i] and the context has exactly as many slots as there are values. The caller
// owns the result.
GTSInterpretationContext* Make(std::vector<UTVariant> const& values) {
  GTSInterpretationContext* context = new GTSInterpretationContext(static_cast<int>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) context->SetValue(static_cast<int>(i), values[i]);
  return context;
}

}  // namespace

// Two slots make 0 and 1 the valid indexes, so -1 and 2 test both sides of the range. The 7 put in
// beforehand shows that a refused read does not write to its output.
TEST(GTSInterpretationContext, SlotsOutsideTheContextGiveOneAndLeaveTheValue) {
  GTSInterpretationContext context(2);
  UTVariant value(7);
  EXPECT_EQ(1, context.GetValue(-1, value));
  EXPECT_EQ(1, context.GetValue(2, value));
  EXPECT_TRUE(value.Equals(7));
  EXPECT_EQ(1, context.SetValue(2, UTVariant(1)));
  // A slot never written is still a valid one: the read succeeds and replaces the 7 with nil.
  EXPECT_EQ(0, context.GetValue(1, value));
  EXPECT_TRUE(value.IsNil());
}

TEST(GTSInterpretationContext, EmptyContextsAreEqualAndCompareZero) {
  GTSInterpretationContext a(0);
  GTSInterpretationContext b(0);
  EXPECT_EQ(0, a.GetItemNumber());
  EXPECT_TRUE(a.IsEqual(b));
  // A model without variables has one state: exploring it must recognise it again.
  EXPECT_EQ(0, a.Compare(b, false));
  EXPECT_EQ(0, a.Compare(a, false));
  GTSExecutionContext* copy = nullptr;
  // Clone hands over a new context through its reference argument, and the caller must delete it.
  EXPECT_EQ(0, a.Clone(copy));
  ASSERT_NE(nullptr, copy);
  EXPECT_EQ(0, copy->GetItemNumber());
  EXPECT_EQ(0, GTSExecutionContext::Compare(copy, &a, false));
  delete copy;
  UTString* name = nullptr;
  // Even with no slot to describe, the call must create a string, an empty one, which the caller
  // deletes.
  EXPECT_EQ(0, a.GenerateName(&name));
  ASSERT_NE(nullptr, name);
  EXPECT_EQ(UTString(""), *name);
  delete name;
}

TEST(GTSInterpretationContext, CompareOrdersByFirstDifferingSlot) {
  struct Case {
    char const* name;
    std::vector<UTVariant> first;
    std::vector<UTVariant> second;
    int sign;
  } cases[] = {
      {"int and real equal", {UTVariant(2)}, {UTVariant(2.0)}, 0},
      {"nil before int", {UTVariant()}, {UTVariant(1)}, -1},
      {"symbols by name", {Symbol("A")}, {Symbol("B")}, -1},
      {"later slot decides", {UTVariant(true), UTVariant(3)}, {UTVariant(true), UTVariant(1)}, 1},
      {"all equal", {UTVariant(false), Symbol("ON")}, {UTVariant(false), Symbol("ON")}, 0},
      {"fewer slots first", {UTVariant(1)}, {UTVariant(1), UTVariant(2)}, -1},
  };
  // Each pair is compared in both directions, because an order used for searching must change sign
  // when its arguments are swapped. Only the sign counts: in "later slot decides" the first slots
  // are equal and 3 against 1 gives 1, then -1 in reverse.
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    GTSInterpretationContext* a = Make(c.first);
    GTSInterpretationContext* b = Make(c.second);
    int result = GTSExecutionContext::Compare(a, b, false);
    EXPECT_EQ(c.sign, (result > 0) - (result < 0));
    int reverse = GTSExecutionContext::Compare(b, a, false);
    EXPECT_EQ(-c.sign, (reverse > 0) - (reverse < 0));
    delete a;
    delete b;
  }
  GTSInterpretationContext one(1);
  // A null context comes before a real one, but two nulls give -1 and not 0, so a result of 0
  // implies two real contexts.
  EXPECT_EQ(-1, GTSExecutionContext::Compare(nullptr, nullptr, false));
  EXPECT_EQ(-1, GTSExecutionContext::Compare(nullptr, &one, false));
  EXPECT_EQ(1, GTSExecutionContext::Compare(&one, nullptr, false));
}

TEST(GTSInterpretationContext, CloneCopiesEveryValue) {
  GTSInterpretationContext* a = Make({UTVariant(true), Symbol("WORKING"), UTVariant(4.5)});
  GTSInterpretationContext* copy = nullptr;
  ASSERT_EQ(0, a->Clone(copy));
  EXPECT_TRUE(a->IsEqual(*copy));
  EXPECT_EQ(0, a->Compare(*copy, false));
  // Writing to the copy must not reach the original; if they shared the slot, the two would still
  // be equal.
  copy->SetValue(1, Symbol("FAILED"));
  EXPECT_FALSE(a->IsEqual(*copy));
  delete a;
  delete copy;
}

TEST(GTSInterpretationContext, GenerateNameJoinsValueTexts) {
  // Each value's text is followed by an underscore. True gives "1_", 3 gives "3_", nil gives a
  // bare "_", then come "WORKING_" and "4.0_", which together make the name expected below.
  GTSInterpretationContext* a =
      Make({UTVariant(true), UTVariant(3), UTVariant(), Symbol("WORKING"), UTVariant(4.0)});
  UTString* name = nullptr;
  EXPECT_EQ(1, a->GenerateName(nullptr));
  ASSERT_EQ(0, a->GenerateName(&name));
  EXPECT_EQ(UTString("1_3__WORKING_4.0_"), *name);
  delete name;
  delete a;
  GTSInterpretationContext nils(3);
  ASSERT_EQ(0, nils.GenerateName(&name));
  EXPECT_EQ(UTString("___"), *name);
  delete name;
}

TEST(GTSInterpretationContext, ResetByElementsStopsAtMissingSlot) {
  VariableSet variables;
  variables.Add("a", true);
  variables.Add("b", true);
  variables.Add("c", true);
  // One slot fewer than there are variables, so that the reset fails on the last one.
  GTSInterpretationContext context(2);
  context.SetValue(0, UTVariant(1));
  context.SetValue(1, UTVariant(2));
  UTAVLTree* tree = variables.Tree();
  // In name order a (id 0) and b (id 1) are reset before c (id 2) has no slot.
  EXPECT_EQ(1, context.Reset(*tree));
  UTVariant value;
  context.GetValue(0, value);
  EXPECT_TRUE(value.IsNil());
  context.GetValue(1, value);
  EXPECT_TRUE(value.IsNil());
  delete tree;
  context.SetValue(0, UTVariant(5));
  EXPECT_EQ(0, context.Reset());
  context.GetValue(0, value);
  EXPECT_TRUE(value.IsNil());
}

// The journal keeps bools and ints packed and every other kind whole: each kind, saved under
// nested marks and written several times, comes back exactly (type and bits), nested marks
// newest first.
TEST(GTSInterpretationContext, RestoreMarkBringsBackEveryKindOfValue) {
  UTString text("text");
  UTString name("WORKING");
  std::vector<UTVariant> before{UTVariant(), UTVariant(true), UTVariant(false), UTVariant(-7),
                                UTVariant(2147483647), UTVariant(-0.0), UTVariant(text),
                                UTVariant(name, 3)};
  // Both lists have the same length, and at each index the value differs from the one in the first
  // list, mostly in kind as well.
  std::vector<UTVariant> after{UTVariant(1), UTVariant(), UTVariant(true), UTVariant(1.5),
                               UTVariant(false), UTVariant(text), UTVariant(name, 1),
                               UTVariant()};
  std::unique_ptr<GTSInterpretationContext> context(Make(before));
  // The mark has to be set before the writes, since restoring goes back to the state at the mark.
  context->Mark();
  for (size_t i = 0; i < after.size(); ++i) {
    context->SetValue(static_cast<int>(i), after[i]);
    // The second write takes the next value of the list, the last slot wrapping round to the
    // first. Slot 2 goes from false to true to 1.5, and the outer mark must still give back false,
    // not the true in between.
    context->SetValue(static_cast<int>(i), after[(i + 1) % after.size()]);
  }
  context->Mark();
  // Under the inner mark slot 2 goes from 1.5 back to false. The first restore must therefore
  // bring back 1.5, which is after[3].
  for (size_t i = 0; i < after.size(); ++i) context->SetValue(static_cast<int>(i), before[i]);
  ASSERT_EQ(0, context->RestoreMark());
  for (size_t i = 0; i < after.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(GTSPropagationPlan::IsSameValue(*context->PeekSlot(static_cast<int>(i)),
                                                after[(i + 1) % after.size()]));
  }
  ASSERT_EQ(0, context->RestoreMark());
  for (size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(i);
    UTVariant const& slot = *context->PeekSlot(static_cast<int>(i));
    EXPECT_TRUE(GTSPropagationPlan::IsSameValue(slot, before[i]));
    // The integer stored with a symbol is checked separately from its name: the last slot must
    // come back with 3.
    if (before[i].IsSymbol()) {
      EXPECT_EQ(before[i].ToInteger(), slot.ToInteger());
    }
  }
  // Both marks are used up by now, and restoring without one gives 3.
  EXPECT_EQ(3, context->RestoreMark());
}
