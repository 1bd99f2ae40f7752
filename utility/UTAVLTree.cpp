// UTAVLTree: height-balanced binary search tree of untyped items, its nodes and its cursor.
// Recursive node operations descend one level per tree level, so their depth stays logarithmic.
#include "utility/UTAVLTree.h"

#include "utility/UTFixedPool.h"
#include "utility/UTList.h"
#include "utility/UTListCursor.h"

// ---------------------------------------------------------------------------------------------
// UTAVLTreeNode

UTAVLTreeNode::UTAVLTreeNode(void* item)
    : _item(item), _left(nullptr), _right(nullptr), _father(nullptr), _height(1) {}

// Nodes come from a pool with cells of exactly the node's size, and operator delete returns them
// to the same pool.
void* UTAVLTreeNode::operator new(std::size_t size) {
  return UTFixedPool<sizeof(UTAVLTreeNode)>::AllocateFor(size);
}

void UTAVLTreeNode::operator delete(void* node, std::size_t size) {
  UTFixedPool<sizeof(UTAVLTreeNode)>::ReleaseFor(node, size);
}

// Sets the link in both directions, since cursors climb through the father. A null son is
// accepted; the height is left for the caller to refresh.
void UTAVLTreeNode::SetLeft(UTAVLTreeNode* son) {
  _left = son;
  if (son) son->_father = this;
}

void UTAVLTreeNode::SetRight(UTAVLTreeNode* son) {
  _right = son;
  if (son) son->_father = this;
}

void* UTAVLTreeNode::GetFirstItem() {
  UTAVLTreeNode* node = this;
  while (node->_left) node = node->_left;
  return node->_item;
}

void* UTAVLTreeNode::GetLastItem() {
  UTAVLTreeNode* node = this;
  while (node->_right) node = node->_right;
  return node->_item;
}

// Walks in order and counts n down once for each item passed; 0 signals a hit, so a stored null
// item is not taken for a miss. With two items on the left and n = 3, the left side brings n down
// to 1 and this node answers.
void* UTAVLTreeNode::GetNthItem(int* n) {
  if (_left) {
    void* found = _left->GetNthItem(n);
    if (*n <= 0) return found;
  }
  if (*n == 1) {
    *n = 0;
    return _item;
  }
  --*n;
  if (_right) return _right->GetNthItem(n);
  return nullptr;
}

// Looks for the very pointer; the order only guides the descent. Inserting three equal items a, b,
// c rotates b to the top with a on its left and c on its right, so after an equal but different
// item both sides must be searched.
bool UTAVLTreeNode::Contains(int (*order)(void*, void*), void* item) {
  UTAVLTreeNode* node = this;
  while (node) {
    int c = order(node->_item, item);
    if (c < 0) {
      node = node->_right;
    } else if (c > 0) {
      node = node->_left;
    } else {
      // Equal items may sit on both sides after rotations.
      if (node->_item == item) return true;
      // Recursion covers the left side and the loop goes on with the right.
      if (node->_left && node->_left->Contains(order, item)) return true;
      node = node->_right;
    }
  }
  return false;
}

// The callback gets the stored item first and the key second, and must agree with the tree's
// order, or the descent turns the wrong way. Among equal items the one nearest the root is found,
// not necessarily the first in order.
UTAVLTreeNode* UTAVLTreeNode::LookForNodeOfItem(int (*compare)(void*, void*), void* key) {
  UTAVLTreeNode* node = this;
  while (node) {
    int c = compare(node->_item, key);
    if (c == 0) return node;
    node = c < 0 ? node->_right : node->_left;
  }
  return nullptr;
}

void* UTAVLTreeNode::LookForItem(int (*compare)(void*, void*), void* key) {
  UTAVLTreeNode* node = LookForNodeOfItem(compare, key);
  return node ? node->_item : nullptr;
}

void* UTAVLTreeNode::SearchItem(int (*compare)(void*, void*), void* key) {
  // Callers may store null items, so a hit is told apart from a miss by a node, not an item.
  UTAVLTreeNode* node = SearchNode(compare, key);
  return node ? node->_item : nullptr;
}

