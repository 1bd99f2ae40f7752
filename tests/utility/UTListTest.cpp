// Tests of the list: positions, insertion, removal, sorting, set operations and free callbacks.
#include "utility/UTList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "utility/UTComparator.h"
#include "utility/UTFreePrimitiveType.h"
#include "utility/UTFunction.h"
#include "utility/UTListCell.h"
#include "utility/UTString.h"

namespace {

// Items that carry a sort key, a tag telling equal keys apart and a mark for the linear sets.
struct Item {
  int key;
  char tag;
  // Nonzero means marked. The linear set operations reach it only through IsMarked and SetMark,
  // and it must be 0 before they start.
  int mark;
};

int CompareKeys(void* a, void* b) {
  // The difference cannot overflow because the keys used here are small and not negative.
  return static_cast<Item*>(a)->key - static_cast<Item*>(b)->key;
}

// The item comes first and the bare int second. Swapping the arguments would read an int as an
// Item.
int CompareIntToKey(void* item, void* key) {
  return static_cast<Item*>(item)->key - *static_cast<int*>(key);
}

int IsMarked(void* item) { return static_cast<Item*>(item)->mark; }

void SetMark(void* item, int mark) { static_cast<Item*>(item)->mark = mark; }

// Returns the address of the key, not its value, so that CompareInts can dereference it. The
// second argument is the caller's extra data, unused here and passed as null.
void* KeyOf(void* item, void*) { return &static_cast<Item*>(item)->key; }

int CompareInts(void* a, void* b) {
  int x = *static_cast<int*>(a);
  int y = *static_cast<int*>(b);
  // Comparing instead of subtracting avoids overflow for ints that are far apart.
  return x < y ? -1 : (x > y ? 1 : 0);
}

class KeyComparator : public UTComparator {
public:
  // The key is itself an Item here, unlike the bare int that CompareIntToKey expects.
  int Compare(void* item, void* key) override { return CompareKeys(item, key); }
};

// The items' tags front to back, checking the back links and the count on the way.
std::string Tags(UTList const& list) {
  std::string tags;
  UTListCell* previous = nullptr;
  int count = 0;
  for (UTListCell* cell = list.GetNthCell(1); cell != nullptr; cell = cell->GetNextCell()) {
    EXPECT_EQ(cell->GetPreviousCell(), previous);
    Item* item = static_cast<Item*>(cell->GetItem());
    // A null item is shown as '-' so that it still takes up one place in the result.
    tags += item == nullptr ? '-' : item->tag;
    previous = cell;
    ++count;
  }
  // After the loop, previous is the last cell reached, or null for an empty list. Comparing it
  // with position -1 catches a tail that was not updated.
  EXPECT_EQ(list.GetNthCell(-1), previous);
  EXPECT_EQ(count, list.GetItemNumber());
  return tags;
}

}  // namespace

TEST(UTList, NegativePositionCountsFromEnd) {
  Item a{1, 'a', 0}, b{2, 'b', 0}, c{3, 'c', 0};
  UTList list(3, &a, &b, &c);
  EXPECT_EQ(Tags(list), "abc");
  struct Case {
    int position;
    Item* item;
  };
  // Position 0 names no item. Negative positions count back from the end, so with three items -3
  // is the first and -4 is already outside.
  Case const cases[] = {{0, nullptr}, {1, &a}, {2, &b}, {3, &c}, {4, nullptr},
                        {-1, &c},     {-2, &b}, {-3, &a}, {-4, nullptr}};
  for (Case const& k : cases) {
    SCOPED_TRACE(k.position);
    EXPECT_EQ(list.GetNthItem(k.position), k.item);
  }
  EXPECT_EQ(list.GetItemPosition(&b), 2);
  // Positions start at 1, which leaves 0 free to mean "not in the list".
  EXPECT_EQ(list.GetItemPosition(nullptr), 0);
  EXPECT_EQ(list.GetFirstItem(), &a);
  EXPECT_EQ(list.GetLastItem(), &c);
  UTList empty;
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(empty.GetFirstItem(), nullptr);
  EXPECT_EQ(empty.GetLastItem(), nullptr);
}

