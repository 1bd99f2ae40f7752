// Tests of UTAVLTree and its cursor: order with equal items, balance after insertions and
// removals, searches, set operations and the cursor's removals.
#include "utility/UTAVLTree.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "utility/UTList.h"
#include "utility/UTListCursor.h"

namespace {

// Items are Keyed records: the order looks at the key only, so distinct records can be equal.
struct Keyed {
  // The only field the comparison callbacks read.
  int key;
  // Tells apart records with equal keys; the tests use it to check insertion order.
  int id;
};

// Returns -1, 0 or 1 from two comparisons; a plain x - y could overflow for keys far apart.
int CompareKeyed(void* a, void* b) {
  int x = static_cast<Keyed*>(a)->key;
  int y = static_cast<Keyed*>(b)->key;
  return (x > y) - (x < y);
}

// Takes the item first and the searched key second, and orders them the same way as CompareKeyed.
// A search that goes down the tree needs this agreement to choose the correct side.
int CompareKeyedToInt(void* item, void* key) {
  int x = static_cast<Keyed*>(item)->key;
  int y = *static_cast<int*>(key);
  return (x > y) - (x < y);
}

// Reads the tree through its cursor, so the tests that use it check the cursor's forward walk as
// well. On an empty tree the loop ends at once and the vector is empty.
std::vector<void*> InOrder(UTAVLTree& tree) {
  std::vector<void*> items;
  UTAVLTreeCursor cursor(tree);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    items.push_back(cursor.GetItem());
  }
  return items;
}

std::string Keys(UTAVLTree& tree) {
  std::string text;
  for (void* item : InOrder(tree)) {
    if (!text.empty()) text += ",";
    text += std::to_string(static_cast<Keyed*>(item)->key);
  }
  return text;
}

// Checks heights, the balance bound, father links and the in-order sort; returns the height.
int CheckNode(UTAVLTreeNode* node, UTAVLTreeNode* father, int (*order)(void*, void*),
              bool* ok) {
  // An absent son has height 0, so a leaf has height 1.
  if (!node) return 0;
  if (node->GetFather() != father) *ok = false;
  int l = CheckNode(node->GetLeftSon(), node, order, ok);
  int r = CheckNode(node->GetRightSon(), node, order, ok);
  // Sons may differ in height by one at most. The heights compared are recomputed from the leaves
  // up, so a wrong stored height cannot hide an imbalance; the stored one is checked on the next
  // line.
  if (l - r > 1 || r - l > 1) *ok = false;
  if (node->GetHeight() != std::max(l, r) + 1) *ok = false;
  return std::max(l, r) + 1;
}

bool IsSoundTree(UTAVLTree& tree, int (*order)(void*, void*)) {
  bool ok = true;
  CheckNode(tree.GetRootNode(), nullptr, order, &ok);
  std::vector<void*> items = InOrder(tree);
  // Catches items lost or visited twice by the walk, which the node checks alone would not show.
  if (static_cast<int>(items.size()) != tree.GetItemNumber()) ok = false;
  for (size_t i = 1; i < items.size(); ++i) {
    // Only a strictly greater left neighbour is an error, as equal items may stand side by side.
    if (order(items[i - 1], items[i]) > 0) ok = false;
  }
  return ok;
}

}  // namespace

TEST(UTAVLTree, EqualItemsKeepInsertionOrder) {
  Keyed a{1, 0}, b{2, 0}, a2{1, 1}, a3{1, 2};
  UTAVLTree tree(CompareKeyed);
  tree.InsertItem(&a);
  tree.InsertItem(&b);
  tree.InsertItem(&a2);
  tree.InsertItem(&a3);
  // a2 and a3 come in after b, yet must stand right after a: a new item goes behind all the items
  // equal to it.
  EXPECT_EQ(InOrder(tree), (std::vector<void*>{&a, &a2, &a3, &b}));
  EXPECT_EQ(tree.GetFirstItem(), &a);
  EXPECT_EQ(tree.GetLastItem(), &b);
}

