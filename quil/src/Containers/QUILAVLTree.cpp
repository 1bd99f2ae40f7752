// QUILAVLTree: the height-balanced search tree. Insertion and removal walk one path and rebalance
// it bottom-up through father links; a node leaves the tree only through _RemoveNode, so cursor
// removals and RemoveNthItem take out the very node they point at.
#include "quil/src/Containers/QUILAVLTree.h"

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILAVLTreeCursor.h"
#include "quil/src/Containers/QUILComparator.h"
#include "quil/src/Containers/QUILContainerNew.h"
#include "quil/src/Containers/QUILList.h"

namespace {

// Frees a subtree in post-order, passing each item to d first (when given).
void DeleteSubtree(QUILAVLTreeNode* node, QUILDeleteFunction d) {
  if (!node)
    return;
  DeleteSubtree(node->GetLeftSon(), d);
  DeleteSubtree(node->GetRightSon(), d);
  if (d)
    d(node->GetItem());
  delete node;
}

} // namespace

// A new node is a leaf of height 1. Linked nodes thus have heights of at least 1, which leaves 0
// free as the removal mark of _DeleteMatchingItems.
QUILAVLTreeNode::QUILAVLTreeNode(void* item)
    : _item(item), _leftSon(nullptr), _rightSon(nullptr), _father(nullptr), _height(1) {
  QUILMemoryManager::TraceNew(this, "QUILAVLTreeNode");
}

QUILAVLTreeNode::~QUILAVLTreeNode() {
  QUILMemoryManager::TraceDelete(this, "QUILAVLTreeNode");
}

QUILAVLTreeNode* QUILAVLTreeNode::GetFirstNode() {
  QUILAVLTreeNode* node = this;
  while (node->_leftSon)
    node = node->_leftSon;
  return node;
}

QUILAVLTreeNode* QUILAVLTreeNode::GetLastNode() {
  QUILAVLTreeNode* node = this;
  while (node->_rightSon)
    node = node->_rightSon;
  return node;
}

// The successor in order is the leftmost node of the right subtree or, without one, the first
// ancestor reached from its left side. With 2 over 1 and 3, node 1 gives 2, while node 3 climbs to
// the root and gives null. This relies on the root having no father.
QUILAVLTreeNode* QUILAVLTreeNode::GetNextNode() {
  if (_rightSon)
    return _rightSon->GetFirstNode();
  QUILAVLTreeNode* node = this;
  while (node->_father && node->_father->_rightSon == node)
    node = node->_father;
  return node->_father;
}

// Mirror of GetNextNode: the rightmost node on the left, or else the first ancestor reached from
// its right side; null before the first node.
QUILAVLTreeNode* QUILAVLTreeNode::GetPreviousNode() {
  if (_leftSon)
    return _leftSon->GetLastNode();
  QUILAVLTreeNode* node = this;
  while (node->_father && node->_father->_leftSon == node)
    node = node->_father;
  return node->_father;
}

bool QUILAVLTreeNode::DoesContainItem(QUILCompareFunction f, void* item) {
  // Equal items may lie on both sides of an equal node after rotations, so among them both
  // sons are searched for the very pointer.
  int r = f(_item, item);
  if (r > 0)
    return _leftSon && _leftSon->DoesContainItem(f, item);
  if (r < 0)
    return _rightSon && _rightSon->DoesContainItem(f, item);
  if (_item == item)
    return true;
  if (_leftSon && _leftSon->DoesContainItem(f, item))
    return true;
  return _rightSon && _rightSon->DoesContainItem(f, item);
}

// The stored item is the first argument of f, so a positive result leads left. f must agree with
// the order of the tree, or whole subtrees holding a match are passed by. Among equal items the
// highest on the path is found, not necessarily the first in order.
QUILAVLTreeNode* QUILAVLTreeNode::LookForNodeOfItem(QUILCompareFunction f, void* datum) {
  QUILAVLTreeNode* node = this;
  while (node) {
    int r = f(node->_item, datum);
    if (r == 0)
      return node;
    node = r > 0 ? node->_leftSon : node->_rightSon;
  }
  return nullptr;
}

