// Tests of QUILArray and QUILArrayCursor: slots and growth, sequence operations (also over gaps,
// where no item may be lost), item numbers, block moves, the stable sort, cursor walks.
#include "quil/src/Containers/QUILArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILArrayCursor.h"
#include "tests/quil/QUILContainerTestItems.h"

namespace {

// Drives the array through slot calls, which address a place in the table, and sequence calls,
// which treat the items as a list. The two meet in the rule that the number of items must equal
// the number of occupied slots, which Occupied() recounts, since slot calls may leave gaps.
// Slots() turns the table into text for comparison, and Place() builds a table with gaps. The
// items shared by the tests are static, and an array stores pointers to them.
TestItem a{1, "a", 0}, b{2, "b", 0}, c{3, "c", 0}, d{4, "d", 0}, x{5, "x", 0}, y{6, "y", 0},
    z{7, "z", 0};

// The slots as "a - b": an item's name, or "-" for an empty slot.
std::string Slots(QUILArray* array) {
  std::string slots;
  for (int i = 0; i < array->GetSize(); ++i)
    slots += (i ? " " : "") + NameOf(array->GetItem(i));
  return slots;
}

// The number of non-null slots, which the array's count must match.
int Occupied(QUILArray* array) {
  int count = 0;
  // The loop runs over the size, not the number of items, because items may lie in slots above
  // that number; the comparison adds 1 or 0.
  for (int i = 0; i < array->GetSize(); ++i)
    count += array->GetItem(i) != nullptr;
  return count;
}

// An array of the given block size with items placed in slots ("a - b" puts a in 0, b in 2).
void Place(QUILArray* array, const std::vector<TestItem*>& slots) {
  for (size_t i = 0; i < slots.size(); ++i)
    array->SetItem(static_cast<int>(i), slots[i]);
}

}  // namespace

TEST(QUILArray, SetItemGrowsByWholeBlocks) {
  QUILArray array(4);
  EXPECT_EQ(array.GetSize(), 4);
  // Slot 9 needs ten slots, and whole blocks of four give 12.
  array.SetItem(9, &x);
  EXPECT_EQ(array.GetSize(), 12);
  EXPECT_EQ(array.GetNumberOfItems(), 1);
  EXPECT_EQ(array.GetItem(9), &x);
  EXPECT_EQ(array.GetNthItem(1), &x);
  EXPECT_EQ(array.GetIndexOfFirstItem(), 9);
  EXPECT_EQ(array.GetIndexOfLastItem(), 9);
  array.SetItem(-1, &y);
  EXPECT_EQ(array.GetItem(-1), nullptr);
  EXPECT_EQ(array.GetItem(12), nullptr);
  array.SetItem(9, &y);  // replaced: the count stays
  EXPECT_EQ(array.GetNumberOfItems(), 1);
  array.SetItem(9, nullptr);
  EXPECT_EQ(array.GetNumberOfItems(), 0);
  QUILArray standard;
  EXPECT_EQ(standard.GetSize(), 1024);
  EXPECT_EQ(standard.GetBlockSize(), 1024);
}

TEST(QUILArray, InsertionKeepsAnEmptySlotAboveTheItems) {
  QUILArray array;
  // The first 1023 items leave slot 1023 free and the size stays 1024; the next one takes that
  // slot, so another block is added at once.
  for (int i = 0; i < 1023; ++i)
    array.InsertItem(&a);
  EXPECT_EQ(array.GetSize(), 1024);
  array.InsertItem(&b);
  EXPECT_EQ(array.GetSize(), 2048);
  EXPECT_EQ(array.GetItem(1023), &b);
  EXPECT_EQ(array.GetNumberOfItems(), 1024);
  // With a block of one slot a large table still grows by a good part of its size each time:
  // filling it must not copy the table once per item.
  QUILArray small(1);
  const int count = 300000;
  for (int i = 0; i < count; ++i)
    small.InsertItem(&b);
  EXPECT_EQ(small.GetNumberOfItems(), count);
  EXPECT_GT(small.GetSize(), count);
  // The same pointer is stored 300000 times, which the array accepts. The spare room may not pass
  // half the number of items, give or take one: at most 450001 slots here.
  EXPECT_LE(small.GetSize(), count + count / 2 + 1);
}

