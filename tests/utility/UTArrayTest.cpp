// Tests of UTArray and UTArrayCursor: growth by whole steps, item counting over null slots,
// stack use, block operations and the cursor's walk over non-null slots.
#include "utility/UTArray.h"

#include <gtest/gtest.h>

#include <vector>

#include "utility/UTArrayCursor.h"

namespace {
// Checks an array of pointers whose slots may be null, so that its size in slots and its number of
// items differ, and then the cursor that walks it. The tests store addresses of a few static ints
// and compare pointers, which makes it visible which slot holds which item. Since those ints must
// not be deleted, most freeing calls get a callback that only counts, and its counter is reset
// before each use. Block calls take a first slot and the distance from it to the last slot, not a
// length.
int a = 1, b = 2, c = 3, d = 4;

// The contents of every slot, null included.
std::vector<void*> Slots(UTArray const& array) {
  std::vector<void*> slots;
  for (int i = 0; i < array.GetSize(); ++i) slots.push_back(array.GetCell(i));
  return slots;
}

// Both arguments are dereferenced, so it may be used only where null slots are kept from it. The
// difference cannot overflow for the small values used here.
int CompareInts(void* x, void* y) { return *static_cast<int*>(x) - *static_cast<int*>(y); }

int freed = 0;
void CountFree(void*) { ++freed; }
}  // namespace

TEST(UTArray, GrowsByWholeSteps) {
  struct Case {
    char const* name;
    int step;
    int index;
    int size;
  };
  // The size becomes the smallest multiple of the step that contains the index. Index 25 with step
  // 10 needs three steps, giving 30, while index 9 already fits in the initial 10.
  Case const cases[] = {
      {"default array at its end", 1024, 1024, 2048},
      {"default array far away", 1024, 5000, 5120},
      {"step ten", 10, 25, 30},
      {"inside the array", 10, 9, 10},
  };
  for (Case const& k : cases) {
    SCOPED_TRACE(k.name);
    UTArray array(k.step);
    array.SetCell(k.index, &a);
    EXPECT_EQ(array.GetSize(), k.size);
    EXPECT_EQ(array.GetItemNumber(), 1);
    EXPECT_EQ(array.GetCell(k.index), &a);
  }
  UTArray defaults;
  EXPECT_EQ(defaults.GetSize(), 1024);
  EXPECT_EQ(defaults.GetBlockSize(), 1024);
}

TEST(UTArray, ZeroStepGrowsByTheMissingSlotsAndTerminates) {
  UTArray array(0);
  EXPECT_EQ(array.GetSize(), 0);
  array.SetCell(7, &a);
  EXPECT_EQ(array.GetSize(), 8);
  // The push goes to the slot numbered by the item count, not behind the last occupied slot: one
  // item is stored, at slot 7, so b lands in slot 1.
  array.PushItem(&b);
  EXPECT_EQ(array.GetCell(1), &b);
  array.ReduceDownToIndex(3);
  EXPECT_EQ(array.GetSize(), 4);
  // Cutting to slots 0 to 3 drops the item at slot 7 and must take it off the count as well; only
  // b remains.
  EXPECT_EQ(array.GetItemNumber(), 1);
}

TEST(UTArray, ReduceDownToIndexCutsWholeSteps) {
  UTArray array(10);
  array.SetCell(25, &a);
  array.SetCell(3, &b);
  // Index 12 lies in the second step of ten, so 20 slots stay rather than 13. Slot 25 is lost with
  // its item and slot 3 survives.
  array.ReduceDownToIndex(12);
  EXPECT_EQ(array.GetSize(), 20);
  EXPECT_EQ(array.GetItemNumber(), 1);
  array.ReduceDownToIndex(-1);
  EXPECT_EQ(array.GetSize(), 0);
  EXPECT_EQ(array.GetItemNumber(), 0);
  EXPECT_EQ(array.GetCell(0), nullptr);
}

TEST(UTArray, SlotAccessOutsideTheArrayChangesNothing) {
  UTArray array(4);
  array.SetCell(-1, &a);
  EXPECT_EQ(array.GetItemNumber(), 0);
  EXPECT_EQ(array.GetSize(), 4);
  EXPECT_EQ(array.GetCell(-1), nullptr);
  EXPECT_EQ(array.GetCell(4), nullptr);
  array.SetCell(2, &a);
  array.SetCell(2, &b);  // overwrite keeps one item
  EXPECT_EQ(array.GetItemNumber(), 1);
  array.SetCell(2, nullptr);
  EXPECT_EQ(array.GetItemNumber(), 0);
  // Unlike storing an item, removing or swapping past the end must not grow the array.
  array.RemoveItem(9);
  array.Swap(0, 9);
  EXPECT_EQ(array.GetItemNumber(), 0);
}