QUILAVLTreeNode* QUILAVLTreeNode::LookForNodeOfItem(QUILComparator* c, void* datum) {
  QUILAVLTreeNode* node = this;
  while (node) {
    int r = c->Compare(node->_item, datum);
    if (r == 0)
      return node;
    node = r > 0 ? node->_leftSon : node->_rightSon;
  }
  return nullptr;
}

// Reads the stored heights of the sons, so these must be up to date: work goes from the bottom up.
void QUILAVLTreeNode::UpdateHeight() {
  int left = _HeightOf(_leftSon);
  int right = _HeightOf(_rightSon);
  _height = 1 + (left > right ? left : right);
}

// Lifts the left son above this node and returns it as the new top: 3 over 2 over 1 becomes 2 over
// 1 and 3. The order of the items is kept. The old father's link to its son is left to the caller,
// which must store the returned node there.
QUILAVLTreeNode* QUILAVLTreeNode::RotateRight() {
  QUILAVLTreeNode* left = _leftSon;
  left->_father = _father;
  _leftSon = left->_rightSon;
  if (_leftSon)
    _leftSon->_father = this;
  left->_rightSon = this;
  _father = left;
  // This node is now below the former left son, so its height has to be computed first.
  UpdateHeight();
  left->UpdateHeight();
  return left;
}

// Mirror of RotateRight, with the same duty for the caller: 1 over 2 over 3, leaning right,
// becomes 2 over 1 and 3.
QUILAVLTreeNode* QUILAVLTreeNode::RotateLeft() {
  QUILAVLTreeNode* right = _rightSon;
  right->_father = _father;
  _rightSon = right->_leftSon;
  if (_rightSon)
    _rightSon->_father = this;
  right->_leftSon = this;
  _father = right;
  UpdateHeight();
  right->UpdateHeight();
  return right;
}

// For a left son that leans right: 3 over 1, with 2 as right son of 1, first becomes 3 over 2 over
// 1, then 2 over 1 and 3. A single rotation would only move the lean to the other side.
QUILAVLTreeNode* QUILAVLTreeNode::RotateLeftRight() {
  _leftSon = _leftSon->RotateLeft();
  return RotateRight();
}

QUILAVLTreeNode* QUILAVLTreeNode::RotateRightLeft() {
  _rightSon = _rightSon->RotateRight();
  return RotateLeft();
}

// Returns the top of the subtree, which may be another node, with its height up to date. Both sons
// must already be balanced, as one step corrects a difference of 2 only.
QUILAVLTreeNode* QUILAVLTreeNode::Balance() {
  int left = _HeightOf(_leftSon);
  int right = _HeightOf(_rightSon);
  // When the higher son's two sons are equally high (possible after a removal only), the single
  // rotation is the one that leaves every node balanced.
  if (left >= right + 2) {
    // With a right son of height 1 and a left son whose two sons both have height 2, RotateRight
    // leaves this node with 2 against 1 and the new top with 2 against 3.
    if (_HeightOf(_leftSon->_leftSon) >= _HeightOf(_leftSon->_rightSon))
      return RotateRight();
    return RotateLeftRight();
  }
  if (right >= left + 2) {
    if (_HeightOf(_rightSon->_rightSon) >= _HeightOf(_rightSon->_leftSon))
      return RotateLeft();
    return RotateRightLeft();
  }
  // Even without a rotation the height may have changed through a son, and the ancestors depend on
  // it.
  UpdateHeight();
  return this;
}

QUILAVLTree::QUILAVLTree(QUILCompareFunction f)
    : _CompareItems(f), _rootNode(nullptr), _numberOfItems(0) {
  QUILMemoryManager::TraceNew(this, "QUILAVLTree");
}

QUILAVLTree::~QUILAVLTree() {
  QUILMemoryManager::TraceDelete(this, "QUILAVLTree");
  // Only the nodes are freed; the items stay with whoever owns them.
  DeleteSubtree(_rootNode, nullptr);
}

QUILAVLTree* QUILAVLTree::Copy() {
  QUILAVLTree* copy = QUILContainerNew<QUILAVLTree>(_CompareItems);
  if (!copy || !_rootNode)
    return copy;
  // The copy holds the same item pointers. Going in order keeps equal items in their sequence,
  // since InsertItem puts each new one after its equals.
  for (QUILAVLTreeNode* node = _rootNode->GetFirstNode(); node; node = node->GetNextNode())
    copy->InsertItem(node->_item);
  return copy;
}