TEST(QUILArray, SequenceOperationsShiftTheSlotsAbove) {
  QUILArray array(8);
  array.InsertItem(&x);
  array.InsertItem(&y);
  array.InsertItemFirst(&z);
  EXPECT_EQ(Slots(&array), "z x y - - - - -");
  array.InsertItemAtIndex(1, &a);
  EXPECT_EQ(Slots(&array), "z a x y - - - -");
  array.InsertItemAtIndex(5, &b);  // above the count: nothing
  array.InsertItemAtIndex(-1, &b);
  array.InsertItemAtIndex(0, nullptr);
  EXPECT_EQ(Slots(&array), "z a x y - - - -");
  // Sequence removal closes the hole by moving the later items down, where SetItem with null would
  // leave it open.
  EXPECT_EQ(array.RemoveItemAtIndex(0), &z);
  EXPECT_EQ(Slots(&array), "a x y - - - - -");
  EXPECT_EQ(array.RemoveItemAtIndex(3), nullptr);
  array.RemoveItem(&x);
  EXPECT_EQ(Slots(&array), "a y - - - - - -");
  EXPECT_EQ(array.RemoveLastItem(), &y);
  EXPECT_EQ(array.RemoveFirstItem(), &a);
  EXPECT_EQ(array.RemoveFirstItem(), nullptr);
  EXPECT_EQ(array.GetNumberOfItems(), 0);
}

TEST(QUILArray, EmptyArrayAndOutOfRangeNumbers) {
  QUILArray array(4);
  EXPECT_EQ(array.GetIndexOfItem(&x), -1);
  // A search for null in an array without items gives -1, although its four slots are empty; with
  // items present it finds a gap.
  EXPECT_EQ(array.GetIndexOfItem(nullptr), -1);
  EXPECT_EQ(array.GetIndexOfItem(CompareKeys, &x), -1);
  EXPECT_EQ(array.GetIndexOfNthItem(0), -1);
  EXPECT_EQ(array.GetNthItem(0), nullptr);
  EXPECT_EQ(array.GetFirstItem(), nullptr);
  EXPECT_EQ(array.GetLastItem(), nullptr);
  EXPECT_FALSE(array.DoesContainItem(&x));
  EXPECT_EQ(array.LookForItem(CompareKeys, &x), nullptr);
  EXPECT_EQ(array.PopItem(), nullptr);
  array.PushItem(nullptr);
  EXPECT_EQ(array.GetNumberOfItems(), 0);
  array.InsertItem(&a);
  EXPECT_EQ(array.RemoveNthItem(0), nullptr);
  EXPECT_EQ(array.RemoveNthItem(2), nullptr);
  EXPECT_EQ(array.GetNumberOfItems(), 1);
  EXPECT_EQ(array.GetIndexOfNthItem(2), -1);
  array.PushItem(&b);
  EXPECT_EQ(array.PopItem(), &b);
  EXPECT_EQ(array.PopItem(), &a);
}