// Assumes nothing about order, so any comparison will do, at the cost of visiting the whole
// subtree on a miss. The node itself is tried first, then its left side, then its right.
UTAVLTreeNode* UTAVLTreeNode::SearchNode(int (*compare)(void*, void*), void* key) {
  if (compare(_item, key) == 0) return this;
  UTAVLTreeNode* found = _left ? _left->SearchNode(compare, key) : nullptr;
  if (!found && _right) found = _right->SearchNode(compare, key);
  return found;
}

int UTAVLTreeNode::UpdateHeight() {
  int l = HeightOf(_left);
  int r = HeightOf(_right);
  _height = (l > r ? l : r) + 1;
  return _height;
}

// Lifts the left son: 3 over 2 over 1 becomes 2 with sons 1 and 3. The lifted node's right subtree
// lies between the two, so it becomes this node's left. The caller must hook the returned top into
// the father, whose son link still points here.
UTAVLTreeNode* UTAVLTreeNode::RotateRight() {
  UTAVLTreeNode* top = _left;
  // Saved now, because making this node a son of the new top overwrites its father.
  UTAVLTreeNode* father = _father;
  SetLeft(top->_right);
  top->SetRight(this);
  top->_father = father;
  // This node is now below the top, so its height must be refreshed first.
  UpdateHeight();
  top->UpdateHeight();
  return top;
}

UTAVLTreeNode* UTAVLTreeNode::RotateLeft() {
  UTAVLTreeNode* top = _right;
  UTAVLTreeNode* father = _father;
  SetRight(top->_left);
  top->SetLeft(this);
  top->_father = father;
  UpdateHeight();
  top->UpdateHeight();
  return top;
}

// For a left son leaning right: with 3 over 1 and 2 as the right son of 1, a single right rotation
// would give 1 over 3 over 2, just as deep. Turning the left son first makes the chain 3, 2, 1,
// which then rotates to 2 over 1 and 3.
UTAVLTreeNode* UTAVLTreeNode::RotateLeftRight() {
  SetLeft(_left->RotateLeft());
  return RotateRight();
}

UTAVLTreeNode* UTAVLTreeNode::RotateRightLeft() {
  SetRight(_right->RotateRight());
  return RotateLeft();
}

// Expects both sons to be balanced with correct heights, so callers work from the bottom up. It
// answers the top of the subtree, which may be another node, and the caller must link that one in.
UTAVLTreeNode* UTAVLTreeNode::Balance() {
  int l = HeightOf(_left);
  int r = HeightOf(_right);
  // After a removal by callback several nodes may vanish below one node, so a difference above
  // two is rotated as well; the rotation keeps the order either way.
  if (l >= r + 2) {
    // Only a strictly higher inner grandson calls for the double rotation: with equal heights,
    // which a removal can leave, the double rotation would unbalance the grandson it lifts.
    if (HeightOf(_left->_right) > HeightOf(_left->_left)) return RotateLeftRight();
    return RotateRight();
  }
  if (r >= l + 2) {
    if (HeightOf(_right->_left) > HeightOf(_right->_right)) return RotateRightLeft();
    return RotateLeft();
  }
  UpdateHeight();
  return this;
}

UTAVLTreeNode* UTAVLTreeNode::InsertItem(UTAVLTree& tree, UTAVLTreeNode* node) {
  // Zero descends right, so a new item goes after the items equal to it.
  bool right = tree.CompareItems(_item, node->_item) <= 0;
  UTAVLTreeNode* son = right ? _right : _left;
  // Taken before the descent, because the insertion below may change the height of the son.
  int before = HeightOf(son);
  son = son ? son->InsertItem(tree, node) : node;
  if (right) {
    SetRight(son);
  } else {
    SetLeft(son);
  }
  // A son subtree of unchanged height leaves this node as balanced as it was: Balance() would
  // change nothing, and skipping it spares a visit of the other son.
  if (son->_height == before) return this;
  return Balance();
}