QUILAVLTree* QUILAVLTree::CopyWithItems(QUILCopyFunction c) {
  QUILAVLTree* copy = QUILContainerNew<QUILAVLTree>(_CompareItems);
  if (!copy || !_rootNode)
    return copy;
  // Each copied item is placed by its own comparison, so c should give items that compare like
  // their originals.
  for (QUILAVLTreeNode* node = _rootNode->GetFirstNode(); node; node = node->GetNextNode())
    copy->InsertItem(c(node->_item));
  return copy;
}

int QUILAVLTree::GetNumberOfItems() {
  return _numberOfItems;
}

void* QUILAVLTree::GetFirstItem() {
  return _rootNode ? _rootNode->GetFirstNode()->_item : nullptr;
}

void* QUILAVLTree::GetLastItem() {
  return _rootNode ? _rootNode->GetLastNode()->_item : nullptr;
}

void* QUILAVLTree::GetNthItem(int n) {
  QUILAVLTreeNode* node = _GetNthNode(n);
  return node ? node->_item : nullptr;
}

bool QUILAVLTree::DoesContainItem(void* item) {
  // Looks for this very pointer: an equal item at another address does not count, unlike in
  // LookForItem.
  return _rootNode && _rootNode->DoesContainItem(_CompareItems, item);
}

void* QUILAVLTree::LookForItem(QUILCompareFunction g, void* datum) {
  QUILAVLTreeNode* node = _rootNode ? _rootNode->LookForNodeOfItem(g, datum) : nullptr;
  return node ? node->_item : nullptr;
}

void* QUILAVLTree::LookForItem(QUILComparator* c, void* datum) {
  QUILAVLTreeNode* node = _rootNode ? _rootNode->LookForNodeOfItem(c, datum) : nullptr;
  return node ? node->_item : nullptr;
}

void QUILAVLTree::InsertItem(void* item) {
  QUILAVLTreeNode* leaf = QUILContainerNew<QUILAVLTreeNode>(item);
  if (!leaf)
    return;
  // Counted only once the node exists, so a failed allocation leaves the tree as it was.
  ++_numberOfItems;
  if (!_rootNode) {
    _rootNode = leaf;
    return;
  }
  // An item equal to stored ones goes to their right, so that it follows them in order.
  QUILAVLTreeNode* node = _rootNode;
  for (;;) {
    // son points at the link itself, so a single assignment hangs the leaf on either side.
    QUILAVLTreeNode** son =
        _CompareItems(node->_item, item) <= 0 ? &node->_rightSon : &node->_leftSon;
    if (!*son) {
      *son = leaf;
      leaf->_father = node;
      break;
    }
    node = *son;
  }
  // The leaf already has its right height; the first node that can be out of balance is its
  // father.
  _BalanceUpFrom(node);
}

void QUILAVLTree::RemoveItem(void* item) {
  // At most one node goes, the first equal one met from the root; its item may be another pointer
  // than the one given. The item is not freed.
  QUILAVLTreeNode* node = _rootNode ? _rootNode->LookForNodeOfItem(_CompareItems, item) : nullptr;
  if (node)
    _RemoveNode(node);
}

void* QUILAVLTree::RemoveNthItem(int n) {
  QUILAVLTreeNode* node = _GetNthNode(n);
  if (!node)
    return nullptr;
  // The item is read first, because _RemoveNode either frees the node or gives it another item.
  void* item = node->_item;
  _RemoveNode(node);
  return item;
}

void* QUILAVLTree::RemoveFirstItem() {
  if (!_rootNode)
    return nullptr;
  QUILAVLTreeNode* node = _rootNode->GetFirstNode();
  void* item = node->_item;
  _RemoveNode(node);
  return item;
}

void* QUILAVLTree::RemoveLastItem() {
  if (!_rootNode)
    return nullptr;
  QUILAVLTreeNode* node = _rootNode->GetLastNode();
  void* item = node->_item;
  _RemoveNode(node);
  return item;
}

void QUILAVLTree::DeleteItems(QUILDeleteFunction d) {
  // The tree is emptied before the walk, so d already finds it with no items if it looks.
  QUILAVLTreeNode* root = _rootNode;
  _rootNode = nullptr;
  _numberOfItems = 0;
  DeleteSubtree(root, d);
}

