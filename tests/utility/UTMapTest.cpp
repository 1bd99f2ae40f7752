// Tests of UTMap, UTMultiMap and UTNamePointerMap, including the release of every pair by
// DeleteItems and DeleteWithItems.
#include "utility/UTMap.h"

#include <vector>

#include <gtest/gtest.h>

#include "utility/UTAdjacencyList.h"
#include "utility/UTList.h"
#include "utility/UTMultiMap.h"
#include "utility/UTNamePointerMap.h"
#include "utility/UTPair.h"
#include "utility/UTString.h"

namespace {

// Shared by the tests, so each one sets it to 0 just before the call it measures.
int released = 0;

// Frees a pair whose value is a heap int, counting the releases.
void FreePairAndValue(void* item) {
  UTPair* pair = static_cast<UTPair*>(item);
  // The value goes first because it can only be reached through the pair. It must come from new
  // int; the key is not freed.
  delete static_cast<int*>(pair->GetSecond());
  UTPair::Free(pair);
  ++released;
}

}  // namespace

TEST(UTMap, InsertReplacesTheValueOfAKey) {
  int key = 0, first = 1, second = 2;
  UTMap map;
  map.InsertItem(&key, &first);
  map.InsertItem(&key, &second);
  EXPECT_EQ(map.GetItemNumber(), 1);
  // The map compares key addresses, so the second insertion finds the existing pair and changes
  // its value instead of adding one.
  EXPECT_EQ(map.GetItem(&key), &second);
  EXPECT_EQ(map.GetItem(&first), nullptr);
  // The callback receives a pair and a bare key, but the search returns the pair's value and not
  // the pair.
  EXPECT_EQ(map.SearchItem(UTPair::CompareFirstToPointer, &key), &second);
}

TEST(UTMap, RemoveAndCursor) {
  int keys[3] = {0, 0, 0};
  int values[3] = {10, 20, 30};
  UTMap map;
  // Inserting from the highest address down shows that the order found below comes from the
  // comparison and not from the insertions.
  for (int i = 2; i >= 0; --i) map.InsertItem(&keys[i], &values[i]);
  // The caller owns this cursor. It steps over the pairs, so each item must be cast to UTPair to
  // reach the key.
  UTAVLTreeCursor* cursor = map.GetCursorOnItems();
  std::vector<void*> order;
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    order.push_back(static_cast<UTPair*>(cursor->GetItem())->GetFirst());
  }
  delete cursor;
  EXPECT_EQ(order, (std::vector<void*>{&keys[0], &keys[1], &keys[2]}));
  EXPECT_EQ(map.RemoveItem(&keys[1]), &values[1]);
  EXPECT_EQ(map.RemoveItem(&keys[1]), nullptr);
  EXPECT_EQ(map.GetItemNumber(), 2);
  EXPECT_EQ(map.GetItem(&keys[2]), &values[2]);
}

TEST(UTMap, StringKeysWithOtherCallbacks) {
  UTString a("a"), b("b"), alsoA("a");
  int one = 1, two = 2;
  // The first callback orders pair against pair, the second finds a pair by a bare key. Both must
  // follow the same order, or lookups would miss stored pairs.
  UTMap map(UTPair::CompareFirstByString, UTPair::CompareFirstToString);
  map.InsertItem(&a, &one);
  map.InsertItem(&b, &two);
  EXPECT_EQ(map.GetItem(&alsoA), &one);
  // This is another string object with the text "a", so it replaces the value stored under a and
  // the count stays at 2.
  map.InsertItem(&alsoA, &two);
  EXPECT_EQ(map.GetItemNumber(), 2);
  EXPECT_EQ(map.GetItem(&a), &two);
}

TEST(UTMap, DeleteItemsPassesEveryPairToTheCallback) {
  int keys[4] = {0, 0, 0, 0};
  UTMap map;
  for (int& k : keys) map.InsertItem(&k, new int(7));
  released = 0;
  map.DeleteItems(FreePairAndValue);
  EXPECT_EQ(released, 4);
  EXPECT_EQ(map.GetItemNumber(), 0);
  EXPECT_EQ(map.GetItem(&keys[0]), nullptr);
  // The emptied map must accept new pairs. This key and value are locals, so the map may release
  // only the pair.
  map.InsertItem(&keys[0], &keys[1]);
  EXPECT_EQ(map.GetItemNumber(), 1);
}