TEST(UTAVLTree, StaysBalancedUnderRandomInsertionsAndRemovals) {
  std::mt19937 random(7);
  std::vector<Keyed> records(2000);
  // 2000 records over 500 possible keys, so about four share a key and removals often meet equal
  // items.
  for (int i = 0; i < 2000; ++i) records[i] = Keyed{static_cast<int>(random() % 500), i};
  UTAVLTree tree(CompareKeyed);
  for (Keyed& r : records) tree.InsertItem(&r);
  ASSERT_TRUE(IsSoundTree(tree, CompareKeyed));
  // Equal keys keep insertion (id) order.
  std::vector<void*> items = InOrder(tree);
  // The strict comparison of ids also fails if one record appears twice.
  for (size_t i = 1; i < items.size(); ++i) {
    Keyed* p = static_cast<Keyed*>(items[i - 1]);
    Keyed* q = static_cast<Keyed*>(items[i]);
    if (p->key == q->key) {
      ASSERT_LT(p->id, q->id);
    }
  }
  for (int i = 0; i < 1000; ++i) {
    // The record drawn may already be gone. An equal one is then removed in its place, or nothing
    // if none is left, so the test checks the structure after each step and not an exact count.
    tree.RemoveItem(&records[random() % 2000]);
    ASSERT_TRUE(IsSoundTree(tree, CompareKeyed)) << "after removal " << i;
  }
  // Empties the tree from its left end; RemoveFirstItem must return the item GetFirstItem has just
  // shown.
  while (!tree.IsEmpty()) {
    void* first = tree.GetFirstItem();
    ASSERT_EQ(tree.RemoveFirstItem(), first);
  }
  EXPECT_EQ(tree.GetRootNode(), nullptr);
  // Removing from an empty tree returns null.
  EXPECT_EQ(tree.RemoveLastItem(), nullptr);
}

// Nodes come from a pool: the nodes one tree gives back serve the next trees, which must hold
// their own items only and start as fresh nodes (no stale sons, father or height).
TEST(UTAVLTree, NodesGivenBackServeOtherTreesAsFreshNodes) {
  std::vector<Keyed> records(300);
  for (int i = 0; i < 300; ++i) records[i] = Keyed{i, i};
  UTAVLTree* first = new UTAVLTree(CompareKeyed);
  UTAVLTree second(CompareKeyed);
  // The two trees take nodes in turn, so those of first lie among those of second. second receives
  // the even records 0 to 198, that is 100 items.
  for (int i = 0; i < 200; ++i) {
    first->InsertItem(&records[i]);
    if (i % 2 == 0) second.InsertItem(&records[i]);
  }
  // Gives some nodes back one at a time through removals, and the deletion that follows gives back
  // the rest, so both ways are covered before third is filled.
  for (int i = 0; i < 200; i += 3) first->RemoveItem(&records[i]);
  delete first;
  UTAVLTree third(CompareKeyed);
  // Descending order makes the new tree grow on its left side, unlike first, so an old link left
  // in a reused node would show up in the checks.
  for (int i = 299; i >= 200; --i) third.InsertItem(&records[i]);
  EXPECT_TRUE(IsSoundTree(second, CompareKeyed));
  EXPECT_TRUE(IsSoundTree(third, CompareKeyed));
  EXPECT_EQ(100, second.GetItemNumber());
  EXPECT_EQ(100, third.GetItemNumber());
  EXPECT_EQ(&records[0], second.GetFirstItem());
  EXPECT_EQ(&records[198], second.GetLastItem());
  EXPECT_EQ(&records[200], third.GetFirstItem());
  EXPECT_EQ(&records[299], third.GetLastItem());
  // Record 201 is in third only. Finding it through second would mean that the trees share a node.
  int absent = 201;
  EXPECT_EQ(nullptr, second.LookForItem(CompareKeyedToInt, &absent));
  EXPECT_EQ(&records[201], third.LookForItem(CompareKeyedToInt, &absent));
}

TEST(UTAVLTree, SortedInsertionsStayLogarithmic) {
  // Sized in advance: the tree stores pointers to the records, and a vector that grew during the
  // loop would move them.
  std::vector<Keyed> records(1 << 14);
  UTAVLTree tree(CompareKeyed);
  for (int i = 0; i < (1 << 14); ++i) {
    records[i] = Keyed{i, i};
    tree.InsertItem(&records[i]);
  }
  EXPECT_TRUE(IsSoundTree(tree, CompareKeyed));
  // A tree of height 14 holds at most 2^14 - 1 = 16383 items, so 15 is the least height possible
  // for 16384. Without rebalancing, sorted insertions would make a chain of 16384 levels.
  EXPECT_LE(tree.GetRootNode()->GetHeight(), 15);
}

