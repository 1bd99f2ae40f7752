// UTAVLTree: balanced tree of untyped items ordered by a compare callback; cursors walk it in
// order. The name tables of the tool chain and the maps of the toolkit live in such trees.
#pragma once

#include <cstddef>

#include "utility/UTCursor.h"

class UTAVLTree;
class UTAVLTreeCursor;
class UTList;

// One node of the tree. Invariant: a node's height is one more than the greater height of its
// sons (an absent son counts 0). Structural operations return the new root of their subtree,
// whose father is the father of the subtree's old root; the caller relinks it.
class UTAVLTreeNode {
public:
  UTAVLTreeNode(void* item);
  // perf: the name tables of a large model hold millions of nodes: they come from a pool of
  // equal blocks (UTFixedPool), without an allocator header each.
  static void* operator new(std::size_t size);
  static void operator delete(void* node, std::size_t size);

  UTAVLTreeNode* GetLeftSon() const { return _left; }
  UTAVLTreeNode* GetRightSon() const { return _right; }
  UTAVLTreeNode* GetFather() const { return _father; }
  void* GetItem() const { return _item; }
  int GetHeight() const { return _height; }

  void* GetFirstItem();
  void* GetLastItem();
  // In-order count-down of *n; the item whose turn comes when *n is 1, or null.
  void* GetNthItem(int* n);
  // That very pointer is stored in this subtree; all items equal to it are examined.
  bool Contains(int (*order)(void*, void*), void* item);
  // First item on the path from this node giving 0 with (stored item, key), or null.
  void* LookForItem(int (*compare)(void*, void*), void* key);
  UTAVLTreeNode* LookForNodeOfItem(int (*compare)(void*, void*), void* key);
  // Node, then left subtree, then right subtree; the callback need not agree with the order.
  void* SearchItem(int (*compare)(void*, void*), void* key);

  int UpdateHeight();
  UTAVLTreeNode* RotateRight();
  UTAVLTreeNode* RotateLeft();
  UTAVLTreeNode* RotateLeftRight();
  UTAVLTreeNode* RotateRightLeft();
  UTAVLTreeNode* Balance();

  UTAVLTreeNode* InsertItem(UTAVLTree& tree, UTAVLTreeNode* node);
  // Clears *inserted when an equal item is met; nothing is inserted then.
  UTAVLTreeNode* InsertItemUnique(UTAVLTree& tree, UTAVLTreeNode* node, bool* inserted);
  UTAVLTreeNode* RemoveItem(UTAVLTree& tree, void* item);
  // The smallest / largest item goes to *item (null when none); its node is deleted.
  UTAVLTreeNode* RemoveFirstItem(UTAVLTree& tree, void** item);
  UTAVLTreeNode* RemoveLastItem(UTAVLTree& tree, void** item);
  UTAVLTreeNode* GetAndRemoveMaximumItem(void** item);
  // Left subtree, right subtree, then the node: free (when not null) on each item, nodes deleted.
  static void DeleteItems(UTAVLTreeNode* node, void (*free)(void*));
  UTAVLTreeNode* CompareAndDeleteItems(int (*compare)(void*, void*), void* key, int* itemNumber,
                                       void (*free)(void*));

private:
  friend class UTAVLTree;
  friend class UTAVLTreeCursor;
  UTAVLTreeNode* SearchNode(int (*compare)(void*, void*), void* key);
  static int HeightOf(UTAVLTreeNode* node) { return node ? node->_height : 0; }
  void SetLeft(UTAVLTreeNode* son);
  void SetRight(UTAVLTreeNode* son);
  // Unlinks this node, whose sons are both absent or one present; returns the son.
  UTAVLTreeNode* DetachWithOneSon();

  void* _item;
  UTAVLTreeNode* _left;
  UTAVLTreeNode* _right;
  UTAVLTreeNode* _father;
  int _height;
};

// Invariant: an in-order walk gives the items in ascending callback order, equal items in the
// order of their insertion; the heights of a node's sons differ by at most one. The tree owns
// its nodes, never its items.
class UTAVLTree {
public:
  UTAVLTree(int (*order)(void*, void*));
  ~UTAVLTree();

  bool IsEmpty() const { return _itemNumber == 0; }
  int GetItemNumber() const { return _itemNumber; }
  UTAVLTreeNode* GetRootNode() const { return _root; }
  void* GetFirstItem() const;
  void* GetLastItem() const;
  // 1-based in-order position; null for 0, negative or too large positions.
  void* GetNthItem(int n) const;
  // 1-based position of that very pointer, 0 when absent.
  int GetItemPosition(void* item) const;
  // New heap cursor; the caller deletes it.
  UTAVLTreeCursor* NewCursor();