TEST(UTMap, DeleteWithItemsFreesThePairsAndTheMap) {
  int keys[3] = {0, 0, 0};
  UTMap* map = new UTMap();
  for (int& k : keys) map->InsertItem(&k, new int(1));
  released = 0;
  // The sanitizer reports the map or a pair if either is left behind.
  map->DeleteWithItems(FreePairAndValue);
  EXPECT_EQ(released, 3);
  UTMap* bare = new UTMap();
  bare->InsertItem(&keys[0], &keys[1]);
  // With a null callback the map still goes away, while the key and value, both locals, are left
  // alone.
  bare->DeleteWithItems(nullptr);
  UTMap::Free(nullptr);
  UTMap* heap = new UTMap();
  heap->InsertItem(&keys[0], &keys[1]);
  UTMap::Free(heap);
}

TEST(UTMultiMap, ValuesPerKey) {
  int k1 = 0, k2 = 0;
  int values[3] = {0, 0, 0};
  UTMultiMap map;
  // The higher address is added first so that the sorted result differs from the order of
  // addition. Adding it again has no effect.
  map.AddElement(&k1, &values[2]);
  map.AddElement(&k1, &values[0]);
  map.AddElement(&k1, &values[2]);
  map.AddElement(&k2, &values[1]);
  // This counts keys, not values.
  EXPECT_EQ(map.GetItemNumber(), 2);
  UTList list;
  map.GetElements(&k1, list);
  ASSERT_EQ(list.GetItemNumber(), 2);
  // Default value order: addresses.
  EXPECT_EQ(list.GetFirstItem(), &values[0]);
  EXPECT_EQ(list.GetLastItem(), &values[2]);
  int unknown = 0;
  map.GetElements(&unknown, list);
  // GetElements adds to the list it is given and does not clear it, so an unknown key leaves the
  // two earlier entries in place.
  EXPECT_EQ(list.GetItemNumber(), 2);
  map.RemoveElements(&k1);
  map.RemoveElements(nullptr);
  map.RemoveElements(&unknown);
  // RemoveElements drops the values but keeps the key, so k1 still counts.
  EXPECT_EQ(map.GetItemNumber(), 2);
  // Without this the earlier entries would hide whether k1 is now empty.
  list.RemoveItems();
  map.GetElements(&k1, list);
  EXPECT_TRUE(list.IsEmpty());
  map.AddElement(&k1, new int(3));
  map.AddElement(&k1, new int(4));
  // The values are heap ints this time, so they must be freed through the callback and not just
  // removed.
  map.DeleteElements(&k1, [](void* v) { delete static_cast<int*>(v); });
  map.GetElements(&k1, list);
  EXPECT_TRUE(list.IsEmpty());
}

TEST(UTMultiMap, EqualValuesKeepTheOrderOfAddition) {
  // Vertices of one uid compare equal under CompareUId: the values keep their insertion order.
  UTAdjacencyListVertex v[4];
  int key = 0;
  UTMultiMap map(UTAdjacencyListVertex::CompareUId);
  // All four vertices compare equal, yet only the second v[0] is dropped: a repeat is recognised
  // by address and not by the comparison. The result is v[2], v[0], v[3], v[1].
  for (int i : {2, 0, 3, 1, 0}) map.AddElement(&key, &v[i]);
  UTList list;
  map.GetElements(&key, list);
  ASSERT_EQ(list.GetItemNumber(), 4);
  EXPECT_EQ(list.GetNthItem(1), &v[2]);
  EXPECT_EQ(list.GetNthItem(2), &v[0]);
  EXPECT_EQ(list.GetNthItem(3), &v[3]);
  EXPECT_EQ(list.GetNthItem(4), &v[1]);
  UTMultiMap* heap = new UTMultiMap();
  heap->AddElement(&key, &v[0]);
  UTMultiMap::Free(heap);
  UTMultiMap::Free(nullptr);
}

TEST(UTNamePointerMap, RepeatedNamesAreKept) {
  int a = 0, b = 0;
  UTNamePointerMap map;
  EXPECT_EQ(map.Insert(UTString("x"), &a), 0);
  // A name already in use is not refused and also returns 0.
  EXPECT_EQ(map.Insert(UTString("x"), &b), 0);
  EXPECT_EQ(map.Insert(UTString("y"), &b), 0);
  void* found = map.Get(UTString("x"));
  // Either pointer is accepted, so callers must not count on the first or the latest one.
  EXPECT_TRUE(found == &a || found == &b);
  EXPECT_EQ(map.Get(UTString("y")), &b);
  EXPECT_EQ(map.Get(UTString("z")), nullptr);
  UTString name("changed");
  map.Insert(name, &a);
  // The map holds its own copy of the name, so changing the caller's string must not alter the
  // stored key.
  name.Append("!");
  EXPECT_EQ(map.Get(UTString("changed")), &a);
  UTNamePointerMap::Free(new UTNamePointerMap());
}