TEST(UTAVLTree, UniqueInsertion) {
  Keyed a{1, 0}, a2{1, 1};
  UTAVLTree tree(CompareKeyed);
  bool inserted = false;
  EXPECT_TRUE(tree.InsertItemUnique(&a, &inserted));
  EXPECT_TRUE(inserted);
  // An equal item is already present, so a2 is refused, the flag is set back to false and the tree
  // keeps a.
  EXPECT_FALSE(tree.InsertItemUnique(&a2, &inserted));
  EXPECT_FALSE(inserted);
  EXPECT_EQ(tree.GetItemNumber(), 1);
  // The flag is optional: null is accepted and the return value still tells the outcome.
  EXPECT_FALSE(tree.InsertItemUnique(&a2, nullptr));
  EXPECT_EQ(tree.GetFirstItem(), &a);
}

TEST(UTAVLTree, ContainsIsIdentityAndRemoveIsEquality) {
  Keyed a{1, 0}, b{2, 0}, twin{1, 9};
  UTAVLTree tree(CompareKeyed);
  tree.InsertItem(&a);
  tree.InsertItem(&b);
  EXPECT_TRUE(tree.Contains(&a));
  EXPECT_FALSE(tree.Contains(&twin));
  // twin was never inserted, but it equals a under the comparison, so a is the item that goes.
  tree.RemoveItem(&twin);
  EXPECT_EQ(InOrder(tree), (std::vector<void*>{&b}));
  Keyed absent{5, 0};
  // Without an equal item the removal changes nothing.
  tree.RemoveItem(&absent);
  EXPECT_EQ(tree.GetItemNumber(), 1);
}

TEST(UTAVLTree, ContainsFindsEveryEqualItem) {
  std::vector<Keyed> records(64);
  UTAVLTree tree(CompareKeyed);
  for (int i = 0; i < 64; ++i) {
    // 32 records for each of two keys. Rotations leave equal items on both sides of a node, so a
    // search that followed one side only after an equal item would miss some of them.
    records[i] = Keyed{i % 2, i};
    tree.InsertItem(&records[i]);
  }
  for (int i = 0; i < 64; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(tree.Contains(&records[i]));
  }
}

TEST(UTAVLTree, NthItemAndPosition) {
  Keyed r[5] = {{10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}};
  UTAVLTree tree(CompareKeyed);
  for (Keyed& k : r) tree.InsertItem(&k);
  struct Case {
    int n;
    void* expected;
  };
  // Positions start at 1; zero, negative numbers and numbers beyond the last item give null.
  std::vector<Case> cases = {{0, nullptr}, {-1, nullptr}, {1, &r[0]}, {3, &r[2]},
                             {5, &r[4]},   {6, nullptr}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(tree.GetNthItem(c.n), c.expected);
  }
  EXPECT_EQ(tree.GetItemPosition(&r[3]), 4);
  // Equal to r[3] but another record: positions go by identity, and 0 means not found.
  Keyed other{40, 1};
  EXPECT_EQ(tree.GetItemPosition(&other), 0);
  // Later items move down by one, so four are left and position 9 is beyond the end.
  EXPECT_EQ(tree.RemoveNthItem(2), &r[1]);
  EXPECT_EQ(tree.RemoveNthItem(9), nullptr);
  EXPECT_EQ(Keys(tree), "10,30,40,50");
}

TEST(UTAVLTree, LookForAndSearch) {
  Keyed r[4] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}};
  UTAVLTree tree(CompareKeyed);
  for (Keyed& k : r) tree.InsertItem(&k);
  int key = 3;
  EXPECT_EQ(tree.LookForItem(CompareKeyedToInt, &key), &r[2]);
  key = 7;
  EXPECT_EQ(tree.LookForItem(CompareKeyedToInt, &key), nullptr);
  // A callback that ignores the order: only the full search finds the item.
  auto byId = [](void* item, void* id) {
    return static_cast<Keyed*>(item) == id ? 0 : 1;
  };
  EXPECT_EQ(tree.SearchItem(byId, &r[3]), &r[3]);
  // The address of key is not that of a stored record, so the full search visits the items without
  // a match and returns null.
  EXPECT_EQ(tree.SearchItem(byId, &key), nullptr);
}

