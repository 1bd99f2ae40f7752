// Tests of the decision-diagram package's containers: list, ordered tree, slot table, cursors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "treegen/kova/KOVAArray.h"
#include "treegen/kova/KOVAAVLTree.h"
#include "treegen/kova/KOVAFunction.h"
#include "treegen/kova/KOVAList.h"
#include "utility/UTComparator.h"

namespace {

// The key gives the order. The tag shows in walked text which of several items with one key is
// meant.
struct Item {
  int key;
  const char* tag;
};

// Only the sign matters. The keys of these tests are small, so the subtraction cannot overflow.
int CompareKeys(void* a, void* b) {
  return static_cast<Item*>(a)->key - static_cast<Item*>(b)->key;
}

// Shared by the deletion checks, which set it back to 0 before each count.
int freed = 0;
// The items are locals or vector elements, so this stands in for a destructor that must not
// release them and only counts the calls.
void CountFree(void*) { ++freed; }

// Compares an item with a bare int, so a search by key needs no dummy Item. The order of the
// arguments matters: item first, key second.
class KeyComparator : public UTComparator {
public:
  int Compare(void* item, void* key) override {
    return static_cast<Item*>(item)->key - *static_cast<int*>(key);
  }
};

// Joins the tags in cursor order, which checks content and order in one comparison. The cursor
// comes from NewCursor and is deleted here.
std::string Walk(KOVAContainer& container) {
  std::string text;
  KOVACursor* cursor = container.NewCursor();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    text += static_cast<Item*>(cursor->GetItem())->tag;
  }
  delete cursor;
  return text;
}

}  // namespace

TEST(KOVAList, PositionsAndCursorResets) {
  Item a{1, "a"}, b{2, "b"}, c{3, "c"};
  KOVAList list;
  list.InsertItem(&a);
  list.InsertItem(&b);
  list.InsertItemLast(&c);
  // Positions count from 1, and negative ones from the end: with three items, -1 is c and -3 is a.
  // Zero and anything beyond 3 either way give null.
  EXPECT_EQ(&c, list.GetNthItem(-1));
  EXPECT_EQ(&a, list.GetNthItem(-3));
  EXPECT_EQ(nullptr, list.GetNthItem(0));
  EXPECT_EQ(nullptr, list.GetNthItem(4));
  EXPECT_EQ(nullptr, list.GetNthItem(-4));

  KOVACursor* cursor = list.NewCursor();
  // A new cursor stands on no item and answers yes to both end tests until it is reset.
  EXPECT_TRUE(cursor->IsBeforeFirstItem());
  EXPECT_TRUE(cursor->IsAfterLastItem());
  EXPECT_EQ(nullptr, cursor->GetItem());
  cursor->ResetInPosition(2);
  EXPECT_EQ(&b, cursor->GetItem());
  // Running past the end differs from the fresh state: the cursor is after the last item but no
  // longer before the first.
  cursor->ResetInPosition(5);
  EXPECT_TRUE(cursor->IsAfterLastItem());
  EXPECT_FALSE(cursor->IsBeforeFirstItem());
  cursor->ResetInPosition(-3);
  EXPECT_EQ(&a, cursor->GetItem());
  cursor->ResetOnItem(&c);
  EXPECT_TRUE(cursor->IsOnLastItem());
  cursor->Decrement();
  // The cursor went from c back to b. Removal hands b back and steps to a, so the cursor never
  // stays on an item that has left the list.
  EXPECT_EQ(&b, cursor->RemoveItemAndDecrement());
  EXPECT_EQ(&a, cursor->GetItem());
  cursor->Decrement();
  EXPECT_TRUE(cursor->IsBeforeFirstItem());
  EXPECT_FALSE(cursor->IsAfterLastItem());
  cursor->Increment();  // off the list: nothing
  EXPECT_EQ(nullptr, cursor->GetItem());
  delete cursor;
  EXPECT_EQ("ac", Walk(list));
}

