// Tests of QUILList and QUILListCursor: positions, ordered insertion, stable sorts (also of long
// ordered lists), ranges, set operations, stack and queue, cursor edits, allocation balance.
#include "quil/src/Containers/QUILList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quil/src/Basics/QUILFunction.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILListCursor.h"
#include "tests/quil/QUILContainerTestItems.h"

namespace {

// Shared by the tests below and static, so a list can hold their bare addresses for as long as it
// likes. x has the same key as b, 2, which makes visible on which side of an equal item an
// insertion lands and which of two matches a search returns. Marks start at 0 and must be 0 again
// after use, because the next test meets the same objects.
TestItem a{1, "a", 0}, b{2, "b", 0}, c{3, "c", 0}, d{4, "d", 0}, x{2, "x", 0}, y{9, "y", 0};

// Checks the links both ways, the head, the tail and the count.
void ExpectWellLinked(QUILList* list) {
  std::string forward = Names(list);
  // NamesBackwards puts each name it meets in front of the others, so a previous link or a tail
  // that disagrees with the forward chain gives a different string.
  EXPECT_EQ(NamesBackwards(list), forward);
  // Counted by walking, independently of the number that the list keeps, so an edit that forgets
  // to update that number is caught.
  int count = 0;
  QUILCursor* cursor = list->NewCursor();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment())
    ++count;
  delete cursor;
  EXPECT_EQ(count, list->GetNumberOfItems());
}

// An access function that hands back the item itself. The sorts that take an accessor thus pass
// whole items to CompareKeys and must give the same order as those without one. The datum is
// ignored, hence the nullptr in the calls.
void* KeyOf(void* item, void*) {
  return item;
}

}  // namespace

// Positions start at 1 from the head and at -1 from the tail. 0 and anything past either end name
// no item: the lookup gives null, and a removal gives null and leaves the list as it was.
// Positions are relative to the current list, so once c is gone, -2 means a.
TEST(QUILList, PositionsCountFromBothEnds) {
  QUILList list(3, &a, &b, &c);
  struct Case {
    int n;
    TestItem* expected;
  } cases[] = {{0, nullptr}, {1, &a}, {3, &c}, {4, nullptr},
               {-1, &c}, {-3, &a}, {-4, nullptr}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.n);
    EXPECT_EQ(list.GetNthItem(k.n), k.expected);
  }
  EXPECT_EQ(list.RemoveNthItem(0), nullptr);
  EXPECT_EQ(list.RemoveNthItem(4), nullptr);
  EXPECT_EQ(list.RemoveNthItem(-1), &c);
  EXPECT_EQ(Names(&list), "a b");
  EXPECT_EQ(list.RemoveNthItem(-2), &a);
  EXPECT_EQ(Names(&list), "b");
  ExpectWellLinked(&list);
}

TEST(QUILList, InsertItemInPositionClampsToBothEnds) {
  struct Case {
    int n;
    const char* expected;
  } cases[] = {{0, "x a b c"}, {-5, "x a b c"}, {1, "x a b c"}, {2, "a x b c"},
               {3, "a b x c"},  {4, "a b c x"},  {99, "a b c x"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.n);
    // Built anew for each case, because the insertion changes the list and the expected strings
    // all start from "a b c".
    QUILList list(3, &a, &b, &c);
    list.InsertItemInPosition(&x, k.n);
    EXPECT_EQ(Names(&list), k.expected);
    ExpectWellLinked(&list);
  }
}