UTAVLTreeNode* UTAVLTreeNode::InsertItemUnique(UTAVLTree& tree, UTAVLTreeNode* node,
                                               bool* inserted) {
  // An equal item stops the descent with the tree unchanged. The flag must be true on entry, as it
  // is only ever cleared here, and the new node remains with the caller.
  int c = tree.CompareItems(_item, node->_item);
  if (c == 0) {
    *inserted = false;
    return this;
  }
  UTAVLTreeNode* son = c < 0 ? _right : _left;
  int before = HeightOf(son);
  son = son ? son->InsertItemUnique(tree, node, inserted) : node;
  if (c < 0) {
    SetRight(son);
  } else {
    SetLeft(son);
  }
  if (!*inserted || son->_height == before) return this;
  return Balance();
}

// Meant for a node with at most one son; with two, the right one would be lost. The son learns its
// new father here, but the father's link down is left to the caller.
UTAVLTreeNode* UTAVLTreeNode::DetachWithOneSon() {
  UTAVLTreeNode* son = _left ? _left : _right;
  if (son) son->_father = _father;
  _left = _right = nullptr;
  return son;
}

// Removes the first node met whose item compares equal, which need not hold the same pointer. The
// item itself is not freed, and when nothing matches the count stays as it was.
UTAVLTreeNode* UTAVLTreeNode::RemoveItem(UTAVLTree& tree, void* item) {
  int c = tree.CompareItems(_item, item);
  if (c < 0) {
    if (_right) SetRight(_right->RemoveItem(tree, item));
    return Balance();
  }
  if (c > 0) {
    if (_left) SetLeft(_left->RemoveItem(tree, item));
    return Balance();
  }
  tree.DecrementItemNumber();
  if (!_left || !_right) {
    UTAVLTreeNode* son = DetachWithOneSon();
    delete this;
    return son;
  }
  // With two sons this node stays and takes over the largest item of its left side, which keeps
  // the order: removing 5 when the left side ends in 4 puts 4 here.
  void* maximum = nullptr;
  SetLeft(_left->GetAndRemoveMaximumItem(&maximum));
  _item = maximum;
  return Balance();
}

UTAVLTreeNode* UTAVLTreeNode::RemoveFirstItem(UTAVLTree& tree, void** item) {
  if (_left) {
    SetLeft(_left->RemoveFirstItem(tree, item));
    return Balance();
  }
  *item = _item;
  tree.DecrementItemNumber();
  // The leftmost node has no left son, so its right son, or nothing, takes its place; the calls
  // above rebalance on their way back.
  UTAVLTreeNode* son = DetachWithOneSon();
  delete this;
  return son;
}

UTAVLTreeNode* UTAVLTreeNode::RemoveLastItem(UTAVLTree& tree, void** item) {
  if (_right) {
    SetRight(_right->RemoveLastItem(tree, item));
    return Balance();
  }
  *item = _item;
  tree.DecrementItemNumber();
  UTAVLTreeNode* son = DetachWithOneSon();
  delete this;
  return son;
}

// Unlike RemoveLastItem this leaves the count alone: the item is only moving to another node, and
// the caller has already counted the removal.
UTAVLTreeNode* UTAVLTreeNode::GetAndRemoveMaximumItem(void** item) {
  if (_right) {
    SetRight(_right->GetAndRemoveMaximumItem(item));
    return Balance();
  }
  *item = _item;
  UTAVLTreeNode* son = DetachWithOneSon();
  delete this;
  return son;
}

// Static, so that an empty tree can pass a null root. Sons go before their father, because its
// links are needed to reach them; items are therefore not freed in sorted order.
void UTAVLTreeNode::DeleteItems(UTAVLTreeNode* node, void (*free)(void*)) {
  if (!node) return;
  DeleteItems(node->_left, free);
  DeleteItems(node->_right, free);
  if (free) free(node->_item);
  delete node;
}