TEST(UTAVLTree, CompareAndDeleteItemsFreesMatches) {
  std::vector<Keyed> records(300);
  UTAVLTree tree(CompareKeyed);
  for (int i = 0; i < 300; ++i) {
    // Keys 0, 1 and 2 with 100 records each.
    records[i] = Keyed{i % 3, i};
    tree.InsertItem(&records[i]);
  }
  // Static, because the callback is a plain function pointer: its lambda can capture nothing, but
  // may use a static local. It is set to zero apart from its declaration, so a repeated run of the
  // test starts again from 0.
  static int freed;
  freed = 0;
  int key = 1;
  tree.CompareAndDeleteItems(CompareKeyedToInt, &key, [](void* item) {
    ASSERT_EQ(static_cast<Keyed*>(item)->key, 1);
    ++freed;
  });
  EXPECT_EQ(freed, 100);
  EXPECT_EQ(tree.GetItemNumber(), 200);
  std::vector<void*> items = InOrder(tree);
  ASSERT_EQ(items.size(), 200u);
  for (size_t i = 1; i < items.size(); ++i) {
    // Removing a third of the items must leave the others in order, not only in the right number.
    ASSERT_LE(CompareKeyed(items[i - 1], items[i]), 0);
  }
  key = 0;
  // Same selection without a callback on the items; the 100 records with key 2 are left.
  tree.CompareAndRemoveItems(CompareKeyedToInt, &key);
  EXPECT_EQ(tree.GetItemNumber(), 100);
  EXPECT_EQ(static_cast<Keyed*>(tree.GetFirstItem())->key, 2);
}

TEST(UTAVLTree, DeleteItemsVisitsChildrenBeforeTheirNode) {
  Keyed r[3] = {{1, 0}, {2, 0}, {3, 0}};
  UTAVLTree tree(CompareKeyed);
  for (Keyed& k : r) tree.InsertItem(&k);
  static std::vector<int> order;
  order.clear();
  tree.DeleteItems([](void* item) { order.push_back(static_cast<Keyed*>(item)->key); });
  // Inserting 1, 2, 3 in order causes a rotation that puts 2 at the root. Both sons come before
  // it, hence 1, 3, 2 and not the sorted order.
  EXPECT_EQ(order, (std::vector<int>{1, 3, 2}));
  EXPECT_TRUE(tree.IsEmpty());
  // DeleteItems empties the tree but leaves it usable.
  tree.InsertItem(&r[0]);
  EXPECT_EQ(tree.GetItemNumber(), 1);

  UTAVLTree* heap = new UTAVLTree(CompareKeyed);
  heap->InsertItem(new Keyed{1, 1});
  // Frees the items through the callback and the tree itself, so heap must not be used or deleted
  // afterwards.
  heap->DeleteWithItems([](void* item) { delete static_cast<Keyed*>(item); });
  UTAVLTree::Free(nullptr);
}

TEST(UTAVLTree, CopiesAndLists) {
  Keyed r[3] = {{3, 0}, {1, 0}, {2, 0}};
  UTAVLTree tree(CompareKeyed);
  for (Keyed& k : r) tree.InsertItem(&k);
  UTAVLTree* copy = tree.Copy();
  // The copy has its own nodes but points to the same records, so freeing it must leave the items
  // alone; here they are locals.
  EXPECT_EQ(InOrder(*copy), InOrder(tree));
  UTAVLTree::Free(copy);
  // The callback makes new records, so the keys are the same but the addresses differ, and this
  // copy must free its items too.
  UTAVLTree* deep = tree.CopyWithItems([](void* item) -> void* {
    return new Keyed(*static_cast<Keyed*>(item));
  });
  EXPECT_EQ(Keys(*deep), "1,2,3");
  EXPECT_FALSE(deep->Contains(&r[0]));
  deep->DeleteWithItems([](void* item) { delete static_cast<Keyed*>(item); });
  UTList* list = tree.CopyAsList();
  EXPECT_EQ(list->GetItemNumber(), 3);
  EXPECT_EQ(list->GetFirstItem(), &r[1]);
  UTList::Free(list);
  UTList tail;
  tail.InsertItemLast(&r[0]);
  // Appends the items in tree order behind what the list already holds: r[0] stays first and r[1],
  // which has the smallest key, becomes the second.
  tree.CollectItems(tail);
  EXPECT_EQ(tail.GetItemNumber(), 4);
  EXPECT_EQ(tail.GetNthItem(2), &r[1]);
  UTAVLTree fromList(CompareKeyed);
  tail.CollectItems(fromList);
  EXPECT_EQ(Keys(fromList), "1,2,3,3");
  // Inserting a tree into itself must stop after the items present at the start: 4 become 8, where
  // a walk over a tree that keeps growing might not end.
  fromList.InsertItems(fromList);
  EXPECT_EQ(fromList.GetItemNumber(), 8);
}