TEST(KOVAAVLTree, EqualItemsKeepInsertionOrderAndBalance) {
  Item two{2, "2"}, one{1, "1"}, twoBis{2, "2'"};
  KOVAAVLTree tree(CompareKeys);
  tree.InsertItem(&two);
  tree.InsertItem(&one);
  tree.InsertItem(&twoBis);
  // Tags 1, 2 and 2' in a row: the second item of key 2 comes after the first one inserted.
  EXPECT_EQ("122'", Walk(tree));
  // Membership goes by pointer, not by key: twoBis is found behind its equal, while a stranger
  // with the same key 2 is not.
  EXPECT_TRUE(tree.DoesContainItem(&twoBis));
  Item stranger{2, "x"};
  EXPECT_FALSE(tree.DoesContainItem(&stranger));
  // Removal by item takes an equal item, which may be another pointer than the one given.
  tree.RemoveItem(&stranger);
  EXPECT_EQ(2, tree.GetNumberOfItems());

  // The vector is filled before any address is taken, because a later push_back could move the
  // items and leave the tree with dangling pointers.
  std::vector<Item> items;
  for (int i = 1; i <= 7; ++i) items.push_back({i, "i"});
  KOVAAVLTree ascending(CompareKeys);
  for (Item& item : items) ascending.InsertItem(&item);
  // Seven items fit exactly in three levels (1 + 2 + 4). Without rebalancing, ascending insertion
  // would give a chain of height 7.
  EXPECT_EQ(3, ascending.GetHeight());
  EXPECT_EQ(&items[2], ascending.GetNthItem(3));
  EXPECT_EQ(nullptr, ascending.GetNthItem(8));
  // Unlike the list, the tree's GetNthItem does not count back from the end.
  EXPECT_EQ(nullptr, ascending.GetNthItem(-1));
  int key = 5;
  KeyComparator comparator;
  // Both lookups find key 5: one through a comparator object and a bare int, the other through the
  // ordering function and an item.
  EXPECT_EQ(&items[4], ascending.LookForItem(&comparator, &key));
  EXPECT_EQ(&items[4], ascending.LookForItem(CompareKeys, &items[4]));
}

TEST(KOVAAVLTree, CursorPositionsAndRemovals) {
  std::vector<Item> items = {{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}, {5, "e"}};
  KOVAAVLTree tree(CompareKeys);
  for (Item& item : items) tree.InsertItem(&item);
  KOVACursor* cursor = tree.NewCursor();
  // The cursor does count from the end: -2 among five items is the fourth, d.
  cursor->ResetInPosition(-2);
  EXPECT_EQ(&items[3], cursor->GetItem());
  cursor->ResetInPosition(0);  // unchanged
  EXPECT_EQ(&items[3], cursor->GetItem());
  // A position out of range leaves the tree cursor where it was, whereas the list cursor moves
  // past the end.
  cursor->ResetInPosition(9);
  EXPECT_EQ(&items[3], cursor->GetItem());
  Item missing{9, "z"};
  cursor->ResetOnItem(&missing);
  EXPECT_TRUE(cursor->IsBeforeFirstItem() && cursor->IsAfterLastItem());
  cursor->ResetOnItem(&items[3]);
  // Removing d steps back to c. Removing c then steps forward to e, since d is already gone, and
  // a, b, e remain.
  EXPECT_EQ(&items[3], cursor->RemoveItemAndDecrement());
  EXPECT_EQ(&items[2], cursor->GetItem());
  EXPECT_EQ(&items[2], cursor->RemoveItemAndIncrement());
  EXPECT_EQ(&items[4], cursor->GetItem());
  delete cursor;
  EXPECT_EQ("abe", Walk(tree));

  KOVAAVLTree empty(CompareKeys);
  KOVACursor* onEmpty = empty.NewCursor();
  onEmpty->ResetOnItem(&items[0]);
  EXPECT_TRUE(onEmpty->IsBeforeFirstItem() && onEmpty->IsAfterLastItem());
  delete onEmpty;
}