UTAVLTreeNode* UTAVLTreeNode::CompareAndDeleteItems(int (*compare)(void*, void*), void* key,
                                                    int* itemNumber, void (*free)(void*)) {
  // Both sides are finished before this node is judged, and the compare callback sees every item,
  // so it need not follow the tree's order.
  if (_left) SetLeft(_left->CompareAndDeleteItems(compare, key, itemNumber, free));
  if (_right) SetRight(_right->CompareAndDeleteItems(compare, key, itemNumber, free));
  if (compare(_item, key) != 0) return Balance();
  --*itemNumber;
  // The key is still used for the nodes not yet judged, so it must not be an item that this
  // callback frees.
  if (free) free(_item);
  if (!_left || !_right) {
    UTAVLTreeNode* son = DetachWithOneSon();
    delete this;
    return son;
  }
  // The item moved up comes from the left side, where it was already compared and kept, so it
  // needs no second test.
  void* maximum = nullptr;
  SetLeft(_left->GetAndRemoveMaximumItem(&maximum));
  _item = maximum;
  return Balance();
}

// ---------------------------------------------------------------------------------------------
// UTAVLTree

UTAVLTree::UTAVLTree(int (*order)(void*, void*)) : _order(order), _root(nullptr), _itemNumber(0) {}

// Frees the nodes only; the items belong to the callers.
UTAVLTree::~UTAVLTree() { RemoveItems(); }

void UTAVLTree::Free(void* tree) { delete static_cast<UTAVLTree*>(tree); }

void UTAVLTree::SetRoot(UTAVLTreeNode* root) {
  _root = root;
  // A new root may still point to a former father; cursors stop climbing at a null father, so the
  // link has to be cleared.
  if (root) root->_father = nullptr;
}

void* UTAVLTree::GetFirstItem() const { return _root ? _root->GetFirstItem() : nullptr; }

void* UTAVLTree::GetLastItem() const { return _root ? _root->GetLastItem() : nullptr; }

void* UTAVLTree::GetNthItem(int n) const {
  // Positions run from 1 to the count; zero and negative values give null.
  if (n <= 0 || n > _itemNumber || !_root) return nullptr;
  return _root->GetNthItem(&n);
}

// Scans in order and compares pointers, so equal items are told apart; 0 means absent.
int UTAVLTree::GetItemPosition(void* item) const {
  UTAVLTreeCursor cursor(const_cast<UTAVLTree*>(this));
  int position = 1;
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment(), ++position) {
    if (cursor.GetItem() == item) return position;
  }
  return 0;
}

UTAVLTreeCursor* UTAVLTree::NewCursor() { return new UTAVLTreeCursor(this); }

// The items are shared, not copied. Reading them in order and inserting equal ones to the right
// keeps their relative order, though the tree's shape may differ.
UTAVLTree* UTAVLTree::Copy() const {
  UTAVLTree* copy = new UTAVLTree(_order);
  UTAVLTreeCursor cursor(const_cast<UTAVLTree*>(this));
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    copy->InsertItem(cursor.GetItem());
  }
  return copy;
}

UTAVLTree* UTAVLTree::CopyWithItems(void* (*copy)(void*)) const {
  UTAVLTree* result = new UTAVLTree(_order);
  UTAVLTreeCursor cursor(const_cast<UTAVLTree*>(this));
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    result->InsertItem(copy(cursor.GetItem()));
  }
  return result;
}

UTList* UTAVLTree::CopyAsList() const {
  UTList* list = new UTList();
  CollectItems(*list);
  return list;
}

void UTAVLTree::CollectItems(UTList& list) const {
  UTAVLTreeCursor cursor(const_cast<UTAVLTree*>(this));
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    list.InsertItemLast(cursor.GetItem());
  }
}

bool UTAVLTree::Contains(void* item) const { return _root && _root->Contains(_order, item); }

void* UTAVLTree::LookForItem(int (*compare)(void*, void*), void* key) const {
  return _root ? _root->LookForItem(compare, key) : nullptr;
}

void* UTAVLTree::SearchItem(int (*compare)(void*, void*), void* key) const {
  return _root ? _root->SearchItem(compare, key) : nullptr;
}

void UTAVLTree::InsertItem(void* item) {
  UTAVLTreeNode* node = new UTAVLTreeNode(item);
  SetRoot(_root ? _root->InsertItem(*this, node) : node);
  ++_itemNumber;
}

