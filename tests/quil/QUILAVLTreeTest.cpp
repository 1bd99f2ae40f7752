// Tests of QUILAVLTree and QUILAVLTreeCursor: shape and balance, equal items, membership by
// pointer, removal of the very n-th item, selective deletion, cursor positions and removals.
#include "quil/src/Containers/QUILAVLTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILAVLTreeCursor.h"
#include "quil/src/Containers/QUILList.h"
#include "tests/quil/QUILContainerTestItems.h"

namespace {

// Opens the root of a tree to the tests.
class InspectedTree : public QUILAVLTree {
public:
  // Drives the tree and its cursor with items that live in the tests, and checks both what the
  // calls return and the structure behind them. GetRootNode is opened here so that CheckSubtree
  // can walk the nodes; ExpectSound adds the size, height and order checks and is run after
  // insertions and removals. The tree holds plain pointers, so items must outlive their use in it
  // and their keys must not change while stored. Positions count from 1.
  explicit InspectedTree(QUILCompareFunction f) : QUILAVLTree(f) {}
  using QUILAVLTree::GetRootNode;
};

// Walks a subtree checking heights, balance, father links and order; returns its node count.
int CheckSubtree(QUILAVLTreeNode* node, QUILAVLTreeNode* father, int* height) {
  if (!node) {
    *height = 0;
    return 0;
  }
  EXPECT_EQ(node->GetFather(), father);
  int left, right;
  int count = CheckSubtree(node->GetLeftSon(), node, &left);
  count += 1 + CheckSubtree(node->GetRightSon(), node, &right);
  *height = 1 + (left > right ? left : right);
  EXPECT_EQ(node->GetHeight(), *height);
  EXPECT_LE(std::abs(left - right), 1) << "unbalanced at key "
                                       << static_cast<TestItem*>(node->GetItem())->key;
  if (node->GetLeftSon()) {
    // Equality is allowed on both sides, because a rotation can lift one of several equal items
    // above an earlier one.
    EXPECT_LE(CompareKeys(node->GetLeftSon()->GetItem(), node->GetItem()), 0);
  }
  if (node->GetRightSon()) {
    EXPECT_GE(CompareKeys(node->GetRightSon()->GetItem(), node->GetItem()), 0);
  }
  return count;
}

void ExpectSound(InspectedTree* tree) {
  int height;
  EXPECT_EQ(CheckSubtree(tree->GetRootNode(), nullptr, &height), tree->GetNumberOfItems());
  // The AVL bound on the height.
  EXPECT_LE(height, 1.45 * std::log2(tree->GetNumberOfItems() + 2.0));
  EXPECT_EQ(Names(tree), NamesBackwards(tree));
}

// Writes a node as its name followed by its two subtrees in brackets, with "-" for a missing son:
// a 2 whose one son is 3 on the right gives "2(- 3)".
std::string Shape(QUILAVLTreeNode* node) {
  if (!node)
    return "-";
  if (!node->GetLeftSon() && !node->GetRightSon())
    return NameOf(node->GetItem());
  return NameOf(node->GetItem()) + "(" + Shape(node->GetLeftSon()) + " " +
         Shape(node->GetRightSon()) + ")";
}

TestItem one{1, "1", 0}, two{2, "2", 0}, three{3, "3", 0}, four{4, "4", 0};

}  // namespace