TEST(UTList, InsertItemInPositionCases) {
  struct Case {
    int position;
    char const* tags;
  };
  // The new item ends up at the given position: 2 gives "axbc". Zero and negative values mean the
  // front here, not a count from the end, and anything beyond 4 appends.
  Case const cases[] = {{0, "xabc"}, {-5, "xabc"}, {1, "xabc"}, {2, "axbc"},
                        {3, "abxc"}, {4, "abcx"},  {9, "abcx"}};
  for (Case const& k : cases) {
    SCOPED_TRACE(k.position);
    // Each case needs a fresh list, since the insertion changes it.
    Item a{1, 'a', 0}, b{2, 'b', 0}, c{3, 'c', 0}, x{0, 'x', 0};
    UTList list(3, &a, &b, &c);
    list.InsertItemInPosition(&x, k.position);
    EXPECT_EQ(Tags(list), k.tags);
  }
}

TEST(UTList, SortedInsertionPlacesEqualsBeforeOrAfter) {
  Item a{1, 'a', 0}, b1{2, 'b', 0}, c{3, 'c', 0}, before{2, '<', 0}, after{2, '>', 0};
  Item first{0, 'f', 0}, last{9, 'l', 0};
  UTList list(3, &a, &b1, &c);
  // The list must already be sorted by the same comparison. Among equal keys, '<' goes in front of
  // 'b' and '>' behind it; keys 0 and 9 fall outside the range and go to the two ends.
  list.InsertItemBefore(CompareKeys, &before);
  list.InsertItemAfter(CompareKeys, &after);
  list.InsertItemBefore(CompareKeys, &first);
  list.InsertItemAfter(CompareKeys, &last);
  EXPECT_EQ(Tags(list), "fa<b>cl");
}

TEST(UTList, StacksQueuesAndRemovals) {
  Item a{1, 'a', 0}, b{2, 'b', 0}, c{3, 'c', 0};
  UTList list;
  // PushItem adds at the front and EnQueue at the back, while PopItem and DeQueue both take from
  // the front. Pushing b, then a, then queueing c therefore gives "abc".
  list.PushItem(&b);
  list.PushItem(&a);
  list.EnQueue(&c);
  EXPECT_EQ(Tags(list), "abc");
  EXPECT_EQ(list.GetTop(), &a);
  EXPECT_EQ(list.GetHead(), &a);
  EXPECT_EQ(list.PopItem(), &a);
  EXPECT_EQ(list.DeQueue(), &b);
  EXPECT_EQ(list.RemoveLastItem(), &c);
  EXPECT_EQ(list.PopItem(), nullptr);
  EXPECT_EQ(list.RemoveFirstItem(), nullptr);
  EXPECT_EQ(list.RemoveNthItem(1), nullptr);
  // On an empty list the removals without a result must do nothing, as must removing a null cell.
  list.RemoveFirst();
  list.RemoveLast();
  list.RemoveNth(-1);
  list.RemoveCell(nullptr);
  EXPECT_TRUE(list.IsEmpty());

  UTList twice(4, &a, &b, &a, &c);
  // Only the first of the two entries of a goes: "abac" becomes "bac".
  twice.RemoveItem(&a);
  EXPECT_EQ(Tags(twice), "bac");
  twice.RemoveItem(&c);
  // The item is no longer there, so the second call changes nothing.
  twice.RemoveItem(&c);
  EXPECT_EQ(Tags(twice), "ba");
  EXPECT_EQ(twice.RemoveNthItem(-2), &b);
  twice.RemoveNth(1);
  EXPECT_EQ(Tags(twice), "");
}

TEST(UTList, CompareAndRemoveAndSearch) {
  Item a{1, 'a', 0}, b{2, 'b', 0}, b2{2, 'B', 0}, c{3, 'c', 0};
  UTList list(4, &a, &b, &c, &b2);
  int two = 2;
  int four = 4;
  // Both b and b2 have key 2; the search stops at the first one.
  EXPECT_EQ(list.SearchItem(CompareIntToKey, &two), &b);
  EXPECT_EQ(list.SearchItem(CompareIntToKey, &four), nullptr);
  KeyComparator comparator;
  EXPECT_EQ(list.SearchItem(comparator, &c), &c);
  EXPECT_TRUE(list.ContainsByValue(CompareIntToKey, &two));
  EXPECT_FALSE(list.ContainsByValue(CompareIntToKey, &four));
  // Contains compares addresses, so it finds b2 itself and not just an item of equal key.
  EXPECT_TRUE(list.Contains(&b2));
  // Unlike the search, the removal goes through the whole list and takes out both items of key 2.
  list.CompareAndRemoveItems(CompareIntToKey, &two);
  EXPECT_EQ(Tags(list), "ac");
  list.CompareAndRemoveItems(comparator, &a);
  EXPECT_EQ(Tags(list), "c");
}