void QUILAVLTree::DeleteItems(QUILCompareFunction g, void* datum, QUILDeleteFunction d) {
  // Every item is tested, without use of the order, so g may select by a criterion unrelated to
  // the sorting of the tree.
  _DeleteMatchingItems([&](void* item) { return g(item, datum) == 0; }, d);
}

void QUILAVLTree::DeleteItems(QUILComparator* c, void* datum, QUILDeleteFunction d) {
  _DeleteMatchingItems([&](void* item) { return c->Compare(item, datum) == 0; }, d);
}

template <class Match> void QUILAVLTree::_DeleteMatchingItems(Match match, QUILDeleteFunction d) {
  // The items are visited in post-order, each matching one passed to d as it is met and marked
  // by a height of 0; then the kept nodes, in order, are hung again as a balanced tree. One pass
  // over the tree, and the balance holds however many nodes went.
  struct Walk {
    Match& match;
    QUILDeleteFunction d;
    int removed;
    QUILAVLTreeNode* chain;
    QUILAVLTreeNode** tail;

    void Mark(QUILAVLTreeNode* node) {
      if (!node)
        return;
      Mark(node->_leftSon);
      Mark(node->_rightSon);
      if (match(node->_item)) {
        // Each item is matched before it goes to d and is not looked at afterwards, so d may free
        // it. Here d is called untested and must be present.
        d(node->_item);
        node->_height = 0;
        ++removed;
      }
    }
    // In order: kept nodes are chained through their right sons, marked ones freed.
    void Chain(QUILAVLTreeNode* node) {
      if (!node)
        return;
      Chain(node->_leftSon);
      // The right son is saved because the node is about to be freed or its right link reused for
      // the chain. The left and father links of kept nodes go stale until _BuildBalanced sets
      // them.
      QUILAVLTreeNode* right = node->_rightSon;
      if (node->_height == 0) {
        delete node;
      } else {
        node->_rightSon = nullptr;
        *tail = node;
        // tail is the address of the link to fill next: at first the chain head, then the right
        // link of the last kept node.
        tail = &node->_rightSon;
      }
      Chain(right);
    }
  };
  Walk walk{match, d, 0, nullptr, nullptr};
  // Set after the initialisation, since it points into walk itself.
  walk.tail = &walk.chain;
  walk.Mark(_rootNode);
  // Without a match no height was overwritten, so the tree is still intact.
  if (walk.removed == 0)
    return;
  walk.Chain(_rootNode);
  // The new count must equal the length of the chain, as _BuildBalanced takes exactly that many
  // nodes.
  _numberOfItems -= walk.removed;
  QUILAVLTreeNode* chain = walk.chain;
  _rootNode = _BuildBalanced(_numberOfItems, &chain);
  // The new root may still carry a father from its former place, where GetNextNode and
  // _BalanceUpFrom would climb on.
  if (_rootNode)
    _rootNode->_father = nullptr;
}

QUILAVLTreeNode* QUILAVLTree::_BuildBalanced(int n, QUILAVLTreeNode** chain) {
  // Halves differ by one node at most, so every node ends balanced; depth is log n.
  if (n <= 0)
    return nullptr;
  // The chain is consumed in order: the left half takes its nodes first, which leaves the middle
  // one at the head. For n = 4 the left side gets 2 nodes, the third becomes the top and the right
  // side gets 1.
  QUILAVLTreeNode* left = _BuildBalanced(n / 2, chain);
  // The chain moves on before this node's right link, which holds the rest of it, is overwritten.
  QUILAVLTreeNode* node = *chain;
  *chain = node->_rightSon;
  node->_leftSon = left;
  if (left)
    left->_father = node;
  QUILAVLTreeNode* right = _BuildBalanced(n - 1 - n / 2, chain);
  node->_rightSon = right;
  if (right)
    right->_father = node;
  node->UpdateHeight();
  return node;
}

QUILList* QUILAVLTree::CopyAsList() {
  QUILList* list = QUILContainerNew<QUILList>();
  if (!list || !_rootNode)
    return list;
  for (QUILAVLTreeNode* node = _rootNode->GetFirstNode(); node; node = node->GetNextNode())
    list->InsertItemLast(node->_item);
  return list;
}