// InsertItemBefore stops ahead of the first item that is not less than the new one,
// InsertItemAfter goes behind the last one that is not greater. With x and b both of key 2, the
// first gives "a x b c" and the second "a b x c". Both expect a list already in the order of the
// comparison.
TEST(QUILList, OrderedInsertionGoesBeforeOrAfterEqualItems) {
  QUILList before(3, &a, &b, &c);
  before.InsertItemBefore(CompareKeys, &x);
  EXPECT_EQ(Names(&before), "a x b c");
  QUILList after(3, &a, &b, &c);
  after.InsertItemAfter(CompareKeys, &x);
  EXPECT_EQ(Names(&after), "a b x c");
  // At the head when the first item is not before it, at the tail when every item is.
  after.InsertItemBefore(CompareKeys, &a);
  after.InsertItemAfter(CompareKeys, &y);
  EXPECT_EQ(Names(&after), "a a b x c y");
  QUILList empty;
  empty.InsertItemBefore(CompareKeys, &x);
  EXPECT_EQ(Names(&empty), "x");
  ExpectWellLinked(&after);
}

TEST(QUILList, EverySortIsStableAndRelinksTheCells) {
  // Three items share key 3 and are told apart by name only, so the expected "1 2 3 3' 3''" fails
  // if a sort swaps equals. The largest key also comes first, so the tail has to change hands
  // during the sort.
  TestItem three{3, "3", 0}, one{1, "1", 0}, threeB{3, "3'", 0}, two{2, "2", 0},
      threeC{3, "3''", 0};
  KeyComparator ascending(false);
  // Lambdas without captures convert to plain function pointers, which lets one table hold all the
  // overloads. Those that take no comparator object ignore the second argument.
  struct Case {
    const char* name;
    void (*sort)(QUILList*, QUILComparator*);
  } cases[] = {
      {"QuickSort(f)", [](QUILList* l, QUILComparator*) { l->QuickSort(CompareKeys); }},
      {"QuickSort(a, f, datum)",
       [](QUILList* l, QUILComparator*) { l->QuickSort(KeyOf, CompareKeys, nullptr); }},
      {"QuickSort(c)", [](QUILList* l, QUILComparator* c) { l->QuickSort(c); }},
      {"BubbleSort(f)", [](QUILList* l, QUILComparator*) { l->BubbleSort(CompareKeys); }},
      {"BubbleSort(a, f, datum)",
       [](QUILList* l, QUILComparator*) { l->BubbleSort(KeyOf, CompareKeys, nullptr); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    QUILList list(5, &three, &one, &threeB, &two, &threeC);
    k.sort(&list, &ascending);
    EXPECT_EQ(Names(&list), "1 2 3 3' 3''");
    EXPECT_EQ(list.GetLastItem(), &threeC);
    ExpectWellLinked(&list);
    QUILList empty;
    k.sort(&empty, &ascending);
    EXPECT_EQ(empty.GetNumberOfItems(), 0);
    QUILList single(1, &one);
    k.sort(&single, &ascending);
    EXPECT_EQ(Names(&single), "1");
  }
  KeyComparator descending(true);
  QUILList list(5, &three, &one, &threeB, &two, &threeC);
  list.QuickSort(&descending);
  // Reversing the comparison turns the keys round but leaves 0 as 0, so equal items still keep
  // their input order. Sorting upwards and then reversing the list would give 3'' 3' 3 instead.
  EXPECT_EQ(Names(&list), "3 3' 3'' 2 1");
}

TEST(QUILList, SortsAMillionOrderedItemsWithoutDeepRecursion) {
  // A first-item pivot meets its worst case on ordered input: this would overflow the stack or
  // take quadratic time.
  const int count = 1000000;
  // Sized once, before any address is taken, since the lists keep pointers into the vector.
  // Halving the index gives every key to two neighbours: items 0 and 1 have key 0, items 2 and 3
  // have key 1.
  std::vector<TestItem> items(count);
  for (int i = 0; i < count; ++i)
    items[i] = TestItem{i / 2, "", 0};
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "reversed" : "ordered");
    QUILList list;
    for (int i = 0; i < count; ++i)
      list.InsertItemLast(&items[reversed ? count - 1 - i : i]);
    list.QuickSort(CompareKeys);
    QUILCursor* cursor = list.NewCursor();
    int i = 0;
    for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment(), ++i) {
      // Stable: equal keys keep their input order.
      int expected = reversed ? (i % 2 == 0 ? i + 1 : i - 1) : i;
      if (cursor->GetItem() != &items[expected]) {
        ADD_FAILURE() << "wrong item at " << i;
        // Stopping at the first wrong item avoids up to a million failure messages. i then stays
        // below count, so the check after the loop fails as well.
        break;
      }
    }
    delete cursor;
    EXPECT_EQ(i, count);
    EXPECT_EQ(list.GetLastItem(), &items[reversed ? count - 2 : count - 1]);
    // Run on the list just sorted, because a bubble sort that compared every pair would need about
    // 5 * 10^11 comparisons here. The head must stay the same, so equal neighbours are not
    // swapped.
    list.BubbleSort(CompareKeys);
    EXPECT_EQ(list.GetFirstItem(), &items[reversed ? 1 : 0]);
  }
}

