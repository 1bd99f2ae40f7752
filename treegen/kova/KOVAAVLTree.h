// KOVAAVLTree: balanced tree of untyped item pointers ascending by a compare callback, and its
// in-order cursor. A thin layer over UTAVLTree: equal items keep their insertion order; a
// removal by item takes the first node met on the descent whose item compares equal.
#pragma once

#include "treegen/kova/KOVAContainer.h"
#include "treegen/kova/KOVACursor.h"
#include "utility/UTAVLTree.h"

typedef UTAVLTreeNode KOVAAVLTreeNode;

class KOVAAVLTree : public KOVAContainer {
public:
  explicit KOVAAVLTree(int (*compare)(void*, void*)) : _tree(compare) {}
  ~KOVAAVLTree() override {}
  KOVAAVLTree(KOVAAVLTree const&) = delete;
  KOVAAVLTree& operator=(KOVAAVLTree const&) = delete;

  int GetNumberOfItems() override { return _tree.GetItemNumber(); }
  void* GetFirstItem() override { return _tree.GetFirstItem(); }
  void* GetLastItem() override { return _tree.GetLastItem(); }
  // 1 to the count in ascending order; null otherwise.
  void* GetNthItem(int n) override { return _tree.GetNthItem(n); }
  bool DoesContainItem(void* item) override { return _tree.Contains(item); }
  // Descends from the root: 0 finds, negative goes right, positive goes left.
  void* LookForItem(int (*compare)(void*, void*), void* key) override;
  void* LookForItem(UTComparator* comparator, void* key) override;
  // After the items equal to it.
  void InsertItem(void* item) override { _tree.InsertItem(item); }
  void RemoveItem(void* item) override { _tree.RemoveItem(item); }
  void* RemoveNthItem(int n) override { return _tree.RemoveNthItem(n); }
  void* RemoveFirstItem() override { return _tree.RemoveFirstItem(); }
  void* RemoveLastItem() override { return _tree.RemoveLastItem(); }
  void DeleteItems(void (*free)(void*)) override { _tree.DeleteItems(free); }
  void DeleteItems(int (*compare)(void*, void*), void* key, void (*free)(void*)) override;
  void DeleteItems(UTComparator* comparator, void* key, void (*free)(void*)) override;
  KOVACursor* NewCursor() override;
  using KOVAContainer::DeleteItems;
  using KOVAContainer::RemoveItems;

  KOVAAVLTreeNode* GetRootNode() const { return _tree.GetRootNode(); }
  // The height of the root (0 when empty).
  int GetHeight() const { return _tree.GetRootNode() ? _tree.GetRootNode()->GetHeight() : 0; }

  // Free callback: deletes a heap tree, never its items; null ignored.
  static void Delete(void* tree);

private:
  friend class KOVAAVLTreeCursor;
  UTAVLTree _tree;
};

// In-order cursor on a tree (not owned). ResetInPosition(n): n > 0 the n-th item from the
// first, n < 0 the |n|-th from the last, otherwise unchanged. ResetOnItem: the node the compare
// callback finds, else on no item with both flags set. After RemoveItemAndDecrement the cursor
// stands on the item that preceded the removed one.
class KOVAAVLTreeCursor : public KOVACursor {
public:
  explicit KOVAAVLTreeCursor(KOVAAVLTree* tree) : _tree(tree), _cursor(tree->_tree) {}
  ~KOVAAVLTreeCursor() override {}

  bool IsBeforeFirstItem() override { return _cursor.IsBeforeFirstItem(); }
  bool IsAfterLastItem() override { return _cursor.IsAfterLastItem(); }
  bool IsOnFirstItem() override { return _cursor.IsOnFirstItem(); }
  bool IsOnLastItem() override { return _cursor.IsOnLastItem(); }
  void ResetOnFirstItem() override { _cursor.ResetOnFirstItem(); }
  void ResetOnLastItem() override { _cursor.ResetOnLastItem(); }
  void ResetInPosition(int n) override { _cursor.ResetInPosition(n); }
  void ResetOnItem(void* item) override;
  void Increment() override { _cursor.Increment(); }
  void Decrement() override { _cursor.Decrement(); }
  void* GetItem() override { return _cursor.GetItem(); }
  void* RemoveItemAndIncrement() override { return _cursor.RemoveItemAndIncrement(); }
  void* RemoveItemAndDecrement() override { return _cursor.RemoveItemAndDecrement(); }

private:
  KOVAAVLTree* _tree;
  UTAVLTreeCursor _cursor;
};