QUILAVLTree* QUILAVLTree::BuildUnion(QUILContainer* other) {
  // This tree is not changed: the operation runs on a copy that holds the same item pointers. The
  // two methods below work likewise.
  QUILAVLTree* result = Copy();
  if (result)
    result->Add(other);
  return result;
}

QUILAVLTree* QUILAVLTree::BuildIntersection(QUILContainer* other) {
  QUILAVLTree* result = Copy();
  if (result)
    result->Select(other);
  return result;
}

QUILAVLTree* QUILAVLTree::BuildDifference(QUILContainer* other) {
  QUILAVLTree* result = Copy();
  if (result)
    result->Subtract(other);
  return result;
}

QUILCursor* QUILAVLTree::NewCursor() {
  return QUILContainerNew<QUILAVLTreeCursor>(this);
}

// Tells the caller what became of the node: null when it was freed, or the node itself when it
// stays in the tree with the item that came just before the removed one. In the second case
// another node is freed, so pointers to that one become invalid.
QUILAVLTreeNode* QUILAVLTree::_RemoveNode(QUILAVLTreeNode* node) {
  --_numberOfItems;
  QUILAVLTreeNode* father = node->_father;
  if (!node->_leftSon || !node->_rightSon) {
    // With one son at most, that son or null moves up into the place of the node.
    _ReplaceSon(father, node, node->_leftSon ? node->_leftSon : node->_rightSon);
    delete node;
    _BalanceUpFrom(father);
    return nullptr;
  }
  // Two sons: the greatest node of the left subtree gives its item to this node and goes.
  QUILAVLTreeNode* greatest = node->_leftSon->GetLastNode();
  // Removing 5 over 3, with 2 and 4 below 3 and a right son to 5, puts 4 into the node of 5 and
  // frees the old node of 4. The order holds, because nothing lies between the two items.
  node->_item = greatest->_item;
  QUILAVLTreeNode* greatestFather = greatest->_father;
  // The greatest node has no right son, so its left son can take its place. Its father may be the
  // given node itself, when the left son has no right son.
  _ReplaceSon(greatestFather, greatest, greatest->_leftSon);
  delete greatest;
  // Heights change first at the father of the freed node, which can lie well below the given node,
  // so balancing starts there.
  _BalanceUpFrom(greatestFather);
  return node;
}

// Climbs to the root, balancing each node on the way and linking the returned top in its place.
// Null does nothing, as after the removal of a root with one son at most.
void QUILAVLTree::_BalanceUpFrom(QUILAVLTreeNode* node) {
  while (node) {
    // The father and the side are noted before Balance, since a rotation gives the node a new
    // father.
    QUILAVLTreeNode* father = node->_father;
    bool isLeftSon = father && father->_leftSon == node;
    QUILAVLTreeNode* top = node->Balance();
    if (!father)
      _rootNode = top;
    else if (isLeftSon)
      father->_leftSon = top;
    else
      father->_rightSon = top;
    node = father;
  }
}

void QUILAVLTree::_ReplaceSon(QUILAVLTreeNode* father, QUILAVLTreeNode* node,
                              QUILAVLTreeNode* replacement) {
  // Changes links only: the node is not freed and heights are not updated, which is left to
  // _BalanceUpFrom.
  if (!father)
    _rootNode = replacement;
  else if (father->_leftSon == node)
    father->_leftSon = replacement;
  else
    father->_rightSon = replacement;
  if (replacement)
    replacement->_father = father;
}

QUILAVLTreeNode* QUILAVLTree::_GetNthNode(int n) {
  // Positions count from 1. The test also rejects an empty tree, so the root is present below.
  if (n < 1 || n > _numberOfItems)
    return nullptr;
  // Walked from the nearer end.
  QUILAVLTreeNode* node;
  // With 10 items, position 6 takes 5 steps from the first node and position 7 takes 3 from the
  // last.
  if (n <= _numberOfItems / 2 + 1) {
    node = _rootNode->GetFirstNode();
    for (int i = 1; i < n; ++i)
      node = node->GetNextNode();
  } else {
    node = _rootNode->GetLastNode();
    for (int i = _numberOfItems; i > n; --i)
      node = node->GetPreviousNode();
  }
  return node;
}