TEST(UTList, FreeCallbacksFreeItemsNeverByThemselves) {
  // The list is on the heap because DeleteWithItems below frees the list as well as its items.
  UTList* list = new UTList();
  for (int i = 0; i < 5; ++i) {
    list->InsertItemLast(new int(i));
  }
  int three = 3;
  // The callback frees the matching int and its cell is unlinked, which leaves four of the five.
  list->CompareAndDeleteItems(CompareInts, &three, UTFreePrimitiveType::FreeInt);
  EXPECT_EQ(list->GetItemNumber(), 4);
  list->InsertItemLast(nullptr);  // free callbacks ignore null
  list->DeleteItems(UTFreePrimitiveType::FreeInt);
  EXPECT_TRUE(list->IsEmpty());
  // DeleteItems empties the list without destroying it, so it can take items again.
  list->InsertItemLast(new UTString("kept usable"));
  list->DeleteWithItems(UTString::Free);

  UTList values;
  values.InsertItemLast(new double(1.5));
  values.InsertItemLast(new double(2.5));
  // The callback must match the type the items were allocated with, so the list is emptied before
  // each change of type.
  values.DeleteItems(UTFreePrimitiveType::FreeDouble);
  values.InsertItemLast(new unsigned int(1));
  values.DeleteItems(UTFreePrimitiveType::FreeUnsignedInt);
  values.InsertItemLast(new bool(true));
  values.DeleteItems(UTFreePrimitiveType::FreeBool);
  // Free releases the list alone. The item is a local variable, and freeing it would be an error.
  UTList::Free(new UTList(1, &three));
  UTList::Free(nullptr);
}

TEST(UTList, CopiesAndRanges) {
  Item a{1, 'a', 0}, b{2, 'b', 0}, c{3, 'c', 0}, d{4, 'd', 0};
  UTList list(4, &a, &b, &c, &d);
  struct Case {
    int from;
    int to;
    char const* tags;
  };
  // Both bounds are included and limited to the list: 0..9 gives all four items. Bounds in reverse
  // order, or a start past the end, give an empty list and not null.
  Case const cases[] = {{2, 3, "bc"}, {3, 2, ""}, {0, 9, "abcd"}, {4, 4, "d"}, {5, 9, ""}};
  for (Case const& k : cases) {
    SCOPED_TRACE(testing::Message() << k.from << ".." << k.to);
    // The range is a new list that the caller deletes. It shares the items, and the source keeps
    // its own.
    UTList* range = list.ExtractRange(k.from, k.to);
    EXPECT_EQ(Tags(*range), k.tags);
    delete range;
  }
  EXPECT_EQ(Tags(list), "abcd");
  UTList* copy = list.Copy();
  EXPECT_EQ(Tags(*copy), "abcd");
  delete copy;

  UTList strings;
  UTString one("one");
  UTString two("two");
  strings.InsertItemLast(&one);
  strings.InsertItemLast(nullptr);
  strings.InsertItemLast(&two);
  UTList* copies = strings.CopyWithItems(UTString::Copy);  // null copies are skipped
  ASSERT_EQ(copies->GetItemNumber(), 2);
  // The null between them left no gap, so the third source item is the second copy.
  EXPECT_STREQ(static_cast<UTString*>(copies->GetNthItem(2))->ToCString(), "two");
  // Only the copied strings are freed here; one and two are locals and stay alive.
  copies->DeleteWithItems(UTString::Free);
}