// Both bounds are inclusive and are cut to the list: 3..9 gives "c d" and -2..2 gives "a b".
// Unlike in GetNthItem, -1 is simply a position before the head, so 1..-1 is empty. An empty range
// is still a list object, and the caller deletes it.
TEST(QUILList, ExtractRangeCopiesPositionsWithoutCountingFromTheTail) {
  QUILList list(4, &a, &b, &c, &d);
  struct Case {
    int low, high;
    const char* expected;
  } cases[] = {{2, 3, "b c"}, {3, 2, ""}, {0, 1, "a"}, {-2, 2, "a b"},
               {3, 9, "c d"}, {5, 6, ""}, {1, -1, ""}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.low) + ".." + std::to_string(k.high));
    QUILList* range = list.ExtractRange(k.low, k.high);
    EXPECT_EQ(Names(range), k.expected);
    delete range;
  }
  EXPECT_EQ(Names(&list), "a b c d");
}

// Pop and DeQueue give null on an empty list instead of failing. Both pairs work on the same
// cells, so they can be mixed: after b is popped, a is left from the stack and leaves the queue
// ahead of c.
TEST(QUILList, StackAndQueueEnds) {
  QUILList list;
  EXPECT_EQ(list.Pop(), nullptr);
  EXPECT_EQ(list.DeQueue(), nullptr);
  EXPECT_EQ(list.GetTop(), nullptr);
  list.Push(&a);
  list.Push(&b);
  EXPECT_EQ(list.GetTop(), &b);
  EXPECT_EQ(list.Pop(), &b);
  list.EnQueue(&c);
  EXPECT_EQ(list.GetHead(), &a);
  EXPECT_EQ(list.DeQueue(), &a);
  EXPECT_EQ(list.DeQueue(), &c);
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.RemoveLastItem(), nullptr);
}