TEST(UTArray, ItemsAreCountedOverNonNullSlots) {
  UTArray array(8);
  EXPECT_EQ(array.FindItemIndex(&a), -1);
  EXPECT_EQ(array.GetIndexOfLastItem(), -1);
  EXPECT_EQ(array.GetFirstItem(), nullptr);
  array.SetCell(1, &a);
  array.SetCell(4, &b);
  array.SetCell(6, &c);
  EXPECT_EQ(array.GetIndexOfFirstItem(), 1);
  EXPECT_EQ(array.GetLastItem(), &c);
  // The nth item counts occupied slots from 1: with items in slots 1, 4 and 6, the second is in
  // slot 4 and the third in slot 6.
  EXPECT_EQ(array.GetNthItem(2), &b);
  EXPECT_EQ(array.GetIndexOfNthItem(3), 6);
  EXPECT_EQ(array.GetNthItem(4), nullptr);
  EXPECT_EQ(array.GetNthItem(-1), nullptr);
  EXPECT_EQ(array.GetIndexOfNthItem(0), 0);  // slot 0 as it is
  EXPECT_EQ(array.GetNthItem(0), nullptr);
  EXPECT_TRUE(array.Contains(&b));
  EXPECT_FALSE(array.Contains(&d));
}

TEST(UTArray, SearchSeesNullSlots) {
  UTArray array(4);
  array.SetCell(2, &c);
  // The search passes empty slots to the comparison, here slots 0 and 1 before the match.
  // Returning a nonzero value for null marks them as different and keeps CompareInts from
  // dereferencing them.
  auto compare = [](void* item, void* key) { return item == nullptr ? 1 : CompareInts(item, key); };
  EXPECT_EQ(array.SearchIndexOfItem(compare, &c), 2);
  EXPECT_EQ(array.SearchItem(compare, &c), &c);
  EXPECT_EQ(array.SearchItem(compare, &a), nullptr);
}

TEST(UTArray, StackUse) {
  UTArray array(2);
  array.PushItem(&a);
  // Pushing null adds no item, so b takes the slot right after a, and the later pops meet no gap
  // between them.
  array.PushItem(nullptr);
  array.PushItem(&b);
  array.PushItem(&c);  // grows
  EXPECT_EQ(array.GetSize(), 4);
  EXPECT_EQ(array.PopItem(), &c);
  EXPECT_EQ(array.PopItem(), &b);
  EXPECT_EQ(array.GetItemNumber(), 1);
  EXPECT_EQ(array.PopItem(), &a);
  EXPECT_EQ(array.PopItem(), nullptr);
}

TEST(UTArray, AppendAndCopies) {
  UTArray first(4), second(4);
  first.PushItem(&a);
  second.PushItem(&b);
  second.PushItem(&c);
  first.Append(second);
  EXPECT_EQ(Slots(first), (std::vector<void*>{&a, &b, &c, nullptr}));
  first.Append(first);  // bounded by the item number read at the start
  // The three items present at the start are appended once, giving six, with the array growing
  // beyond its four slots on the way.
  EXPECT_EQ(first.GetItemNumber(), 6);

  UTArray* deep = second.CopyWithItems(
      [](void* item) -> void* { return new int(*static_cast<int*>(item) * 10); });
  EXPECT_EQ(*static_cast<int*>(deep->GetCell(1)), 30);
  EXPECT_EQ(deep->GetItemNumber(), 2);
  // These items were allocated by the copy callback and can really be deleted. The plain copy
  // below shares pointers to the static ints and therefore gets the counting callback.
  deep->DeleteWithItems([](void* item) { delete static_cast<int*>(item); });

  UTArray* copy = second.Copy();
  EXPECT_EQ(Slots(*copy), Slots(second));
  EXPECT_EQ(copy->GetBlockSize(), 4);
  freed = 0;
  copy->DeleteWithItems(CountFree);
  EXPECT_EQ(freed, 2);
}

TEST(UTArray, BlockOperations) {
  UTArray array(6);
  array.SetCell(1, &a);
  array.MoveBlock(1, 0, -1);
  EXPECT_EQ(Slots(array), (std::vector<void*>{&a, nullptr, nullptr, nullptr, nullptr, nullptr}));

  array.SetCell(2, &b);
  array.SetCell(4, &c);
  // The items in slots 0, 2 and 4 close up to 0, 1 and 2 in the same order, and their number is
  // returned.
  EXPECT_EQ(array.CompactBlockLeft(0, 5), 3);
  EXPECT_EQ(Slots(array), (std::vector<void*>{&a, &b, &c, nullptr, nullptr, nullptr}));
  array.CompactRight();
  EXPECT_EQ(Slots(array), (std::vector<void*>{nullptr, nullptr, nullptr, &a, &b, &c}));

  // Items moved past the end are dropped; an item landing on an occupied slot replaces it.
  array.MoveBlock(3, 1, 2);
  // The block is slots 3 and 4, moved by 2: a goes from 3 to 5 and replaces c, while b would land
  // in slot 6 and is dropped.
  EXPECT_EQ(Slots(array), (std::vector<void*>{nullptr, nullptr, nullptr, nullptr, nullptr, &a}));
  EXPECT_EQ(array.GetItemNumber(), 1);

  array.SetCell(0, &b);
  freed = 0;
  // The last slot is -5 + 5 = 0, worked out before the start is raised to 0. So b is freed and a
  // in slot 5 stays.
  array.ClearBlockAndFreeItems(-5, 5, CountFree);  // block 0 .. 0
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(array.GetItemNumber(), 1);
  array.ClearBlock(0, 100);
  EXPECT_TRUE(array.IsEmpty());
}

