// QUILAVLTree: ordered container of untyped item pointers in a height-balanced search tree;
// tables searched by a key (patterns by code, elements by name) and collections walked in order.
#pragma once

#include "quil/src/Basics/QUILEnv.h"
#include "quil/src/Containers/QUILContainer.h"

class QUILAVLTree;
class QUILAVLTreeCursor;
class QUILList;

// One node of a tree; only the tree and its cursors change it.
class QUILAVLTreeNode {
public:
  explicit QUILAVLTreeNode(void* item);
  QUILAVLTreeNode(const QUILAVLTreeNode&) = delete;
  QUILAVLTreeNode& operator=(const QUILAVLTreeNode&) = delete;
  ~QUILAVLTreeNode();

  QUILAVLTreeNode* GetLeftSon() { return _leftSon; }
  QUILAVLTreeNode* GetRightSon() { return _rightSon; }
  QUILAVLTreeNode* GetFather() { return _father; }
  void* GetItem() { return _item; }
  // 1 for a leaf; 1 plus the greater height of the sons otherwise.
  int GetHeight() { return _height; }

protected:
  // Leftmost and rightmost nodes of this subtree.
  QUILAVLTreeNode* GetFirstNode();
  QUILAVLTreeNode* GetLastNode();
  // In-order neighbours through son and father links; null past either end.
  QUILAVLTreeNode* GetNextNode();
  QUILAVLTreeNode* GetPreviousNode();
  // The very pointer among the items of this subtree, searched by the order f.
  bool DoesContainItem(QUILCompareFunction f, void* item);
  // Descent rule: f(node item, datum) above 0 goes left, below 0 right; the first node met with
  // 0 is the answer.
  QUILAVLTreeNode* LookForNodeOfItem(QUILCompareFunction f, void* datum);
  QUILAVLTreeNode* LookForNodeOfItem(QUILComparator* c, void* datum);
  void UpdateHeight();
  // Each returns the node that roots the subtree afterwards; fathers follow the son links.
  QUILAVLTreeNode* RotateRight();
  QUILAVLTreeNode* RotateLeft();
  QUILAVLTreeNode* RotateLeftRight();
  QUILAVLTreeNode* RotateRightLeft();
  // Restores the height balance of this node when its sons differ by two, else updates its
  // height; returns the root of the subtree.
  QUILAVLTreeNode* Balance();

private:
  friend class QUILAVLTree;
  friend class QUILAVLTreeCursor;

  static int _HeightOf(QUILAVLTreeNode* node) { return node ? node->_height : 0; }

  void* _item;
  QUILAVLTreeNode* _leftSon;
  QUILAVLTreeNode* _rightSon;
  QUILAVLTreeNode* _father;
  int _height;
};

// Invariant: an in-order walk meets the items in non-decreasing order of _CompareItems; father
// links mirror son links; every height is right and the sons of a node differ in height by at
// most one; _numberOfItems is the number of nodes. Equal items coexist; a new item goes after
// the equal ones already stored. Positions are 1-based in ascending order.
class QUILAVLTree : public QUILContainer {
public:
  // An empty tree ordered by f (negative when the first item comes before the second).
  explicit QUILAVLTree(QUILCompareFunction f);
  // Frees the nodes; the items stay alive.
  ~QUILAVLTree() override;
  // New tree with the same order and the same items (equal items keep their order).
  QUILAVLTree* Copy();
  // The same holding c(item) for every item, inserted in ascending order.
  QUILAVLTree* CopyWithItems(QUILCopyFunction c);

  QUILCompareFunction CompareItems() { return _CompareItems; }

  int GetNumberOfItems() override;
  void* GetFirstItem() override;
  void* GetLastItem() override;
  // Null when n is below 1 or above the count.
  void* GetNthItem(int n) override;
  // That very pointer is stored (searched by the order, then among the equal items).
  bool DoesContainItem(void* item) override;
  // Descends from the root with g(node item, datum); g must order the items as the tree does.
  void* LookForItem(QUILCompareFunction g, void* datum) override;
  void* LookForItem(QUILComparator* c, void* datum) override;
  void InsertItem(void* item) override;
  // Removes the first node met on the descent whose item compares equal to item, whether or not
  // it holds that very pointer; nothing when none.
  void RemoveItem(void* item) override;
  // Removes and returns the very n-th item; null when there is none.
  void* RemoveNthItem(int n) override;
  void* RemoveFirstItem() override;
  void* RemoveLastItem() override;
  // d on every item in post-order (left subtree, right subtree, node), count 0.
  void DeleteItems(QUILDeleteFunction d) override;
  // Visits the items in post-order; d on, and removal of, each with g(item, datum) equal to 0.
  void DeleteItems(QUILCompareFunction g, void* datum, QUILDeleteFunction d) override;
  void DeleteItems(QUILComparator* c, void* datum, QUILDeleteFunction d) override;
  using QUILContainer::DeleteItems;
  using QUILContainer::RemoveItems;

  // New list of the items in ascending order.
  QUILList* CopyAsList();
  // Copy(), then Add(other), Select(other) or Subtract(other) on the copy.
  QUILAVLTree* BuildUnion(QUILContainer* other);
  QUILAVLTree* BuildIntersection(QUILContainer* other);
  QUILAVLTree* BuildDifference(QUILContainer* other);

  // A new QUILAVLTreeCursor walking in ascending order; the caller deletes it.
  QUILCursor* NewCursor() override;

protected:
  QUILAVLTreeNode* GetRootNode() { return _rootNode; }

private:
  friend class QUILAVLTreeCursor;

  // Takes a node out of the tree and frees it. A node with two sons instead receives the item
  // of its in-order predecessor, whose node is freed; the returned node is the one that now
  // holds that predecessor item (null when the node had fewer than two sons).
  QUILAVLTreeNode* _RemoveNode(QUILAVLTreeNode* node);
  // Balances every node from node up to the root.
  void _BalanceUpFrom(QUILAVLTreeNode* node);
  // Puts replacement where node hung under its father (or at the root).
  void _ReplaceSon(QUILAVLTreeNode* father, QUILAVLTreeNode* node,
                   QUILAVLTreeNode* replacement);
  QUILAVLTreeNode* _GetNthNode(int n);
  template <class Match> void _DeleteMatchingItems(Match match, QUILDeleteFunction d);
  // Hangs the first n nodes of a chain linked through right sons as a balanced subtree.
  static QUILAVLTreeNode* _BuildBalanced(int n, QUILAVLTreeNode** chain);

  QUILCompareFunction _CompareItems;
  QUILAVLTreeNode* _rootNode;
  int _numberOfItems;
};
