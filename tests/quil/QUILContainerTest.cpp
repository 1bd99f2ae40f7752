// Tests of the container and cursor protocol shared by every kind (list, AVL tree, array): the
// cursor states, positions, and the generic searches, counts, collections and set operations.
#include "quil/src/Containers/QUILContainer.h"

#include <gtest/gtest.h>

#include <string>

#include "quil/src/Basics/QUILFunction.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "quil/src/Containers/QUILArray.h"
#include "quil/src/Containers/QUILComparator.h"
#include "quil/src/Containers/QUILCursor.h"
#include "quil/src/Containers/QUILList.h"
#include "tests/quil/QUILContainerTestItems.h"
#include "tests/quil/QUILScratchDirectory.h"

namespace {

// The containers store the addresses of these shared items and must not free them. Keys rise with
// the names, so inserting a, b, c in that order gives the same sequence in the list, the array and
// the tree sorted by key.
TestItem a{1, "a", 0}, b{2, "b", 0}, c{3, "c", 0}, d{4, "d", 0};

// The name labels failures and also selects the expected value where the kinds differ. The caller
// owns the container that make returns.
struct Kind {
  const char* name;
  QUILContainer* (*make)();
};

// The return types are spelled out because a lambda returning QUILList* would not convert to a
// function pointer returning QUILContainer*.
const Kind kinds[] = {
    {"list", []() -> QUILContainer* { return new QUILList(); }},
    {"tree", []() -> QUILContainer* { return new QUILAVLTree(CompareKeys); }},
    {"array", []() -> QUILContainer* { return new QUILArray(2); }},
};

QUILContainer* Make(const Kind& kind, std::initializer_list<TestItem*> items) {
  QUILContainer* container = kind.make();
  for (TestItem* item : items)
    container->InsertItem(item);
  return container;
}

// The cursor's state as "item/flags": "-/BA" on no item with both flags, "b/" on b.
std::string State(QUILCursor* cursor) {
  // NameOf yields "-" when the cursor is on no item, so an empty position is visible in the text
  // beside the flags.
  std::string state = NameOf(cursor->GetItem()) + "/";
  if (cursor->IsBeforeFirstItem())
    state += "B";
  if (cursor->IsAfterLastItem())
    state += "A";
  return state;
}

}  // namespace

TEST(QUILCursor, StatesAreTheSameForEveryKind) {
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    QUILContainer* container = Make(kind, {});
    QUILCursor* cursor = container->NewCursor();
    // On an empty container both flags are set, and neither reset can change that because there is
    // no item to land on.
    EXPECT_EQ(State(cursor), "-/BA");
    cursor->ResetOnFirstItem();
    EXPECT_EQ(State(cursor), "-/BA");
    cursor->ResetOnLastItem();
    EXPECT_EQ(State(cursor), "-/BA");
    delete cursor;
    container->InsertItem(&a);
    container->InsertItem(&b);
    container->InsertItem(&c);
    cursor = container->NewCursor();

    // One row per step: the operation and the state it leaves.
    struct Step {
      const char* operation;
      const char* state;
      // Both are false whenever the cursor is on no item, even when it stands just before the
      // first or just after the last.
      bool onFirst, onLast;
    } steps[] = {
        {"new", "-/BA", false, false},   {"Increment", "-/BA", false, false},
        {"Decrement", "-/BA", false, false}, {"ResetOnFirstItem", "a/", true, false},
        {"Increment", "b/", false, false}, {"Increment", "c/", false, true},
        {"Increment", "-/A", false, false}, {"Decrement", "-/A", false, false},
        {"Increment", "-/A", false, false}, {"ResetOnLastItem", "c/", false, true},
        {"Decrement", "b/", false, false}, {"Decrement", "a/", true, false},
        {"Decrement", "-/B", false, false}, {"Increment", "-/B", false, false},
        {"ResetOnItem b", "b/", false, false},
    };
    // The rows form one walk, so each starts from the state the row above left. Once off either
    // end, or newly made, the cursor ignores Increment and Decrement: after "-/A" a Decrement does
    // not return to c. Only a reset puts it on an item again.
    for (const Step& step : steps) {
      SCOPED_TRACE(step.operation);
      std::string operation = step.operation;
      if (operation == "Increment")
        cursor->Increment();
      else if (operation == "Decrement")
        cursor->Decrement();
      else if (operation == "ResetOnFirstItem")
        cursor->ResetOnFirstItem();
      else if (operation == "ResetOnLastItem")
        cursor->ResetOnLastItem();
      else if (operation == "ResetOnItem b")
        cursor->ResetOnItem(&b);
      EXPECT_EQ(State(cursor), step.state);
      EXPECT_EQ(cursor->IsOnFirstItem(), step.onFirst);
      EXPECT_EQ(cursor->IsOnLastItem(), step.onLast);
    }
    // The last row left the cursor on b. Removing b moves it to c, and removing c moves it past
    // the end with only a left in the container.
    EXPECT_EQ(cursor->RemoveItemAndIncrement(), &b);
    EXPECT_EQ(State(cursor), "c/");
    EXPECT_EQ(cursor->RemoveItemAndIncrement(), &c);
    EXPECT_EQ(State(cursor), "-/A");
    // With no item under the cursor both removals return null and remove nothing, so a is still
    // there for the next reset.
    EXPECT_EQ(cursor->RemoveItemAndIncrement(), nullptr);
    EXPECT_EQ(cursor->RemoveItemAndDecrement(), nullptr);
    cursor->ResetOnFirstItem();
    // Removing the first item backwards leaves the cursor before the first position, although the
    // container is now empty: only B is set, not both flags as on a new cursor.
    EXPECT_EQ(cursor->RemoveItemAndDecrement(), &a);
    EXPECT_EQ(State(cursor), "-/B");
    EXPECT_TRUE(container->IsEmpty());
    delete cursor;
    delete container;
  }
}