TEST(UTList, SortsAreStable) {
  struct Case {
    char const* name;
    std::vector<int> keys;
    char const* tags;
    char const* sorted;
  };
  // Each key is paired with the tag at the same index. Keys 2, 1, 2 tagged "bAB" must give "AbB":
  // 'A' has the lowest key, and 'b' stays ahead of 'B' because it came first.
  Case const cases[] = {
      {"equal keys keep order", {2, 1, 2}, "bAB", "AbB"},
      {"empty", {}, "", ""},
      {"one item", {5}, "x", "x"},
      {"reversed", {4, 3, 2, 1}, "dcba", "abcd"},
      {"all equal", {7, 7, 7, 7}, "wxyz", "wxyz"},
      {"mixed", {3, 1, 2, 1, 3, 2}, "ABCDEF", "BDCFAE"},
  };
  using Sort = void (*)(UTList&);
  struct Route {
    char const* name;
    Sort sort;
  };
  // Lambdas without captures convert to plain function pointers, so every overload fits the one
  // Sort type.
  Route const routes[] = {
      {"quick", [](UTList& l) { l.QuickSort(CompareKeys); }},
      {"quick key", [](UTList& l) { l.QuickSort(KeyOf, CompareInts, nullptr); }},
      {"quick comparator",
       [](UTList& l) {
         KeyComparator comparator;
         l.QuickSort(comparator);
       }},
      {"bubble", [](UTList& l) { l.BubbleSort(CompareKeys); }},
      {"bubble key", [](UTList& l) { l.BubbleSort(KeyOf, CompareInts, nullptr); }},
  };
  for (Route const& route : routes) {
    for (Case const& c : cases) {
      SCOPED_TRACE(std::string(route.name) + ": " + c.name);
      std::vector<Item> items;
      for (std::size_t i = 0; i < c.keys.size(); ++i) {
        items.push_back(Item{c.keys[i], c.tags[i], 0});
      }
      UTList list;
      // The list keeps pointers into the vector, so this must wait until all items are added: a
      // growing vector moves its elements.
      for (Item& item : items) {
        list.InsertItemLast(&item);
      }
      route.sort(list);
      EXPECT_EQ(Tags(list), c.sorted);
    }
  }
}

// A million items, sorted or reversed, sort without deep recursion and in n log n time.
TEST(UTList, QuickSortHandlesAMillionOrderedItems) {
  // A sort of quadratic cost on ordered input would need about n * n / 2 = 5 * 10^11 comparisons,
  // far too many to finish in a test.
  const int n = 1000000;
  std::vector<int> values(n);
  for (int i = 0; i < n; ++i) {
    values[i] = i;
  }
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "reversed" : "sorted");
    UTList list;
    for (int i = 0; i < n; ++i) {
      list.InsertItemLast(&values[reversed ? n - 1 - i : i]);
    }
    list.QuickSort(CompareInts);
    ASSERT_EQ(list.GetItemNumber(), n);
    int expected = 0;
    bool ordered = true;
    for (UTListCell* cell = list.GetNthCell(1); cell != nullptr; cell = cell->GetNextCell()) {
      // One flag replaces a million separate expectations. After the first mismatch the && no
      // longer evaluates its right side, so the flag stays false.
      ordered = ordered && *static_cast<int*>(cell->GetItem()) == expected++;
    }
    EXPECT_TRUE(ordered);
    // The forward walk does not see the tail or the back links, so the last cell and the one
    // before it are checked separately.
    EXPECT_EQ(*static_cast<int*>(list.GetLastItem()), n - 1);
    EXPECT_EQ(list.GetNthCell(-1)->GetPreviousCell()->GetItem(), &values[n - 2]);
  }
}