  // New heap tree with the same order and items; the caller owns it.
  UTAVLTree* Copy() const;
  // New heap tree holding the copy of each item (null copies included); the caller owns it.
  UTAVLTree* CopyWithItems(void* (*copy)(void*)) const;
  // New heap list of the items in ascending order; the caller owns it.
  UTList* CopyAsList() const;
  // Appends the items in ascending order to the end of the list.
  void CollectItems(UTList& list) const;

  bool Contains(void* item) const;
  void* LookForItem(int (*compare)(void*, void*), void* key) const;
  void* SearchItem(int (*compare)(void*, void*), void* key) const;

  // Duplicates allowed: a new item goes after the items equal to it.
  void InsertItem(void* item);
  // True when inserted (no equal item stored); also written to *inserted when not null.
  bool InsertItemUnique(void* item, bool* inserted = nullptr);
  void InsertItems(UTAVLTree& other);
  void InsertList(UTList& list);
  // Removes one stored item equal to the given one (the first on the path from the root).
  void RemoveItem(void* item);
  void* RemoveFirstItem();
  void* RemoveLastItem();
  void* RemoveNthItem(int n);
  void CompareAndRemoveItems(int (*compare)(void*, void*), void* key);
  void CompareAndDeleteItems(int (*compare)(void*, void*), void* key, void (*free)(void*));
  // Frees the items (left subtree, right subtree, node) and empties the tree.
  void DeleteItems(void (*free)(void*));
  void RemoveItems();
  // DeleteItems, then deletes this heap tree.
  void DeleteWithItems(void (*free)(void*));

  // Set operations; membership is pointer identity.
  void Addition(UTAVLTree& other);
  void Subtraction(UTAVLTree& other);
  void Selection(UTAVLTree& other);
  UTAVLTree* BuildUnion(UTAVLTree& other) const;
  UTAVLTree* BuildDifference(UTAVLTree& other) const;
  UTAVLTree* BuildIntersection(UTAVLTree& other) const;
  int GetUnionItemNumber(UTAVLTree& other) const;
  int GetIntersectionItemNumber(UTAVLTree& other) const;
  int GetDifferenceItemNumber(UTAVLTree& other) const;

  int CompareItems(void* a, void* b) const { return _order(a, b); }
  void DecrementItemNumber() { --_itemNumber; }

  // Free callback for heap trees: nodes deleted, items untouched; null ignored.
  static void Free(void* tree);

private:
  friend class UTAVLTreeCursor;
  UTAVLTree(UTAVLTree const&) = delete;
  UTAVLTree& operator=(UTAVLTree const&) = delete;
  // Unlinks that very node (or, with two sons, the node of its in-order predecessor after moving
  // that item into it) and rebalances up to the root.
  void RemoveNode(UTAVLTreeNode* node);
  void SetRoot(UTAVLTreeNode* root);

  int (*_order)(void*, void*);
  UTAVLTreeNode* _root;
  int _itemNumber;
};

// In-order cursor. It does not follow changes made to the tree by others; its own removals keep
// it on a live node of the tree or off the tree.
class UTAVLTreeCursor : public UTCursor {
public:
  UTAVLTreeCursor(UTAVLTree* tree);
  UTAVLTreeCursor(UTAVLTree& tree);
  ~UTAVLTreeCursor() override;

  bool IsBeforeFirstItem() override;
  bool IsAfterLastItem() override;
  bool IsOnFirstItem() override;
  bool IsOnLastItem() override;
  void ResetOnFirstItem() override;
  void ResetOnLastItem() override;
  // n > 0 counts from the smallest item, n < 0 from the largest; no change when out of range.
  void ResetInPosition(int n) override;
  // First node on the path from the root whose item compares equal; off the tree when none.
  void ResetOnItem(void* item) override;
  void Increment() override;
  void Decrement() override;
  void* GetItem() override;
  // Both return the removed item (not freed), or null when the cursor stands on none.
  void* RemoveItemAndIncrement() override;
  void* RemoveItemAndDecrement() override;

  // New heap cursor at the same place; the caller deletes it.
  UTAVLTreeCursor* Copy() const;
  void ResetOnCursor(UTAVLTreeCursor& other);

private:
  UTAVLTree* _tree;
  UTAVLTreeNode* _current;
  bool _beforeFirst;
  bool _afterLast;
};