TEST(QUILCursor, ResetInPositionByKind) {
  // "=" : the cursor stays where it was (on b).
  struct Case {
    // Positions count from 1. The list and the array treat 0 and negative numbers as the first
    // item and go past the end for 4. The tree counts negative numbers from the end, so -1 is c
    // and -3 is a, and it ignores positions that do not exist, such as 0, 4 and -4.
    int n;
    const char* list;
    const char* tree;
    const char* array;
  } cases[] = {{1, "a/", "a/", "a/"},   {3, "c/", "c/", "c/"},   {4, "-/A", "=", "-/A"},
               {0, "a/", "=", "a/"},    {-5, "a/", "=", "a/"},   {-1, "a/", "c/", "a/"},
               {-3, "a/", "a/", "a/"}, {-4, "a/", "=", "a/"}};
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    QUILContainer* container = Make(kind, {&a, &b, &c});
    for (const Case& k : cases) {
      SCOPED_TRACE(k.n);
      QUILCursor* cursor = container->NewCursor();
      // Starting on b, which no row expects as a real destination, makes an unmoved cursor
      // distinguishable from a moved one.
      cursor->ResetOnItem(&b);
      cursor->ResetInPosition(k.n);
      std::string name = kind.name;
      std::string expected = name == "list" ? k.list : name == "tree" ? k.tree : k.array;
      EXPECT_EQ(State(cursor), expected == "=" ? "b/" : expected);
      delete cursor;
    }
    delete container;
  }
}

TEST(QUILContainer, PositionsAndMembership) {
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    QUILContainer* empty = Make(kind, {});
    QUILContainer* full = Make(kind, {&a, &b, &c});
    // Position 0 means that the item is not in the container, since real positions start at 1.
    EXPECT_EQ(empty->GetItemPosition(&a), 0);
    EXPECT_EQ(full->GetItemPosition(&a), 1);
    EXPECT_EQ(full->GetItemPosition(&c), 3);
    EXPECT_EQ(full->GetItemPosition(&d), 0);
    EXPECT_EQ(full->GetNthItem(2), &b);
    EXPECT_EQ(full->GetNthItem(0), nullptr);
    // An empty container is contained in any other, but the reverse fails as soon as the other has
    // an item.
    EXPECT_TRUE(full->Contains(empty));
    EXPECT_TRUE(empty->HasSameItems(empty));
    EXPECT_FALSE(empty->Contains(full));
    EXPECT_TRUE(full->DoesContainItems(full));
    delete empty;
    delete full;
  }
}

