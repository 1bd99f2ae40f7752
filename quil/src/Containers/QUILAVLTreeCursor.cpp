// QUILAVLTreeCursor: in-order walking of a QUILAVLTree through son and father links.
#include "quil/src/Containers/QUILAVLTreeCursor.h"

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "quil/src/Containers/QUILContainerNew.h"

// Walks the tree with one node pointer and two end flags. A new cursor stands nowhere, with both
// flags set, until a reset puts it on a node; stepping off an end clears the node and leaves just
// that end's flag set. Steps do nothing without a node, so only a reset brings the cursor back.
// Items removed by other means may free the node held here, so reset the cursor after such a
// change.
QUILAVLTreeCursor::QUILAVLTreeCursor(QUILAVLTree* tree)
    : _tree(tree), _node(nullptr), _isBeforeFirst(true), _isAfterLast(true) {
  QUILMemoryManager::TraceNew(this, "QUILAVLTreeCursor");
}

QUILAVLTreeCursor::~QUILAVLTreeCursor() {
  QUILMemoryManager::TraceDelete(this, "QUILAVLTreeCursor");
}

QUILAVLTreeCursor* QUILAVLTreeCursor::Copy() {
  QUILAVLTreeCursor* copy = QUILContainerNew<QUILAVLTreeCursor>(_tree);
  if (copy)
    copy->ResetOnCursor(this);
  return copy;
}

void QUILAVLTreeCursor::ResetOnCursor(QUILAVLTreeCursor* other) {
  if (!other)
    return;
  _tree = other->_tree;
  _node = other->_node;
  _isBeforeFirst = other->_isBeforeFirst;
  _isAfterLast = other->_isAfterLast;
}

bool QUILAVLTreeCursor::IsBeforeFirstItem() {
  return _isBeforeFirst;
}

bool QUILAVLTreeCursor::IsAfterLastItem() {
  return _isAfterLast;
}

bool QUILAVLTreeCursor::IsOnFirstItem() {
  // The node is tested first because an empty tree has a null root.
  return _node && _node == _tree->_rootNode->GetFirstNode();
}

bool QUILAVLTreeCursor::IsOnLastItem() {
  return _node && _node == _tree->_rootNode->GetLastNode();
}

void QUILAVLTreeCursor::ResetOnFirstItem() {
  _node = _tree->_rootNode ? _tree->_rootNode->GetFirstNode() : nullptr;
  _isBeforeFirst = _isAfterLast = (_node == nullptr);
}

void QUILAVLTreeCursor::ResetOnLastItem() {
  _node = _tree->_rootNode ? _tree->_rootNode->GetLastNode() : nullptr;
  _isBeforeFirst = _isAfterLast = (_node == nullptr);
}

void QUILAVLTreeCursor::ResetInPosition(int n) {
  long long count = _tree->_numberOfItems;
  // The count is held and n negated in long long, since INT_MIN has no positive int counterpart.
  // With five items, n = -2 starts on the fifth and steps back once, to the fourth.
  if (n > 0 && n <= count) {
    ResetOnFirstItem();
    for (int i = 1; i < n; ++i)
      Increment();
  } else if (n < 0 && -static_cast<long long>(n) <= count) {
    ResetOnLastItem();
    for (int i = -1; i > n; --i)
      Decrement();
  }
}

void QUILAVLTreeCursor::ResetOnItem(void* item) {
  QUILAVLTreeNode* root = _tree->_rootNode;
  _node = root ? root->LookForNodeOfItem(_tree->_CompareItems, item) : nullptr;
  _isBeforeFirst = _isAfterLast = (_node == nullptr);
}

void QUILAVLTreeCursor::Increment() {
  if (!_node)
    return;
  _node = _node->GetNextNode();
  _isBeforeFirst = false;
  _isAfterLast = (_node == nullptr);
}

void QUILAVLTreeCursor::Decrement() {
  if (!_node)
    return;
  _node = _node->GetPreviousNode();
  _isBeforeFirst = (_node == nullptr);
  _isAfterLast = false;
}

void* QUILAVLTreeCursor::GetItem() {
  return _node ? _node->_item : nullptr;
}

void* QUILAVLTreeCursor::RemoveItemAndIncrement() {
  if (!_node)
    return nullptr;
  QUILAVLTreeNode* node = _node;
  void* item = node->_item;
  // The following node is never the one freed: a node with two sons keeps its place and takes
  // its predecessor's item, and rotations move nodes, not items.
  Increment();
  _tree->_RemoveNode(node);
  return item;
}

void* QUILAVLTreeCursor::RemoveItemAndDecrement() {
  if (!_node)
    return nullptr;
  QUILAVLTreeNode* node = _node;
  void* item = node->_item;
  // The step needs node's links, so it precedes the removal. With 1, 2, 3 and 2 at the root, it
  // goes to the node of 1, which _RemoveNode frees after moving 1 into the root node.
  Decrement();
  // With two sons, the predecessor's node is the one freed and its item moves into node.
  QUILAVLTreeNode* holder = _tree->_RemoveNode(node);
  // A null holder means that node itself was freed, and the step has already placed the cursor.
  if (holder)
    _node = holder;
  return item;
}