// Runs one scenario through the base class on list, tree and array, so a difference between the
// kinds shows under the traced name. Each container must be empty at the end of a step for the
// next counts to hold.
TEST(KOVAContainer, DeleteAndRemoveItemsOnEveryKind) {
  struct Case {
    const char* name;
    KOVAContainer* container;
  };
  KOVAList list;
  KOVAAVLTree tree(CompareKeys);
  KOVAArray array;
  std::vector<Case> cases = {{"list", &list}, {"tree", &tree}, {"array", &array}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // b and d share key 2, so deletion by key has to take both, not just the first match. What
    // remains reads "ac" in each kind.
    std::vector<Item> items = {{1, "a"}, {2, "b"}, {3, "c"}, {2, "d"}};
    for (Item& item : items) c.container->InsertItem(&item);
    EXPECT_EQ(4, c.container->GetNumberOfItems());
    KeyComparator comparator;
    int two = 2;
    freed = 0;
    c.container->DeleteItems(&comparator, &two, CountFree);
    EXPECT_EQ(2, freed);
    EXPECT_EQ("ac", Walk(*c.container));
    freed = 0;
    // With this function every remaining item matches, so a and c go although the key is null.
    c.container->DeleteItems(KOVAFunction::Return0, nullptr, CountFree);
    EXPECT_EQ(2, freed);
    EXPECT_TRUE(c.container->IsEmpty());

    // RemoveItems(source): the source ends empty; its items leave this container.
    for (Item& item : items) c.container->InsertItem(&item);
    KOVAList source;
    source.InsertItem(&items[1]);
    Item absent{7, "z"};
    source.InsertItem(&absent);
    // absent matches nothing and removes nothing, yet it leaves the source too. The count drops
    // from 4 to 3, and items[1] itself must be the one gone although items[3] has the same key.
    c.container->RemoveItems(&source);
    EXPECT_TRUE(source.IsEmpty());
    EXPECT_EQ(3, c.container->GetNumberOfItems());
    EXPECT_FALSE(c.container->DoesContainItem(&items[1]));
    freed = 0;
    c.container->DeleteItems(CountFree);
    EXPECT_EQ(3, freed);
    KOVAList copy;
    copy.InsertItem(&items[0]);
    c.container->InsertItems(&copy);
    // The container was empty before, so its single item is both first and last. Taking it out
    // leaves the container empty again.
    EXPECT_EQ(&items[0], c.container->GetFirstItem());
    EXPECT_EQ(&items[0], c.container->RemoveLastItem());
  }
}

TEST(KOVAArray, SlotsGrowByBlocks) {
  KOVAArray array;
  EXPECT_EQ(1024, array.GetCapacity());
  Item a{1, "a"}, b{2, "b"};
  array.SetItem(3000, &a);
  // Slot 3000 needs three blocks of 1024, hence 3072.
  EXPECT_EQ(3072, array.GetCapacity());
  EXPECT_EQ(&a, array.GetItem(3000));
  // Reading outside the table, above or below, gives null.
  EXPECT_EQ(nullptr, array.GetItem(5000));
  EXPECT_EQ(nullptr, array.GetItem(-1));
  // A negative slot is ignored, so the count stays at 1.
  array.SetItem(-4, &b);
  EXPECT_EQ(1, array.GetNumberOfItems());
  array.SetItem(7, &b);
  EXPECT_EQ(2, array.GetNumberOfItems());
  // Order follows the slot, not the time of insertion: slot 7 comes before 3000. Positions count
  // filled slots from 1, so the second item is the one in slot 3000.
  EXPECT_EQ(&b, array.GetFirstItem());
  EXPECT_EQ(&a, array.GetNthItem(2));
  EXPECT_EQ(nullptr, array.GetNthItem(0));
  // Storing null empties the slot and lowers the count.
  array.SetItem(3000, nullptr);
  EXPECT_EQ(1, array.GetNumberOfItems());
  KOVACursor* cursor = array.NewCursor();
  EXPECT_TRUE(cursor->IsBeforeFirstItem() && cursor->IsAfterLastItem());
  cursor->ResetOnFirstItem();
  EXPECT_EQ(&b, cursor->GetItem());
  delete cursor;
}