TEST(QUILContainer, SearchesCountsAndCollections) {
  int two = 2;
  KeyComparator comparator(false);
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    // This item has the same key as b and a different name. It is inserted after b, and all kinds,
    // the tree included, keep both in that order.
    TestItem b2{2, "b'", 0};
    QUILContainer* container = Make(kind, {&a, &b, &b2, &c});
    // Among equal keys the search returns the first in container order, which is b and not b2.
    EXPECT_EQ(container->SearchItem(CompareKeyTo, &two), &b);
    EXPECT_EQ(container->SearchItem(&comparator, &c), &c);
    EXPECT_EQ(container->CountItems(CompareKeyTo, &two), 2);
    EXPECT_EQ(container->CountItems(&comparator, &a), 1);
    EXPECT_EQ(container->CountItems([](void* item) { return static_cast<TestItem*>(item)->key > 1; }),
              3);
    QUILList into;
    // Each collection appends to what the list already holds, so the final names follow the order
    // of the calls: key 2 gives b and b', then a, then c.
    container->CollectItems(CompareKeyTo, &two, &into);
    container->CollectItems(&comparator, &a, &into);
    container->CollectItems([](void* item) { return static_cast<TestItem*>(item)->key == 3; },
                            &into);
    EXPECT_EQ(Names(&into), "b b' a c");
    into.RemoveItems();
    // Apply with a target list gathers the results that are not null, so a function that always
    // returns null leaves the list empty.
    container->Apply([](void*, void*) -> void* { return nullptr; }, nullptr, &into);
    EXPECT_TRUE(into.IsEmpty());
    container->Apply([](void* item, void* datum) -> void* {
      return static_cast<TestItem*>(item)->key == *static_cast<int*>(datum) ? item : nullptr;
    }, &two, &into);
    EXPECT_EQ(Names(&into), "b b'");
    // A lambda without captures can use a static variable but not an ordinary local one. Its
    // initialization would happen once only, so the sum is reset for every kind.
    static int sum;
    sum = 0;
    container->Apply([](void* item, void* datum) {
      sum += static_cast<TestItem*>(item)->key * *static_cast<int*>(datum);
    }, &two);
    // The keys are 1, 2, 2 and 3 and the datum is 2, so the sum is (1 + 2 + 2 + 3) * 2 = 16.
    EXPECT_EQ(sum, 16);
    delete container;
  }
}

TEST(QUILContainer, SetOperations) {
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    QUILContainer* mine = Make(kind, {&a, &b});
    // The first argument is the number of items that follow. The repeated c separates operations
    // that count or insert duplicates from those that do not.
    QUILList other(4, &b, &c, &c, &d);
    // The two items of mine plus c, c and d, which it lacks, make 5. Only b is common, and only a
    // is absent from other.
    EXPECT_EQ(mine->CountItemsOfUnion(&other), 5);  // c counted each time it is missing
    EXPECT_EQ(mine->CountItemsOfIntersection(&other), 1);
    EXPECT_EQ(mine->CountItemsOfDifference(&other), 1);
    // Add looks again before each insertion, so the second c finds the first already there and is
    // skipped.
    mine->Add(&other);
    EXPECT_EQ(Names(mine), "a b c d");
    mine->Subtract(&other);
    EXPECT_EQ(Names(mine), "a");
    // InsertItems does not check for presence, so mine becomes a, b, c, c, d. Select then keeps
    // both copies of c, though keep lists it once.
    mine->InsertItems(&other);
    QUILList keep(2, &a, &c);
    mine->Select(&keep);
    EXPECT_EQ(Names(mine), "a c c");
    // The comparison ignores repetition: a, c, c has the same items as a, c.
    EXPECT_TRUE(mine->HasSameItems(&keep));
    // The function supplies the item to insert in place of each original: a becomes d and c stays
    // c. Two insertions bring the count from 3 to 5, with c present three times.
    mine->CopyItems(&keep, [](void* item) -> void* { return item == &a ? &d : item; });
    // Where the copies go depends on the kind (the array fills the gaps Select left).
    int three = 3;
    EXPECT_EQ(mine->GetNumberOfItems(), 5);
    EXPECT_EQ(mine->CountItems(CompareKeyTo, &three), 3);
    EXPECT_TRUE(mine->DoesContainItem(&d));
    delete mine;
  }
}