// Cells come from an arena in slabs and are reused once released: lists whose cells are
// interleaved across several slabs, one of them released and its cells taken by a third list,
// must each keep their own items and consistent links in both directions.
TEST(UTList, ReusedCellsAcrossSlabsKeepListsApart) {
  const int n = 100000;
  // The keys are split in three: even takes 0, 2, ... 199998, odd takes 1, 3, ... 199999 and third
  // takes 200000 to 299999. A cell in the wrong list thus shows up as a wrong key.
  std::vector<Item> items(3 * n);
  for (int i = 0; i < 3 * n; ++i) {
    items[i] = Item{i, 'a', 0};
  }
  // The list's keys front to back must be first, first + step, ...; checked both ways.
  auto holds = [](UTList const& list, int count, int first, int step) {
    if (list.GetItemNumber() != count) {
      return false;
    }
    int expected = first;
    UTListCell* previous = nullptr;
    for (UTListCell* cell = list.GetNthCell(1); cell != nullptr; cell = cell->GetNextCell()) {
      if (cell->GetPreviousCell() != previous ||
          static_cast<Item*>(cell->GetItem())->key != expected) {
        return false;
      }
      previous = cell;
      expected += step;
    }
    // The forward walk ends one step beyond the last key. For even that is 200000, and taking off
    // 2 gives 199998, where the backward walk starts.
    expected -= step;
    for (UTListCell* cell = list.GetNthCell(-1); cell != nullptr;
         cell = cell->GetPreviousCell()) {
      if (static_cast<Item*>(cell->GetItem())->key != expected) {
        return false;
      }
      expected -= step;
    }
    // The last cell reached going forward must also be the list's tail.
    return previous == list.GetNthCell(-1);
  };
  UTList* even = new UTList();
  UTList odd;
  for (int i = 0; i < n; ++i) {
    // Taking turns mixes the cells of the two lists, so releasing one list leaves gaps among the
    // cells of the other.
    even->InsertItemLast(&items[2 * i]);
    odd.InsertItemLast(&items[2 * i + 1]);
  }
  ASSERT_TRUE(holds(*even, n, 0, 2));
  ASSERT_TRUE(holds(odd, n, 1, 2));
  delete even;
  UTList third;
  for (int i = 0; i < n; ++i) {
    if (i % 2 == 0) {
      third.InsertItemLast(&items[2 * n + i]);
    } else {
      // Every second item is first put at the front and removed again, so a cell is released and
      // taken while the list grows. The final order is the same as with plain appending.
      third.InsertItemFirst(&items[2 * n + i]);
      third.RemoveFirst();
      third.InsertItemLast(&items[2 * n + i]);
    }
  }
  EXPECT_TRUE(holds(odd, n, 1, 2));
  EXPECT_TRUE(holds(third, n, 2 * n, 1));
  // Relinking by the sort and the removal of every other cell keep the two lists apart too.
  odd.Reverse();
  third.QuickSort(CompareKeys);
  bool drop = true;
  for (UTListCell* cell = third.GetNthCell(1); cell != nullptr;) {
    // The next cell must be read before RemoveCell gives this one back.
    UTListCell* next = cell->GetNextCell();
    if (drop) {
      third.RemoveCell(cell);
    }
    drop = !drop;
    cell = next;
  }
  // Reversed, the odd keys run from 199999 down to 1.
  EXPECT_TRUE(holds(odd, n, 2 * n - 1, -2));
  // The removal began with the first cell, 200000, so 200001, 200003, ... remain, n / 2 = 50000 in
  // all.
  EXPECT_TRUE(holds(third, n / 2, 2 * n + 1, 2));
}

TEST(UTList, ReverseAndAppend) {
  Item a{1, 'a', 0}, b{2, 'b', 0}, c{3, 'c', 0};
  UTList list(3, &a, &b, &c);
  list.Reverse();
  EXPECT_EQ(Tags(list), "cba");
  UTList empty;
  empty.Reverse();
  EXPECT_EQ(Tags(empty), "");
  // The list is both source and target, so the walk must stop at its original end or it would
  // follow its own additions forever.
  list.Append(list);
  EXPECT_EQ(Tags(list), "cbacba");
  UTList other(2, &a, &a);
  UTList target;
  target.Append(other);
  // Append keeps repeated items, where Addition would add a only once.
  EXPECT_EQ(Tags(target), "aa");
  EXPECT_EQ(Tags(other), "aa");
}