// A refused item costs only its node, which is freed again below; the item stays with the caller.
bool UTAVLTree::InsertItemUnique(void* item, bool* inserted) {
  bool done = true;
  UTAVLTreeNode* node = new UTAVLTreeNode(item);
  SetRoot(_root ? _root->InsertItemUnique(*this, node, &done) : node);
  if (done) {
    ++_itemNumber;
  } else {
    delete node;
  }
  if (inserted) *inserted = done;
  return done;
}

void UTAVLTree::InsertItems(UTAVLTree& other) {
  // The other tree's items are collected first, so inserting a tree into itself is finite.
  UTList items;
  other.CollectItems(items);
  InsertList(items);
}

void UTAVLTree::InsertList(UTList& list) {
  UTListCursor cursor(list);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    InsertItem(cursor.GetItem());
  }
}

void UTAVLTree::RemoveItem(void* item) {
  if (_root) SetRoot(_root->RemoveItem(*this, item));
}

void* UTAVLTree::RemoveFirstItem() {
  void* item = nullptr;
  if (_root) SetRoot(_root->RemoveFirstItem(*this, &item));
  return item;
}

void* UTAVLTree::RemoveLastItem() {
  void* item = nullptr;
  if (_root) SetRoot(_root->RemoveLastItem(*this, &item));
  return item;
}

void* UTAVLTree::RemoveNthItem(int n) {
  void* item = GetNthItem(n);
  if (item) RemoveItem(item);
  return item;
}

void UTAVLTree::CompareAndRemoveItems(int (*compare)(void*, void*), void* key) {
  CompareAndDeleteItems(compare, key, nullptr);
}

void UTAVLTree::CompareAndDeleteItems(int (*compare)(void*, void*), void* key,
                                      void (*free)(void*)) {
  if (_root) SetRoot(_root->CompareAndDeleteItems(compare, key, &_itemNumber, free));
}

void UTAVLTree::DeleteItems(void (*free)(void*)) {
  // This frees the nodes without unlinking them, so the root and the count must be reset right
  // after.
  UTAVLTreeNode::DeleteItems(_root, free);
  _root = nullptr;
  _itemNumber = 0;
}

void UTAVLTree::RemoveItems() { DeleteItems(nullptr); }

// Only for a tree created with new, and the tree must not be used afterwards.
void UTAVLTree::DeleteWithItems(void (*free)(void*)) {
  DeleteItems(free);
  delete this;
}

// Removes by node without comparing items, so equal items cannot be confused. With two sons it is
// the predecessor's node that is deleted, after its item has moved here; a cursor standing on that
// node would be left dangling.
void UTAVLTree::RemoveNode(UTAVLTreeNode* node) {
  if (node->_left && node->_right) {
    UTAVLTreeNode* predecessor = node->_left;
    while (predecessor->_right) predecessor = predecessor->_right;
    node->_item = predecessor->_item;
    node = predecessor;
  }
  // Read before the node is deleted; the rebalancing below starts from it.
  UTAVLTreeNode* father = node->_father;
  UTAVLTreeNode* son = node->DetachWithOneSon();
  if (!father) {
    SetRoot(son);
  } else if (father->_left == node) {
    father->SetLeft(son);
  } else {
    father->SetRight(son);
  }
  delete node;
  --_itemNumber;
  // Rebalance on the way up, as the recursive removal does on its way back.
  while (father) {
    // A rotation gives this node a new father, so the next level up must be noted before
    // balancing.
    UTAVLTreeNode* above = father->_father;
    bool wasLeft = above && above->_left == father;
    UTAVLTreeNode* top = father->Balance();
    if (!above) {
      SetRoot(top);
    } else if (wasLeft) {
      above->SetLeft(top);
    } else {
      above->SetRight(top);
    }
    father = above;
  }
}

void UTAVLTree::Addition(UTAVLTree& other) {
  // Working from a collected list keeps the walk valid when both trees are the same one.
  UTList items;
  other.CollectItems(items);
  UTListCursor cursor(items);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    // Membership goes by pointer, so an equal but distinct item is still added.
    if (!Contains(cursor.GetItem())) InsertItem(cursor.GetItem());
  }
}