TEST(QUILArray, SequenceOperationsNeverLoseAnItemAcrossGaps) {
  // Slot operations and cursor removals leave gaps below the count; an insertion there must
  // move the items up rather than overwrite one.
  struct Case {
    const char* name;
    std::vector<TestItem*> slots;
    void (*insert)(QUILArray*);
  } cases[] = {
      {"insert last over a gap", {&a, nullptr, &b},
       [](QUILArray* array) { array->InsertItem(&x); }},
      {"insert first over a gap", {nullptr, &a, &b},
       [](QUILArray* array) { array->InsertItemFirst(&x); }},
      {"insert inside over a gap", {&a, &b, nullptr, &c, &d},
       [](QUILArray* array) { array->InsertItemAtIndex(1, &x); }},
      {"push over a gap", {&a, nullptr, &b}, [](QUILArray* array) { array->PushItem(&x); }},
      {"insert into a full block", {&a, &b, &c, &d},
       [](QUILArray* array) { array->InsertItemFirst(&x); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    QUILArray array(4);
    Place(&array, k.slots);
    // Take a, gap, b: the count is 2 and slot 2 holds b, so appending at the index equal to the
    // count would write x over b. The count would rise to 3 with two slots occupied, which is why
    // both numbers and each former item are checked.
    int before = array.GetNumberOfItems();
    k.insert(&array);
    EXPECT_EQ(array.GetNumberOfItems(), before + 1);
    EXPECT_EQ(Occupied(&array), before + 1);
    EXPECT_TRUE(array.DoesContainItem(&x));
    for (TestItem* item : k.slots) {
      if (item) {
        EXPECT_TRUE(array.DoesContainItem(item)) << item->name;
      }
    }
  }
}

TEST(QUILArray, ContainerRemovalsReachItemsAboveTheCount) {
  // Items only in high slots: the count is 2 but they lie in slots 5 and 6.
  QUILArray array(8);
  array.SetItem(5, &a);
  array.SetItem(6, &b);
  array.RemoveItem(&b);
  EXPECT_FALSE(array.DoesContainItem(&b));
  EXPECT_EQ(array.GetNumberOfItems(), 1);
  array.SetItem(6, &b);
  // Items are numbered by occupied slots, so b in slot 6 is the second.
  EXPECT_EQ(array.RemoveNthItem(2), &b);
  array.SetItem(6, &b);
  EXPECT_EQ(array.RemoveFirstItem(), &a);
  EXPECT_EQ(array.RemoveLastItem(), &b);
  EXPECT_EQ(Occupied(&array), 0);
  // Emptying another container from its front ends even when its items sit high.
  static int freed;
  freed = 0;
  QUILArray other(8);
  other.SetItem(5, &a);
  other.SetItem(7, &c);
  array.InsertItem(&a);
  // Takes out of both arrays what the other one holds: a is in both but freed once, and c is freed
  // although this array lacks it.
  array.DeleteItems(&other, [](void*) { ++freed; });
  EXPECT_EQ(freed, 2);
  EXPECT_TRUE(other.IsEmpty());
  EXPECT_TRUE(array.IsEmpty());
}

TEST(QUILArray, BlockMovesCountOffWhatTheyOverwrite) {
  struct Case {
    const char* name;
    void (*move)(QUILArray*);
    const char* expected;
    int count;
  } cases[] = {
      {"shift left", [](QUILArray* r) { r->ShiftBlockLeft(2, 2, 1); }, "a - c - d -", 3},
      {"shift left over the start", [](QUILArray* r) { r->ShiftBlockLeft(0, 2, 1); },
       "b - - c d -", 3},
      {"shift right", [](QUILArray* r) { r->ShiftBlockRight(0, 2, 2); }, "- - a b d -", 3},
      {"shift right past the end", [](QUILArray* r) { r->ShiftBlockRight(3, 1, 5); },
       "a b - - d -", 3},
      {"compact left", [](QUILArray* r) { r->CompactLeft(); }, "a b c d - -", 4},
      {"compact right", [](QUILArray* r) { r->CompactRight(); }, "- - a b c d", 4},
      {"compact block right", [](QUILArray* r) { r->CompactBlockRight(0, 3); }, "- a b c d -",
       4},
      {"remove range", [](QUILArray* r) { r->RemoveItems(-1, 3); }, "- - - c d -", 2},
      {"swap", [](QUILArray* r) { r->SwapItems(0, 5); }, "- b - c d a", 4},
      {"swap outside", [](QUILArray* r) { r->SwapItems(0, 6); }, "a b - c d -", 4},
      {"shrink", [](QUILArray* r) { r->Shrink(2); }, "a b -", 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    QUILArray array(3);
    // The starting table is a b - c d - in two blocks of three. In the first case the two slots
    // from 2 on move down by one: the gap lands on b, c follows into slot 2 and slot 3 is emptied,
    // so three items are left. Items pushed past either end are dropped as well, and the table
    // does not grow for them.
    Place(&array, {&a, &b, nullptr, &c, &d, nullptr});
    k.move(&array);
    EXPECT_EQ(Slots(&array), k.expected);
    EXPECT_EQ(array.GetNumberOfItems(), k.count);
    EXPECT_EQ(Occupied(&array), k.count);
  }
}

TEST(QUILArray, ShrinkBelowZeroEmptiesTheTable) {
  QUILArray array(4);
  array.InsertItem(&a);
  array.InsertItem(&b);
  array.Shrink(-1);
  EXPECT_EQ(array.GetSize(), 0);
  EXPECT_EQ(array.GetNumberOfItems(), 0);
  array.InsertItem(&c);  // grows again
  EXPECT_EQ(array.GetItem(0), &c);
}

TEST(QUILArray, BlockSizeBelowOneNeverGrowsNorHangs) {
  // Adding blocks of zero or negative size would never reach slot 3, so growth that repeats until
  // the index fits could not end. The calls have to return and leave an empty table.
  for (int blockSize : {0, -3}) {
    SCOPED_TRACE(blockSize);
    QUILArray array(blockSize);
    array.SetItem(3, &a);
    array.InsertItem(&b);
    array.PushItem(&c);
    array.Expand(10);
    array.Shrink(-1);
    EXPECT_EQ(array.GetSize(), 0);
    EXPECT_EQ(array.GetNumberOfItems(), 0);
  }
}

TEST(QUILArray, SortIsStable) {
  TestItem two{2, "2", 0}, one{1, "1", 0}, twoB{2, "2'", 0}, zero{0, "0", 0};
  QUILArray array(4);
  Place(&array, {&two, &one, &twoB, &zero});
  array.Sort(CompareKeys);
  EXPECT_EQ(Slots(&array), "0 1 2 2'");
  // A block with gaps is gathered at its low end first; items outside the block stay.
  QUILArray gaps(8);
  Place(&gaps, {&c, nullptr, &b, nullptr, &a, &d});
  // Slots 0 to 4 form the block, so d in slot 5 is not sorted in, and the two gaps end up between
  // c and d.
  gaps.SortBlock(0, 5, CompareKeys);
  EXPECT_EQ(Slots(&gaps), "a b c - - d - -");
  // Many equal keys keep their order.
  std::vector<TestItem> items(1000);
  QUILArray big;
  for (int i = 0; i < 1000; ++i) {
    // Since 7 and 10 share no factor, each key from 0 to 9 comes up 100 times, in a mixed order.
    items[i] = TestItem{(i * 7) % 10, "", 0};
    big.InsertItem(&items[i]);
  }
  big.Sort(CompareKeys);
  for (int i = 1; i < 1000; ++i) {
    TestItem* previous = static_cast<TestItem*>(big.GetItem(i - 1));
    TestItem* current = static_cast<TestItem*>(big.GetItem(i));
    // The items lie in one vector in the order they were inserted, so comparing addresses tells
    // whether equal keys kept that order.
    ASSERT_TRUE(previous->key < current->key || (previous->key == current->key && previous < current))
        << i;
  }
}

TEST(QUILArray, SearchesAndSelectiveDeletion) {
  static std::string freed;
  freed.clear();
  QUILArray array(4);
  Place(&array, {&a, &b, nullptr, &c, &d});
  int key = 3;
  EXPECT_EQ(array.LookForItem(CompareKeyTo, &key), &c);
  KeyComparator comparator(false);
  EXPECT_EQ(array.LookForItem(&comparator, &d), &d);
  EXPECT_EQ(array.GetIndexOfItem(&c), 3);
  EXPECT_EQ(array.GetIndexOfItem(nullptr), 2);
  EXPECT_EQ(array.GetIndexOfNthItem(3), 3);
  // The function selects an item by returning 0, so the even keys 2 and 4 go, in slot order, and
  // their slots stay empty.
  array.DeleteItems([](void* item, void*) { return static_cast<TestItem*>(item)->key % 2; },
                    nullptr, [](void* item) { freed += NameOf(item); });
  EXPECT_EQ(freed, "bd");
  EXPECT_EQ(Slots(&array), "a - - c - - - -");
  array.DeleteItem(3, [](void* item) { freed += NameOf(item); });
  array.DeleteItems(0, 1, [](void* item) { freed += NameOf(item); });
  EXPECT_EQ(freed, "bdca");
  EXPECT_EQ(array.GetNumberOfItems(), 0);
  EXPECT_EQ(array.GetSize(), 8);
}

TEST(QUILArray, CopiesKeepTheSlots) {
  QUILArray array(4);
  array.SetItem(6, &a);
  array.SetItem(1, &b);
  QUILArray* copy = array.Copy();
  EXPECT_EQ(Slots(copy), Slots(&array));
  EXPECT_EQ(copy->GetNumberOfItems(), 2);
  EXPECT_EQ(copy->GetBlockSize(), 4);
  // The function is applied to the stored pointers and its results fill the same slots: a becomes
  // x and b stays the same object.
  QUILArray* mapped = array.CopyWithItems([](void* item) -> void* {
    return item == &a ? &x : item;
  });
  EXPECT_EQ(Slots(mapped), "- b - - - - x -");
  delete copy;
  delete mapped;
}

TEST(QUILArrayCursor, WalksOccupiedSlotsOnly) {
  QUILArray array(8);
  array.SetItem(0, &a);
  array.SetItem(5, &b);
  QUILArrayCursor cursor(&array);
  cursor.ResetOnLastItem();
  EXPECT_EQ(cursor.GetItem(), &b);
  EXPECT_TRUE(cursor.IsOnLastItem());
  cursor.Decrement();
  EXPECT_EQ(cursor.GetItem(), &a);
  EXPECT_TRUE(cursor.IsOnFirstItem());
  cursor.Decrement();
  EXPECT_TRUE(cursor.IsBeforeFirstItem());
  EXPECT_FALSE(cursor.IsAfterLastItem());
  cursor.ResetInPosition(2);
  EXPECT_EQ(cursor.GetItem(), &b);
  // Positions count items, not slots: 2 was b in slot 5. With two items, position 3 moves this
  // cursor behind the end, unlike the tree's cursor, which stays put.
  cursor.ResetInPosition(3);
  EXPECT_TRUE(cursor.IsAfterLastItem());
  cursor.ResetOnItem(&b);
  EXPECT_EQ(cursor.GetItem(), &b);
  cursor.ResetOnItem(&c);
  EXPECT_TRUE(cursor.IsAfterLastItem());
  EXPECT_EQ(cursor.GetArray(), &array);
}

TEST(QUILArrayCursor, RemovalsLeaveTheOtherItemsInTheirSlots) {
  QUILArray array(4);
  Place(&array, {&a, &b, &c});
  QUILArrayCursor cursor(&array);
  cursor.ResetInPosition(2);
  EXPECT_EQ(cursor.RemoveItemAndIncrement(), &b);
  EXPECT_EQ(cursor.GetItem(), &c);
  EXPECT_EQ(Slots(&array), "a - c -");
  EXPECT_EQ(array.GetNumberOfItems(), 2);
  EXPECT_EQ(cursor.RemoveItemAndDecrement(), &c);
  EXPECT_EQ(cursor.GetItem(), &a);
  QUILArrayCursor* other = cursor.Copy();
  EXPECT_EQ(other->GetItem(), &a);
  other->ResetOnCursor(&cursor);
  EXPECT_EQ(cursor.SubstituteItemForItem(&d), &a);
  EXPECT_EQ(Slots(&array), "d - - -");
  array.SetItem(3, &x);
  other->ResetOnLastItem();
  // The cursors stand on slots 0 and 3; the items change places while the cursors keep their
  // slots, so the removal below takes x.
  cursor.ExchangeItems(other);
  EXPECT_EQ(Slots(&array), "x - - d");
  EXPECT_EQ(cursor.RemoveItemAndDecrement(), &x);
  EXPECT_TRUE(cursor.IsBeforeFirstItem());
  EXPECT_EQ(cursor.RemoveItemAndDecrement(), nullptr);
  delete other;
}

TEST(QUILArray, EveryObjectIsCountedAndReleased) {
  long before = QUILMemoryManager::GetAllocationBalance();
  QUILArray* array = new QUILArray(2);
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before + 2);  // the array and its block
  // Slot 40 forces growth; the larger table replaces the old one, so the balance stays at two.
  array->SetItem(40, &a);
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before + 2);
  QUILCursor* cursor = array->NewCursor();
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before + 3);
  delete cursor;
  delete array;
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before);
}