TEST(QUILList, SetOperationsByWalkingAndByMarks) {
  QUILList mine(2, &a, &b);
  // b stands twice here to show where the two families differ. The linear intersection yields "b
  // b", one for each occurrence in this list, while the walking one yields a single b. Both unions
  // still list b once.
  QUILList other(3, &b, &c, &b);
  struct Case {
    const char* name;
    QUILList* (*build)(QUILList*, QUILList*);
    const char* expected;
  } cases[] = {
      {"union", [](QUILList* l, QUILList* o) { return l->BuildUnion(o); }, "a b c"},
      {"intersection", [](QUILList* l, QUILList* o) { return l->BuildIntersection(o); }, "b"},
      {"difference", [](QUILList* l, QUILList* o) { return l->BuildDifference(o); }, "a"},
      {"linear union",
       [](QUILList* l, QUILList* o) { return l->BuildLinearUnion(o, GetMark, SetMark); },
       "a b c"},
      {"linear intersection",
       [](QUILList* l, QUILList* o) { return l->BuildLinearIntersection(o, GetMark, SetMark); },
       "b b"},
      {"linear difference",
       [](QUILList* l, QUILList* o) { return l->BuildLinearDifference(o, GetMark, SetMark); },
       "a"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    QUILList* result = k.build(&mine, &other);
    EXPECT_EQ(Names(result), k.expected);
    delete result;
    // The linear operations write marks into the items themselves. A mark left behind would make
    // an item look already seen to the next case, so they have to clear them before returning.
    EXPECT_EQ(a.mark + b.mark + c.mark, 0);
  }
  EXPECT_EQ(Names(&mine), "a b");
  EXPECT_EQ(Names(&other), "b c b");
}

TEST(QUILList, ReverseAppendAndCopies) {
  QUILList list(3, &a, &b, &c);
  list.Reverse();
  EXPECT_EQ(Names(&list), "c b a");
  ExpectWellLinked(&list);
  // Appending a list to itself must stop after the three cells it had at the start. A loop that
  // followed the growing tail would never end.
  list.Append(&list);
  EXPECT_EQ(Names(&list), "c b a c b a");
  QUILList* copy = list.Copy();
  // Only the first occurrence from the head goes. The copy has cells of its own and so keeps all
  // six items.
  list.RemoveItem(&b);
  EXPECT_EQ(Names(&list), "c a c b a");
  EXPECT_EQ(Names(copy), "c b a c b a");
  QUILList::Delete(copy);
  QUILList::Delete(nullptr);
  QUILList* mapped = list.CopyWithItems([](void* item) -> void* {
    return static_cast<TestItem*>(item) == &c ? &d : item;
  });
  EXPECT_EQ(Names(mapped), "d a d b a");
  delete mapped;
}

TEST(QUILList, DeleteItemsPassesMatchesHeadToTail) {
  // Static, because the callbacks are plain function pointers and their lambdas cannot capture a
  // local. For the same reason it outlives the test and is cleared first, so a repeated run starts
  // empty.
  static std::string freed;
  freed.clear();
  QUILList list(4, &a, &b, &x, &c);
  int key = 2;
  list.DeleteItems(CompareKeyTo, &key, [](void* item) { freed += NameOf(item); });
  EXPECT_EQ(freed, "bx");
  EXPECT_EQ(Names(&list), "a c");
  KeyComparator comparator(false);
  // With a comparator the key is an item, not an int: KeyComparator hands both arguments to
  // CompareKeys, which reads them as TestItem. CompareKeyTo above takes the address of a bare int.
  list.DeleteItems(&comparator, &c, [](void* item) { freed += NameOf(item); });
  EXPECT_EQ(freed, "bxc");
  list.DeleteItems([](void* item) { freed += NameOf(item); });
  EXPECT_EQ(freed, "bxca");
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetFirstItem(), nullptr);
  EXPECT_EQ(list.GetLastItem(), nullptr);
}

TEST(QUILList, LookForItemMatchesFirstFromTheHead) {
  QUILList list(3, &a, &b, &x);
  int key = 2;
  EXPECT_EQ(list.LookForItem(CompareKeyTo, &key), &b);
  key = 7;
  EXPECT_EQ(list.LookForItem(CompareKeyTo, &key), nullptr);
  KeyComparator comparator(false);
  // The search goes by key, so looking for x returns b, which has the same key and stands nearer
  // to the head.
  EXPECT_EQ(list.LookForItem(&comparator, &x), &b);
  EXPECT_TRUE(list.DoesContainItem(&x));
  EXPECT_FALSE(list.DoesContainItem(&c));
}

TEST(QUILListCursor, EditsAroundTheCursor) {
  QUILList list(2, &a, &b);
  // A new cursor stands on no item. From there InsertItemBefore adds at the head and
  // InsertItemAfter at the tail. Once the cursor is on a cell, both insert next to it and the
  // cursor stays where it is.
  QUILListCursor cursor(&list);
  cursor.InsertItemBefore(&x);
  EXPECT_EQ(Names(&list), "x a b");
  cursor.InsertItemAfter(&y);
  EXPECT_EQ(Names(&list), "x a b y");
  cursor.ResetOnItem(&a);
  cursor.InsertItemBefore(&c);
  cursor.InsertItemAfter(&d);
  EXPECT_EQ(Names(&list), "x c a d b y");
  EXPECT_EQ(cursor.GetItem(), &a);
  // Through the list and the cell under the cursor.
  list.InsertItemBefore(cursor.GetCell(), &c);
  list.InsertItemAfter(cursor.GetCell(), &d);
  EXPECT_EQ(Names(&list), "x c c a d d b y");
  ExpectWellLinked(&list);
}