// Each item of the other tree takes out at most one item that compares equal under this tree's
// order.
void UTAVLTree::Subtraction(UTAVLTree& other) {
  UTList items;
  other.CollectItems(items);
  UTListCursor cursor(items);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    RemoveItem(cursor.GetItem());
  }
}

void UTAVLTree::Selection(UTAVLTree& other) {
  UTList items;
  CollectItems(items);
  // Items to drop are gathered first, so that no removal happens while membership is being tested.
  UTList missing;
  UTListCursor cursor(items);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    if (!other.Contains(cursor.GetItem())) missing.InsertItemLast(cursor.GetItem());
  }
  UTListCursor removal(missing);
  for (removal.ResetOnFirstItem(); !removal.IsAfterLastItem(); removal.Increment()) {
    RemoveItem(removal.GetItem());
  }
}

// The caller owns the new tree, which shares its items with the sources; both sources stay
// unchanged.
UTAVLTree* UTAVLTree::BuildUnion(UTAVLTree& other) const {
  UTAVLTree* result = Copy();
  result->Addition(other);
  return result;
}

UTAVLTree* UTAVLTree::BuildDifference(UTAVLTree& other) const {
  UTAVLTree* result = Copy();
  result->Subtraction(other);
  return result;
}

UTAVLTree* UTAVLTree::BuildIntersection(UTAVLTree& other) const {
  UTAVLTree* result = Copy();
  result->Selection(other);
  return result;
}

int UTAVLTree::GetIntersectionItemNumber(UTAVLTree& other) const {
  int number = 0;
  UTAVLTreeCursor cursor(other);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    if (Contains(cursor.GetItem())) ++number;
  }
  return number;
}

int UTAVLTree::GetUnionItemNumber(UTAVLTree& other) const {
  // Common items are in both counts, so they are taken off once: 5 and 4 items with 2 in common
  // give 7. This holds when neither tree stores a pointer twice.
  return _itemNumber + other.GetItemNumber() - GetIntersectionItemNumber(other);
}

int UTAVLTree::GetDifferenceItemNumber(UTAVLTree& other) const {
  return _itemNumber - GetIntersectionItemNumber(other);
}

// ---------------------------------------------------------------------------------------------
// UTAVLTreeCursor

UTAVLTreeCursor::UTAVLTreeCursor(UTAVLTree* tree)
    : _tree(tree), _current(nullptr), _beforeFirst(true), _afterLast(true) {}

UTAVLTreeCursor::UTAVLTreeCursor(UTAVLTree& tree) : UTAVLTreeCursor(&tree) {}

UTAVLTreeCursor::~UTAVLTreeCursor() {}

bool UTAVLTreeCursor::IsBeforeFirstItem() { return _beforeFirst; }

bool UTAVLTreeCursor::IsAfterLastItem() { return _afterLast; }

bool UTAVLTreeCursor::IsOnFirstItem() {
  return _current && !_current->GetLeftSon() && _current->GetItem() == _tree->GetFirstItem();
}

bool UTAVLTreeCursor::IsOnLastItem() {
  return _current && !_current->GetRightSon() && _current->GetItem() == _tree->GetLastItem();
}

void UTAVLTreeCursor::ResetOnFirstItem() {
  if (!_tree) return;
  _current = _tree->_root;
  if (_current) {
    while (_current->_left) _current = _current->_left;
  }
  // On an empty tree both flags become true, so forward and backward loops end at once.
  _beforeFirst = _afterLast = _current == nullptr;
}

void UTAVLTreeCursor::ResetOnLastItem() {
  if (!_tree) return;
  _current = _tree->_root;
  if (_current) {
    while (_current->_right) _current = _current->_right;
  }
  _beforeFirst = _afterLast = _current == nullptr;
}