TEST(UTArray, SortBlockIsStableAndLeavesTheNextSlot) {
  int one1 = 1, one2 = 1, two = 2, zero = 0, nine = 9;
  UTArray array(8);
  array.SetCell(0, &two);
  array.SetCell(2, &one1);
  array.SetCell(3, &zero);
  array.SetCell(4, &one2);
  array.SetCell(5, &nine);
  // Slot 1 is null inside the block, and CompareInts cannot take null, so the sort must set empty
  // slots aside and leave them at the block's end. The two equal ones are told apart by address,
  // which shows that they keep their order.
  array.SortBlock(0, 4, CompareInts);
  EXPECT_EQ(Slots(array),
            (std::vector<void*>{&zero, &one1, &one2, &two, nullptr, &nine, nullptr, nullptr}));
}

TEST(UTArray, DeleteItemsFreesInSlotOrder) {
  UTArray array(4);
  array.SetCell(0, &a);
  array.SetCell(3, &b);
  freed = 0;
  array.DeleteItems(CountFree);
  EXPECT_EQ(freed, 2);
  EXPECT_TRUE(array.IsEmpty());
  // Emptying the array keeps its slots, so it can be refilled without growing.
  EXPECT_EQ(array.GetSize(), 4);
}

TEST(UTArrayCursor, WalksNonNullSlots) {
  UTArray array(3);
  array.SetCell(0, &a);
  array.SetCell(2, &b);
  UTArrayCursor cursor(&array);
  // A cursor that has not been reset stands on no item and reports both ends, as it does on an
  // empty array. After stepping off the front, only the front is reported.
  EXPECT_TRUE(cursor.IsAfterLastItem());
  EXPECT_TRUE(cursor.IsBeforeFirstItem());
  std::vector<void*> seen;
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment())
    seen.push_back(cursor.GetItem());
  EXPECT_EQ(seen, (std::vector<void*>{&a, &b}));

  cursor.ResetOnLastItem();
  EXPECT_TRUE(cursor.IsOnLastItem());
  cursor.Decrement();
  EXPECT_EQ(cursor.GetItem(), &a);
  EXPECT_TRUE(cursor.IsOnFirstItem());
  cursor.Decrement();
  EXPECT_TRUE(cursor.IsBeforeFirstItem());
  EXPECT_FALSE(cursor.IsAfterLastItem());
  EXPECT_EQ(cursor.GetItem(), nullptr);
  cursor.Increment();  // off the array: a Reset is needed
  EXPECT_TRUE(cursor.IsBeforeFirstItem());

  UTArray empty(2);
  UTArrayCursor none(&empty);
  none.ResetOnFirstItem();
  EXPECT_TRUE(none.IsAfterLastItem());
  EXPECT_TRUE(none.IsBeforeFirstItem());
}

TEST(UTArrayCursor, PositionsRemovalAndExchange) {
  UTArray array(4);
  array.SetCell(0, &a);
  array.SetCell(1, &b);
  array.SetCell(3, &c);
  UTArrayCursor first(&array), second(&array);
  // A position before the array is raised to its start, where a is found.
  first.ResetInPosition(-3);
  EXPECT_EQ(first.GetItem(), &a);
  second.ResetInPosition(3);
  EXPECT_EQ(second.GetItem(), &c);
  first.ExchangeItems(&second);
  EXPECT_EQ(array.GetCell(0), &c);
  EXPECT_EQ(array.GetCell(3), &a);

  second.ResetOnItem(&b);
  EXPECT_EQ(second.SubstituteItemForItem(&d), &b);
  EXPECT_EQ(array.GetCell(1), &d);
  // The removed item is returned and the cursor moves on over the empty slot 2 to slot 3, which
  // holds a since the exchange.
  EXPECT_EQ(second.RemoveItemAndIncrement(), &d);
  EXPECT_EQ(second.GetItem(), &a);
  EXPECT_EQ(array.GetItemNumber(), 2);

  UTArrayCursor* copy = second.Copy();
  EXPECT_EQ(copy->GetItem(), &a);
  EXPECT_EQ(copy->RemoveItemAndDecrement(), &a);
  // Stepping back from slot 3 passes the empty slots 2 and 1 and stops at slot 0, where the
  // exchange put c.
  EXPECT_EQ(copy->GetItem(), &c);
  delete copy;
  second.ResetOnItem(&d);
  EXPECT_TRUE(second.IsAfterLastItem());
}