// After a removal the cursor moves to a neighbour, since its own cell is gone. Removing the first
// item and stepping back leaves it before the first item, and removing the last and stepping on
// leaves it after the last. These two states are distinct, and GetItem gives null in the first.
TEST(QUILListCursor, RemovalsStepOffTheRemovedCell) {
  QUILList list(3, &a, &b, &c);
  QUILListCursor cursor(&list);
  EXPECT_EQ(cursor.RemoveItemAndIncrement(), nullptr);
  cursor.ResetOnFirstItem();
  EXPECT_EQ(cursor.RemoveItemAndDecrement(), &a);
  EXPECT_TRUE(cursor.IsBeforeFirstItem());
  EXPECT_FALSE(cursor.IsAfterLastItem());
  EXPECT_EQ(cursor.GetItem(), nullptr);
  EXPECT_EQ(Names(&list), "b c");
  cursor.ResetOnLastItem();
  EXPECT_EQ(cursor.RemoveItemAndIncrement(), &c);
  EXPECT_TRUE(cursor.IsAfterLastItem());
  EXPECT_FALSE(cursor.IsBeforeFirstItem());
  cursor.ResetOnFirstItem();
  EXPECT_EQ(cursor.RemoveItemAndIncrement(), &b);
  EXPECT_TRUE(list.IsEmpty());
  ExpectWellLinked(&list);
}

TEST(QUILListCursor, CopyExchangeAndSubstitute) {
  QUILList list(3, &a, &b, &c);
  QUILListCursor first(&list);
  first.ResetOnFirstItem();
  // The copy starts on the same cell but moves on its own, and it belongs to the caller, who
  // deletes it.
  QUILListCursor* last = first.Copy();
  EXPECT_EQ(last->GetItem(), &a);
  last->ResetOnLastItem();
  // The items change places while the cursors stay on their cells, so first, still at the head,
  // now finds c under it.
  first.ExchangeItems(last);
  EXPECT_EQ(Names(&list), "c b a");
  EXPECT_EQ(first.GetItem(), &c);
  EXPECT_EQ(first.SubstituteItemForItem(&d), &c);
  EXPECT_EQ(Names(&list), "d b a");
  first.ResetOnCursor(last);
  EXPECT_TRUE(first.IsOnLastItem());
  EXPECT_EQ(first.GetList(), &list);
  delete last;
  // Not placed on an item, so a substitution returns null and an exchange changes nothing, even
  // though the other cursor is on an item.
  QUILListCursor idle(&list);
  EXPECT_EQ(idle.SubstituteItemForItem(&x), nullptr);
  idle.ExchangeItems(&first);
  EXPECT_EQ(Names(&list), "d b a");
}

TEST(QUILList, EveryObjectIsCountedAndReleased) {
  // The balance is shared by the whole process, so the test measures differences from this value
  // instead of expecting absolute numbers.
  long before = QUILMemoryManager::GetAllocationBalance();
  QUILList* list = new QUILList(3, &a, &b, &c);
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before + 4);  // the list and its cells
  QUILCursor* cursor = list->NewCursor();
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before + 5);
  delete cursor;
  list->RemoveFirstItem();
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before + 3);
  // Releases the list together with its two remaining cells, bringing before + 3 down to before.
  // The items are static objects, so the callback that would free them has to do nothing.
  list->DeleteWithItems(QUILFunction::DoNothing);
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before);
}