// Positive positions count from the first item and negative ones from the last: with 5 items, -2
// stands on the fourth. Zero or a position out of range leaves the cursor where it was.
void UTAVLTreeCursor::ResetInPosition(int n) {
  if (n == 0 || !_tree) return;
  if (n > 0) {
    if (_tree->GetItemNumber() < n) return;
    ResetOnFirstItem();
    for (int i = 1; i < n; ++i) Increment();
  } else {
    // Widened before the sign change, since the smallest int has no positive counterpart.
    if (_tree->GetItemNumber() < -static_cast<long long>(n)) return;
    ResetOnLastItem();
    for (int i = -1; i > n; --i) Decrement();
  }
}

// Lands on the equal item nearest the root, which may be another pointer; callers needing that
// very item must check. On an empty tree the cursor does not move.
void UTAVLTreeCursor::ResetOnItem(void* item) {
  if (!_tree || !_tree->_root) return;
  _current = _tree->_root->LookForNodeOfItem(_tree->_order, item);
  _beforeFirst = _afterLast = _current == nullptr;
}

// The successor is the leftmost node of the right side or, without one, the first ancestor reached
// from its left. With 2 over 1 and 3, going on from 1 gives 2, and from 3 the climb runs out and
// sets the after-last flag. Only a reset brings the cursor back from there.
void UTAVLTreeCursor::Increment() {
  if (!_current) return;
  if (_current->_right) {
    _current = _current->_right;
    while (_current->_left) _current = _current->_left;
    return;
  }
  UTAVLTreeNode* child = _current;
  UTAVLTreeNode* father = child->_father;
  while (father && father->_right == child) {
    child = father;
    father = father->_father;
  }
  _current = father;
  if (!_current) _afterLast = true;
}

// Mirrors Increment but raises only the before-first flag, so a backward loop must test
// IsBeforeFirstItem.
void UTAVLTreeCursor::Decrement() {
  if (!_current) return;
  if (_current->_left) {
    _current = _current->_left;
    while (_current->_right) _current = _current->_right;
    return;
  }
  UTAVLTreeNode* child = _current;
  UTAVLTreeNode* father = child->_father;
  while (father && father->_left == child) {
    child = father;
    father = father->_father;
  }
  _current = father;
  if (!_current) _beforeFirst = true;
}

void* UTAVLTreeCursor::GetItem() { return _current ? _current->_item : nullptr; }

void* UTAVLTreeCursor::RemoveItemAndIncrement() {
  if (!_tree || !_current) return nullptr;
  UTAVLTreeNode* node = _current;
  void* item = node->_item;
  // The cursor moves on first, because its present node may be deleted by the removal.
  Increment();
  // The very node under the cursor is removed; with two sons its predecessor's node goes, which
  // is never the successor the cursor now stands on.
  _tree->RemoveNode(node);
  return item;
}

void* UTAVLTreeCursor::RemoveItemAndDecrement() {
  if (!_tree || !_current) return nullptr;
  UTAVLTreeNode* node = _current;
  void* item = node->_item;
  // Noted before the removal, which changes the links. With 2 over 1 and 3, removing 2 steps the
  // cursor to the node of 1, moves item 1 into the node of 2 and deletes the former; the cursor
  // must then return to the node that now holds 1.
  bool twoSons = node->_left && node->_right;
  Decrement();
  _tree->RemoveNode(node);
  // With two sons the predecessor's item moved into the removed item's node, whose own node
  // was deleted: the cursor follows the item.
  if (twoSons) _current = node;
  return item;
}

// The caller owns the copy, which stands on the same node and then moves independently.
UTAVLTreeCursor* UTAVLTreeCursor::Copy() const {
  UTAVLTreeCursor* copy = new UTAVLTreeCursor(_tree);
  copy->_current = _current;
  copy->_beforeFirst = _beforeFirst;
  copy->_afterLast = _afterLast;
  return copy;
}

void UTAVLTreeCursor::ResetOnCursor(UTAVLTreeCursor& other) {
  // The tree is taken over as well, so the cursor may change trees here.
  _tree = other._tree;
  _current = other._current;
  _beforeFirst = other._beforeFirst;
  _afterLast = other._afterLast;
}

// ---------------------------------------------------------------------------------------------
// The one list operation on a tree, declared with the list.

void UTList::CollectItems(UTAVLTree& tree) { tree.InsertList(*this); }