TEST(QUILContainer, OperationsOnItselfEnd) {
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    QUILContainer* container = Make(kind, {&a, &b});
    // A walk that followed its own insertions would never finish, so the operation has to stop at
    // the items present at the start: 2 become 4, and the collection below doubles them to 8.
    container->InsertItems(container);
    EXPECT_EQ(container->GetNumberOfItems(), 4);
    container->CollectItems(container);
    EXPECT_EQ(container->GetNumberOfItems(), 8);
    // Every item is already present, so Add inserts nothing; Select likewise finds every item and
    // drops none. Subtract removes them all while reading the same container.
    container->Add(container);
    EXPECT_EQ(container->GetNumberOfItems(), 8);
    container->Select(container);
    EXPECT_EQ(container->GetNumberOfItems(), 8);
    container->Subtract(container);
    EXPECT_TRUE(container->IsEmpty());
    delete container;
  }
}

TEST(QUILContainer, EmptyingFromAnotherContainer) {
  // The captureless functions below record here the items they are given. The text outlives each
  // round, so it is cleared before every use.
  static std::string freed;
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    QUILContainer* mine = Make(kind, {&a, &b});
    QUILList other(2, &c, &d);
    mine->RemoveItems(&other);  // none of other's items is here: other still ends empty
    EXPECT_TRUE(other.IsEmpty());
    EXPECT_EQ(mine->GetNumberOfItems(), 2);
    QUILList more(3, &b, &c, &d);
    freed.clear();
    // The function is called for each item of more, including c and d, which mine does not hold.
    // From mine only b disappears.
    mine->DeleteItems(&more, [](void* item) { freed += NameOf(item); });
    EXPECT_EQ(freed, "bcd");
    EXPECT_EQ(Names(mine), "a");
    int one = 1;
    mine->RemoveItems(CompareKeyTo, &one);
    EXPECT_TRUE(mine->IsEmpty());
    // This is measured while the empty container exists, so its own memory is part of the figure.
    long before = QUILMemoryManager::GetAllocationBalance();
    mine->InsertItem(&c);
    freed.clear();
    // This call frees the container as well as its items, so mine must not be used or deleted
    // afterwards.
    mine->DeleteWithItems([](void* item) { freed += NameOf(item); });
    EXPECT_EQ(freed, "c");
    // The balance must fall below the earlier figure, not just return to it: the memory for
    // holding c is given back and the container's own memory with it.
    EXPECT_LT(QUILMemoryManager::GetAllocationBalance(), before);
  }
}

TEST(QUILAVLTree, SearchItemIgnoresTheOrderWhileLookForItemFollowsIt) {
  QUILAVLTree tree(CompareKeys);
  for (TestItem* item : {&a, &b, &c, &d})
    tree.InsertItem(item);
  // Matches by name, an order the tree knows nothing about (a descent always goes right).
  auto byName = [](void* item, void* name) {
    return std::string(static_cast<TestItem*>(item)->name) == static_cast<const char*>(name) ? 0
                                                                                            : -1;
  };
  // SearchItem tries the items without relying on the sign of the result, so it reaches a. The
  // cast is needed because the key is passed as void*; the function only reads it.
  EXPECT_EQ(tree.SearchItem(byName, const_cast<char*>("a")), &a);
  // LookForItem follows the sign down the tree. The constant -1 leads right at each step, away
  // from a, which has the smallest key and lies to the left.
  EXPECT_EQ(tree.LookForItem(byName, const_cast<char*>("a")), nullptr);
  int three = 3;
  // CompareKeyTo agrees with the order the tree was built with, so the same descent finds c.
  EXPECT_EQ(tree.LookForItem(CompareKeyTo, &three), &c);
}