// Identity set operations: small lists scan, long lists hash; both must give the same results.
TEST(UTList, SetOperationsByIdentity) {
  // The 40 extra items make the lists long enough for hashing.
  for (int padding : {0, 40}) {
    SCOPED_TRACE(padding == 0 ? "short lists" : "long lists");
    Item a{1, 'a', 0}, b{2, 'b', 0}, c{3, 'c', 0}, d{4, 'd', 0};
    // The padding items look alike but have different addresses. Every padded list shares them, so
    // they count as common members.
    std::vector<Item> pad(static_cast<std::size_t>(padding), Item{0, '.', 0});
    auto padded = [&](UTList& list) {
      for (Item& item : pad) {
        list.InsertItemLast(&item);
      }
    };
    std::string dots(static_cast<std::size_t>(padding), '.');

    UTList additionTarget;
    UTList xx(2, &a, &a);
    additionTarget.Addition(xx);
    // The second a is already in the target by the time it is reached.
    EXPECT_EQ(Tags(additionTarget), "a");

    UTList self(4, &a, &b, &a, &c);
    padded(self);
    UTList other(4, &a, &a, &d, &d);
    padded(other);
    UTList added(4, &a, &b, &a, &c);
    padded(added);
    added.Addition(other);
    // Repeats the target already had are kept, while the two entries of d in other add only one.
    EXPECT_EQ(Tags(added), "abac" + dots + "d");

    UTList subtracted(5, &a, &b, &a, &c, &a);
    padded(subtracted);
    subtracted.Subtraction(other);
    // Each entry in other removes one matching entry, from the front. Its two entries of a take
    // the first two of three, so the last a remains.
    EXPECT_EQ(Tags(subtracted), "bca");

    UTList selected(4, &a, &b, &a, &c);
    padded(selected);
    selected.Selection(other);
    // Selection keeps every entry whose item occurs in other, repeats included.
    EXPECT_EQ(Tags(selected), "aa" + dots);

    UTList* unionList = self.BuildUnion(other);
    EXPECT_EQ(Tags(*unionList), "abac" + dots + "d");
    delete unionList;
    UTList* intersection = self.BuildIntersection(other);
    EXPECT_EQ(Tags(*intersection), "aa" + dots);
    delete intersection;
    UTList* difference = self.BuildDifference(other);
    EXPECT_EQ(Tags(*difference), "bc");
    delete difference;
    EXPECT_EQ(self.GetIntersectionItemNumber(other), 2 + padding);
    EXPECT_EQ(self.GetDifferenceItemNumber(other), 2);
    // The count takes both entries of d, so it is one more than the length of the list BuildUnion
    // returns.
    EXPECT_EQ(self.GetUnionItemNumber(other), 4 + padding + 2);

    UTList ab(2, &a, &b);
    padded(ab);
    UTList aa(2, &a, &a);
    padded(aa);
    // The check is not symmetric: each member of aa occurs in ab, but b is missing from aa.
    EXPECT_TRUE(ab.HasSameMembersAs(aa));
    EXPECT_FALSE(aa.HasSameMembersAs(ab));
    UTList oneA(1, &a);
    UTList twoA(2, &a, &a);
    // The number of entries matters too: two of a are not contained in a list that has one.
    EXPECT_FALSE(oneA.DoesContainMembersOf(twoA));
    EXPECT_TRUE(twoA.DoesContainMembersOf(oneA));
    UTList none;
    EXPECT_TRUE(oneA.DoesContainMembersOf(none));
    EXPECT_TRUE(none.HasSameMembersAs(none));
  }
  Item a{1, 'a', 0}, b{2, 'b', 0};
  UTList list(3, &a, &b, &a);
  // With the list as its own argument, adding and selecting change nothing and subtracting empties
  // it. None of them may lose its place while the list changes under it.
  list.Addition(list);
  list.Selection(list);
  EXPECT_EQ(Tags(list), "aba");
  list.Subtraction(list);
  EXPECT_EQ(Tags(list), "");
}

TEST(UTList, LinearSetOperationsLeaveMarksCleared) {
  Item a{1, 'a', 0}, b{2, 'b', 0}, c{3, 'c', 0}, d{4, 'd', 0};
  UTList self(4, &a, &b, &a, &c);
  UTList other(4, &d, &a, &d, &c);
  Item* all[] = {&a, &b, &c, &d};
  // A mark left behind would make the next operation treat that item as already seen, so this runs
  // after each one.
  auto marksCleared = [&]() {
    for (Item* item : all) {
      if (item->mark != 0) {
        return false;
      }
    }
    return true;
  };
  UTList* unionList = self.BuildLinearUnion(other, IsMarked, SetMark);
  // The repeated a of self stays, and d is added once although other holds it twice.
  EXPECT_EQ(Tags(*unionList), "abacd");
  EXPECT_TRUE(marksCleared());
  UTList* intersection = self.BuildLinearIntersection(other, IsMarked, SetMark);
  // The result has a once although self holds it twice; BuildIntersection keeps such repeats.
  EXPECT_EQ(Tags(*intersection), "ac");
  EXPECT_TRUE(marksCleared());
  UTList* difference = self.BuildLinearDifference(other, IsMarked, SetMark);
  EXPECT_EQ(Tags(*difference), "b");
  EXPECT_TRUE(marksCleared());
  delete unionList;
  delete intersection;
  delete difference;
}

TEST(UTFunction, CallbacksOnAddresses) {
  int values[2] = {0, 0};
  // Null orders before any address, and elements of one array have ascending addresses, which
  // fixes the expected signs.
  EXPECT_EQ(UTFunction::CompareAddress(nullptr, &values[0]), -1);
  EXPECT_EQ(UTFunction::CompareAddress(&values[1], &values[0]), 1);
  EXPECT_EQ(UTFunction::CompareAddress(&values[1], &values[1]), 0);
  // The second argument is ignored, as in KeyOf, so the item serves as its own key.
  EXPECT_EQ(UTFunction::SelfAccess(&values[0], &values[1]), &values[0]);
  UTFunction::DoNothing(&values[0]);
}