TEST(UTAVLTree, SetOperationsUseIdentity) {
  Keyed a{1, 0}, b{2, 0}, c{3, 0}, b2{2, 1};
  UTAVLTree left(CompareKeyed), right(CompareKeyed);
  left.InsertItem(&a);
  left.InsertItem(&b);
  right.InsertItem(&b2);
  right.InsertItem(&c);
  right.InsertItem(&a);
  // Only a is the same record on both sides. b and b2 are equal but distinct, so the union counts
  // a, b, b2 and c, and the difference keeps b.
  EXPECT_EQ(left.GetIntersectionItemNumber(right), 1);
  EXPECT_EQ(left.GetUnionItemNumber(right), 4);
  EXPECT_EQ(left.GetDifferenceItemNumber(right), 1);
  UTAVLTree* u = left.BuildUnion(right);
  EXPECT_EQ(InOrder(*u), (std::vector<void*>{&a, &b, &b2, &c}));
  UTAVLTree* i = left.BuildIntersection(right);
  EXPECT_EQ(InOrder(*i), (std::vector<void*>{&a}));
  // Subtraction removes one equal item per item of the other, whatever its identity.
  UTAVLTree* d = left.BuildDifference(right);
  // a removes a, and b2 removes its equal b, so the built tree is empty although the count above
  // is 1.
  EXPECT_TRUE(d->IsEmpty());
  UTAVLTree::Free(u);
  UTAVLTree::Free(i);
  UTAVLTree::Free(d);
}

TEST(UTAVLTreeCursor, PositionsAndMoves) {
  Keyed r[4] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}};
  UTAVLTree tree(CompareKeyed);
  UTAVLTreeCursor cursor(tree);
  // A new cursor stands on no item, so both end tests hold at once.
  EXPECT_TRUE(cursor.IsAfterLastItem());
  EXPECT_TRUE(cursor.IsBeforeFirstItem());
  cursor.ResetOnItem(&r[0]);  // empty tree: no change
  EXPECT_EQ(cursor.GetItem(), nullptr);
  for (Keyed& k : r) tree.InsertItem(&k);
  struct Case {
    int n;
    void* expected;
  };
  // Positive positions count from the first item, starting at 1, and negative ones from the last,
  // so -1 is the fourth item here and -4 the first.
  std::vector<Case> cases = {{1, &r[0]}, {-1, &r[3]}, {-4, &r[0]}, {3, &r[2]}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.n);
    cursor.ResetInPosition(c.n);
    EXPECT_EQ(cursor.GetItem(), c.expected);
  }
  cursor.ResetInPosition(5);  // beyond: unchanged
  EXPECT_EQ(cursor.GetItem(), &r[2]);
  cursor.ResetInPosition(-5);
  EXPECT_EQ(cursor.GetItem(), &r[2]);
  cursor.ResetOnLastItem();
  EXPECT_TRUE(cursor.IsOnLastItem());
  cursor.Increment();
  EXPECT_TRUE(cursor.IsAfterLastItem());
  EXPECT_EQ(cursor.GetItem(), nullptr);
  cursor.ResetOnFirstItem();
  EXPECT_TRUE(cursor.IsOnFirstItem());
  cursor.Decrement();
  EXPECT_TRUE(cursor.IsBeforeFirstItem());
  Keyed missing{9, 0};
  // A search that fails takes the cursor off the items, unlike a position out of range, which
  // leaves it where it was.
  cursor.ResetOnItem(&missing);
  EXPECT_EQ(cursor.GetItem(), nullptr);
  EXPECT_TRUE(cursor.IsAfterLastItem());
  EXPECT_TRUE(cursor.IsBeforeFirstItem());
  // ResetOnItem goes by equality: another record with key 3 leads to r[2].
  Keyed three{3, 5};
  cursor.ResetOnItem(&three);
  EXPECT_EQ(cursor.GetItem(), &r[2]);
  // The copy moves on its own; the first cursor reaches r[3] only once it is reset on the copy.
  UTAVLTreeCursor* copy = cursor.Copy();
  copy->Increment();
  EXPECT_EQ(copy->GetItem(), &r[3]);
  cursor.ResetOnCursor(*copy);
  EXPECT_EQ(cursor.GetItem(), &r[3]);
  delete copy;
  // The tree gives its cursor as a UTCursor pointer, and the caller must delete it.
  UTCursor* fromTree = tree.NewCursor();
  fromTree->ResetOnLastItem();
  EXPECT_EQ(fromTree->GetItem(), &r[3]);
  delete fromTree;
}