TEST(QUILContainer, FailedAllocationLeavesTheContainerAsItWas) {
  // guardlint's build drops the operation; the engine build raises from the allocation. Either
  // way the container keeps its items and its count.
  QUILScratchDirectory scratch;  // the failure report goes to the dump file of the folder
  // Nothing below is run unless the folder exists, because the failure report is written there.
  ASSERT_TRUE(scratch.IsReady());
  struct Case {
    const char* name;
    QUILContainer* (*make)();
    void (*operation)(QUILContainer*);
  } cases[] = {
      {"list insertion", []() -> QUILContainer* { return new QUILList(2, &a, &b); },
       [](QUILContainer* k) { k->InsertItem(&c); }},
      {"tree insertion",
       []() -> QUILContainer* {
         QUILAVLTree* tree = new QUILAVLTree(CompareKeys);
         tree->InsertItem(&a);
         tree->InsertItem(&b);
         return tree;
       },
       [](QUILContainer* k) { k->InsertItem(&c); }},
      {"array growth",
       []() -> QUILContainer* {
         // One item is stored, so that SetItem at position 5 has to enlarge the array and thereby
         // allocate.
         QUILArray* array = new QUILArray(2);
         array->InsertItem(&a);
         return array;
       },
       [](QUILContainer* k) { static_cast<QUILArray*>(k)->SetItem(5, &c); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    QUILContainer* container = k.make();
    std::string names = Names(container);
    // The names and the balance are taken after the container is built and before the failure is
    // armed, so they describe exactly the state that must survive.
    long balance = QUILMemoryManager::GetAllocationBalance();
    QUILMemoryManager::FailAllocationAfter(1);
#if QUIL_ENGINE_BUILD
    EXPECT_ANY_THROW(k.operation(container));
#else
    k.operation(container);
#endif
    // The failure is switched off before the checks and the deletion, so that it cannot reach them
    // or the next case.
    QUILMemoryManager::FailAllocationAfter(0);
    EXPECT_EQ(Names(container), names);
    // The comparison yields 1 for the array case, which starts with one item, and 0 for the other
    // two, which start with two.
    EXPECT_EQ(container->GetNumberOfItems(), 2 - (std::string(k.name) == "array growth"));
    // An equal balance shows that the interrupted operation kept no partial allocation.
    EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), balance);
    delete container;
  }
}

namespace {
// Matches items whose first character equals the key's.
class FirstLetterComparator : public QUILComparator {
public:
  int Compare(void* item, void* key) override {
    // The result is 0 for equal first characters and otherwise has the sign of item minus key:
    // "apple" against "b" gives 'a' - 'b' = -1. Both arguments must point to terminated texts, as
    // null is not tested.
    return static_cast<const char*>(item)[0] - static_cast<const char*>(key)[0];
  }
};
}  // namespace

TEST(QUILComparator, DerivedComparatorDrivesLookups) {
  // Writable arrays are used because the container and the key take void*, to which a string
  // literal does not convert.
  char apple[] = "apple", bean[] = "bean", berry[] = "berry", key[] = "b";
  QUILList list;
  list.InsertItemLast(apple);
  list.InsertItemLast(bean);
  list.InsertItemLast(berry);
  FirstLetterComparator byFirstLetter;
  // Both bean and berry match; the lookup returns the earlier one in the list, compared here by
  // address.
  EXPECT_EQ(list.LookForItem(&byFirstLetter, key), bean);
  EXPECT_EQ(list.CountItems(&byFirstLetter, key), 2);
}

#if QUIL_ENGINE_BUILD
TEST(QUILComparator, DefaultOrdersByAddressAndReportsItsLife) {
  char cells[2] = {0, 0};
  long before = QUILMemoryManager::GetAllocationBalance();
  {
    QUILComparator byAddress;
    // The comparator lives on the stack, yet its construction adds one to the balance. The inner
    // block ends its life so that the last check can see the balance return.
    EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before + 1);
    // The result is 1 when the first address is the lower one and -1 when it is the higher, the
    // reverse of subtracting the second from the first.
    EXPECT_EQ(byAddress.Compare(&cells[0], &cells[1]), 1);
    EXPECT_EQ(byAddress.Compare(&cells[1], &cells[0]), -1);
    EXPECT_EQ(byAddress.Compare(&cells[1], &cells[1]), 0);
  }
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before);
}
#endif