// The four orders call for the four rotation cases, single and double to each side, and must end
// in the same tree.
TEST(QUILAVLTree, RotationsGiveTheBalancedShape) {
  struct Case {
    const char* name;
    std::vector<TestItem*> order;
  } cases[] = {{"ascending", {&one, &two, &three}},
               {"descending", {&three, &two, &one}},
               {"double right-left", {&one, &three, &two}},
               {"double left-right", {&three, &one, &two}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    InspectedTree tree(CompareKeys);
    for (TestItem* item : k.order)
      tree.InsertItem(item);
    EXPECT_EQ(Shape(tree.GetRootNode()), "2(1 3)");
    ExpectSound(&tree);
  }
}

// Keys 5, 4, 5, 1, 5 arrive in that order; the walk sorts them by key and keeps the three fives in
// order of arrival, and both kinds of copy keep that order too.
TEST(QUILAVLTree, EqualItemsFollowTheOnesAlreadyStored) {
  TestItem a{5, "a", 0}, a2{5, "a'", 0}, a3{5, "a''", 0};
  QUILAVLTree tree(CompareKeys);
  tree.InsertItem(&a);
  tree.InsertItem(&four);
  tree.InsertItem(&a2);
  tree.InsertItem(&one);
  tree.InsertItem(&a3);
  EXPECT_EQ(Names(&tree), "1 4 a a' a''");
  EXPECT_EQ(tree.GetFirstItem(), &one);
  EXPECT_EQ(tree.GetLastItem(), &a3);
  QUILAVLTree* copy = tree.Copy();
  EXPECT_EQ(Names(copy), "1 4 a a' a''");
  QUILList* list = tree.CopyAsList();
  EXPECT_EQ(Names(list), "1 4 a a' a''");
  delete list;
  delete copy;
}

TEST(QUILAVLTree, MembershipIsByPointerAmongEqualItems) {
  std::vector<TestItem> items(40);
  QUILAVLTree tree(CompareKeys);
  for (int i = 0; i < 40; ++i) {
    // Keys run from 0 to 3, ten items each. The key is set before the insertion because the tree
    // compares it to find the place, and the vector has its final size already, so the stored
    // addresses stay valid.
    items[i] = TestItem{i % 4, "", 0};
    tree.InsertItem(&items[i]);
  }
  TestItem stranger{2, "", 0};
  EXPECT_FALSE(tree.DoesContainItem(&stranger));
  for (int i = 0; i < 40; ++i)
    EXPECT_TRUE(tree.DoesContainItem(&items[i])) << i;
  // LookForItem follows the order and finds some equal item; RemoveItem takes out an equal one.
  int key = 2;
  void* found = tree.LookForItem(CompareKeyTo, &key);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(static_cast<TestItem*>(found)->key, 2);
  // The stranger itself was never stored; one of its ten equals goes instead, leaving 39 items and
  // nine with key 2.
  tree.RemoveItem(&stranger);
  EXPECT_EQ(tree.GetNumberOfItems(), 39);
  EXPECT_EQ(tree.CountItems(CompareKeyTo, &key), 9);
  key = 7;
  EXPECT_EQ(tree.LookForItem(CompareKeyTo, &key), nullptr);
  KeyComparator comparator(false);
  EXPECT_EQ(static_cast<TestItem*>(tree.LookForItem(&comparator, &stranger))->key, 2);
}

TEST(QUILAVLTree, RemoveNthItemTakesOutTheVeryItemItReturns) {
  // With many equal items, the removal must take out the n-th one, not the first equal one met.
  const int count = 31;
  for (int n = 1; n <= count; ++n) {
    SCOPED_TRACE(n);
    std::vector<TestItem> items(count);
    InspectedTree tree(CompareKeys);
    for (int i = 0; i < count; ++i) {
      // Integer division gives keys 0, 1 and 2 ten times each and key 3 once. For n = 15 the item
      // to go is items[14], the fifth of those with key 1, and the other nine must stay.
      items[i] = TestItem{i / 10, "", 0};
      tree.InsertItem(&items[i]);
    }
    void* nth = tree.GetNthItem(n);
    EXPECT_EQ(tree.RemoveNthItem(n), nth);
    EXPECT_FALSE(tree.DoesContainItem(nth));
    EXPECT_EQ(tree.GetNumberOfItems(), count - 1);
    for (int i = 0; i < count; ++i) {
      if (&items[i] != nth) {
        EXPECT_TRUE(tree.DoesContainItem(&items[i])) << i;
      }
    }
    ExpectSound(&tree);
  }
  QUILAVLTree tree(CompareKeys);
  tree.InsertItem(&one);
  EXPECT_EQ(tree.GetNthItem(0), nullptr);
  EXPECT_EQ(tree.GetNthItem(2), nullptr);
  EXPECT_EQ(tree.RemoveNthItem(0), nullptr);
  EXPECT_EQ(tree.RemoveNthItem(2), nullptr);
  EXPECT_EQ(tree.GetNumberOfItems(), 1);
}

TEST(QUILAVLTree, StaysBalancedThroughRandomInsertionsAndRemovals) {
  std::mt19937 random(12345);
  std::vector<TestItem> items(3000);
  InspectedTree tree(CompareKeys);
  // A plain mirror of the tree's content: what a removal returns is taken out here too, so a wrong
  // or null result shows up as a difference at the end.
  std::vector<TestItem*> held;
  for (int step = 0; step < 12000; ++step) {
    // Out of six values, 0 to 2 insert, 3 removes the first item, 4 the last and 5 a random n-th
    // one. An empty tree gets an insertion whatever the value, so the removals have something to
    // take.
    int choice = static_cast<int>(random() % 6);
    if (held.empty() || choice < 3) {
      TestItem* item = &items[step % items.size()];
      // Items are reused after 3000 steps. One still stored is skipped, since giving it a new key
      // in place would break the order of the tree.
      if (tree.DoesContainItem(item))
        continue;
      *item = TestItem{static_cast<int>(random() % 500), "", 0};
      tree.InsertItem(item);
      held.push_back(item);
    } else {
      void* removed = nullptr;
      if (choice == 3) {
        removed = tree.RemoveFirstItem();
      } else if (choice == 4) {
        removed = tree.RemoveLastItem();
      } else {
        int n = 1 + static_cast<int>(random() % held.size());
        removed = tree.RemoveNthItem(n);
      }
      for (size_t i = 0; i < held.size(); ++i) {
        if (held[i] == removed) {
          held.erase(held.begin() + i);
          break;
        }
      }
    }
    if (step % 1000 == 0)
      ExpectSound(&tree);
  }
  EXPECT_EQ(tree.GetNumberOfItems(), static_cast<int>(held.size()));
  for (TestItem* item : held)
    EXPECT_TRUE(tree.DoesContainItem(item));
  ExpectSound(&tree);
}

TEST(QUILAVLTree, OrderedInsertionOfManyItemsKeepsLogarithmicHeight) {
  const int count = 200000;
  std::vector<TestItem> items(count);
  InspectedTree tree(CompareKeys);
  for (int i = 0; i < count; ++i) {
    items[i] = TestItem{i, "", 0};
    tree.InsertItem(&items[i]);
  }
  // For 200000 items the bound is about 25.5, so the height may reach 25; ascending insertion
  // without balancing would give a chain 200000 high.
  EXPECT_LE(tree.GetRootNode()->GetHeight(), 1.45 * std::log2(count + 2.0));
  for (int key : {0, 77777, count - 1}) {
    EXPECT_EQ(tree.LookForItem(CompareKeyTo, &key), &items[key]);
  }
  EXPECT_EQ(tree.GetNthItem(count / 2), &items[count / 2 - 1]);
}

TEST(QUILAVLTree, DeleteItemsVisitsInPostOrderAndKeepsTheBalance) {
  // Static, so that the freeing lambda below can reach it without a capture; it is cleared because
  // it survives a repeated run of the test.
  static std::string freed;
  freed.clear();
  std::vector<TestItem> items(7);
  const char* names[] = {"0", "1", "2", "3", "4", "5", "6"};
  InspectedTree tree(CompareKeys);
  for (int i = 0; i < 7; ++i) {
    items[i] = TestItem{i, names[i], 0};
    tree.InsertItem(&items[i]);
  }
  EXPECT_EQ(Shape(tree.GetRootNode()), "3(1(0 2) 5(4 6))");
  // A result of 0 selects the item, like a comparison that says equal, so odd keys return 0.
  auto takeOdd = [](void* item, void*) { return static_cast<TestItem*>(item)->key % 2 == 1 ? 0 : 1; };
  tree.DeleteItems(takeOdd, nullptr, [](void* item) { freed += NameOf(item); });
  // Post-order over that shape is 0 2 1 4 6 5 3; of these the odd ones are 1, 5 and 3.
  EXPECT_EQ(freed, "153");
  EXPECT_EQ(Names(&tree), "0 2 4 6");
  ExpectSound(&tree);

  // A mass deletion from one side still leaves every node balanced.
  std::vector<TestItem> many(1000);
  InspectedTree big(CompareKeys);
  for (int i = 0; i < 1000; ++i) {
    many[i] = TestItem{i, "", 0};
    big.InsertItem(&many[i]);
  }
  int limit = 900;
  // Keys 0 to 899 are selected, which strips the low side and leaves the 100 items from 900 on.
  big.DeleteItems([](void* item, void* datum) {
    return static_cast<TestItem*>(item)->key < *static_cast<int*>(datum) ? 0 : 1;
  }, &limit, [](void*) {});
  EXPECT_EQ(big.GetNumberOfItems(), 100);
  EXPECT_EQ(big.GetFirstItem(), &many[900]);
  ExpectSound(&big);
  KeyComparator comparator(false);
  big.DeleteItems(&comparator, &many[950], [](void*) {});
  EXPECT_EQ(big.GetNumberOfItems(), 99);
  big.DeleteItems([](void*) {});
  EXPECT_EQ(big.GetNumberOfItems(), 0);
  EXPECT_EQ(big.GetFirstItem(), nullptr);
}

TEST(QUILAVLTreeCursor, PositionsFromEitherEndAndOutOfRange) {
  QUILAVLTree tree(CompareKeys);
  for (TestItem* item : {&three, &one, &four, &two})
    tree.InsertItem(item);
  struct Case {
    int n;
    const char* expected;  // "=" when the cursor stays where it was (on "2")
  } cases[] = {{1, "1"}, {4, "4"}, {-1, "4"}, {-4, "1"}, {-2, "3"},
               {0, "="}, {5, "="}, {-5, "="}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.n);
    QUILAVLTreeCursor cursor(&tree);
    // Starting from a known place shows whether an out-of-range position moves the cursor.
    // Negative numbers count from the end, so -2 of four items is the third.
    cursor.ResetInPosition(2);
    cursor.ResetInPosition(k.n);
    EXPECT_EQ(NameOf(cursor.GetItem()), std::string(k.expected) == "=" ? "2" : k.expected);
  }
  QUILAVLTreeCursor fresh(&tree);
  fresh.ResetInPosition(0);
  EXPECT_TRUE(fresh.IsBeforeFirstItem() && fresh.IsAfterLastItem());
}