TEST(UTAVLTreeCursor, RemovalsWalkTheWholeTree) {
  for (bool forward : {true, false}) {
    SCOPED_TRACE(forward ? "increment" : "decrement");
    std::vector<Keyed> records(200);
    UTAVLTree tree(CompareKeyed);
    // Many equal keys: the cursor must still remove each item once and stay on live nodes.
    for (int i = 0; i < 200; ++i) {
      // Seven keys for 200 records, so each key has 28 or 29 equal items.
      records[i] = Keyed{i % 7, i};
      tree.InsertItem(&records[i]);
    }
    // Taken before the removals, which must return exactly this sequence, or its reverse for the
    // backward walk.
    std::vector<void*> expected = InOrder(tree);
    if (!forward) std::reverse(expected.begin(), expected.end());
    std::vector<void*> removed;
    UTAVLTreeCursor cursor(tree);
    if (forward) {
      cursor.ResetOnFirstItem();
    } else {
      cursor.ResetOnLastItem();
    }
    while (cursor.GetItem()) {
      removed.push_back(forward ? cursor.RemoveItemAndIncrement()
                                : cursor.RemoveItemAndDecrement());
      // Checked after each removal, since rebalancing happens while the cursor stands on one of
      // the nodes.
      ASSERT_TRUE(IsSoundTree(tree, CompareKeyed));
    }
    EXPECT_EQ(removed, expected);
    EXPECT_TRUE(tree.IsEmpty());
    EXPECT_TRUE(forward ? cursor.IsAfterLastItem() : cursor.IsBeforeFirstItem());
    // With no item under the cursor a removal does nothing and returns null.
    EXPECT_EQ(cursor.RemoveItemAndIncrement(), nullptr);
  }
}

TEST(UTAVLTreeCursor, RemovalInTheMiddleKeepsNeighbours) {
  std::vector<Keyed> records(31);
  UTAVLTree tree(CompareKeyed);
  for (int i = 0; i < 31; ++i) {
    records[i] = Keyed{i, i};
    tree.InsertItem(&records[i]);
  }
  UTAVLTreeCursor cursor(tree);
  // The root has two sons: its removal moves an item between nodes.
  cursor.ResetOnItem(&records[15]);
  EXPECT_EQ(cursor.RemoveItemAndDecrement(), &records[15]);
  EXPECT_EQ(cursor.GetItem(), &records[14]);
  // 15 is already gone, so the item after 14 is now 16.
  EXPECT_EQ(cursor.RemoveItemAndIncrement(), &records[14]);
  EXPECT_EQ(cursor.GetItem(), &records[16]);
  // Both 14 and 15 are gone, so one step back from 16 reaches 13.
  cursor.Decrement();
  EXPECT_EQ(cursor.GetItem(), &records[13]);
  EXPECT_TRUE(IsSoundTree(tree, CompareKeyed));
  EXPECT_EQ(tree.GetItemNumber(), 29);
}