TEST(QUILAVLTreeCursor, ResetOnItemFindsAnEqualItemOrNone) {
  QUILAVLTree tree(CompareKeys);
  QUILAVLTreeCursor cursor(&tree);
  cursor.ResetOnItem(&one);
  EXPECT_TRUE(cursor.IsBeforeFirstItem() && cursor.IsAfterLastItem());
  tree.InsertItem(&one);
  tree.InsertItem(&three);
  TestItem otherThree{3, "3'", 0};
  // The search goes by the order, so a different object with key 3 lands on the stored one; key 2
  // is absent and leaves the cursor on no item.
  cursor.ResetOnItem(&otherThree);
  EXPECT_EQ(cursor.GetItem(), &three);
  EXPECT_TRUE(cursor.IsOnLastItem());
  EXPECT_FALSE(cursor.IsOnFirstItem());
  cursor.ResetOnItem(&two);
  EXPECT_TRUE(cursor.IsBeforeFirstItem() && cursor.IsAfterLastItem());
  EXPECT_EQ(cursor.GetItem(), nullptr);
}

TEST(QUILAVLTreeCursor, RemovalsTakeTheVeryItemAndStepToItsNeighbour) {
  // Seven equal items: every removal must take the one under the cursor.
  std::vector<TestItem> items(7);
  const char* names[] = {"a", "b", "c", "d", "e", "f", "g"};
  for (int i = 0; i < 7; ++i)
    items[i] = TestItem{1, names[i], 0};
  InspectedTree tree(CompareKeys);
  for (TestItem& item : items)
    tree.InsertItem(&item);
  EXPECT_EQ(Names(&tree), "a b c d e f g");
  QUILAVLTreeCursor cursor(&tree);
  // The root (d) has two sons: removal moves its predecessor's item into its node.
  ASSERT_EQ(tree.GetRootNode()->GetItem(), &items[3]);
  cursor.ResetInPosition(4);
  EXPECT_EQ(cursor.RemoveItemAndDecrement(), &items[3]);
  // The predecessor whose item moved up is c, so the cursor must end on the node where c now is,
  // not on the one that was taken out.
  EXPECT_EQ(NameOf(cursor.GetItem()), "c");
  EXPECT_EQ(Names(&tree), "a b c e f g");
  cursor.Increment();
  EXPECT_EQ(NameOf(cursor.GetItem()), "e");
  EXPECT_EQ(cursor.RemoveItemAndIncrement(), &items[4]);
  EXPECT_EQ(NameOf(cursor.GetItem()), "f");
  EXPECT_EQ(Names(&tree), "a b c f g");
  cursor.ResetOnLastItem();
  EXPECT_EQ(cursor.RemoveItemAndIncrement(), &items[6]);
  EXPECT_TRUE(cursor.IsAfterLastItem());
  EXPECT_EQ(cursor.RemoveItemAndIncrement(), nullptr);
  cursor.ResetOnFirstItem();
  EXPECT_EQ(cursor.RemoveItemAndDecrement(), &items[0]);
  EXPECT_TRUE(cursor.IsBeforeFirstItem());
  // Stepping off one end reports that end alone, whereas a cursor that was never placed reports
  // both.
  EXPECT_FALSE(cursor.IsAfterLastItem());
  EXPECT_EQ(Names(&tree), "b c f");
  ExpectSound(&tree);
  QUILAVLTreeCursor* copy = cursor.Copy();
  EXPECT_TRUE(copy->IsBeforeFirstItem());
  copy->ResetOnLastItem();
  cursor.ResetOnCursor(copy);
  EXPECT_EQ(NameOf(cursor.GetItem()), "f");
  delete copy;
}

TEST(QUILAVLTree, EveryObjectIsCountedAndReleased) {
  long before = QUILMemoryManager::GetAllocationBalance();
  QUILAVLTree* tree = new QUILAVLTree(CompareKeys);
  tree->InsertItem(&one);
  tree->InsertItem(&two);
  // The balance counts the tree and one node for each item; the items are static objects and do
  // not enter it.
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before + 3);
  tree->RemoveItem(&one);
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before + 2);
  delete tree;
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before);
}
