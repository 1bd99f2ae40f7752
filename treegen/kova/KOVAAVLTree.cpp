// KOVAAVLTree: balanced tree of untyped item pointers ascending by a compare callback, and its
// in-order cursor.
#include "treegen/kova/KOVAAVLTree.h"

#include "treegen/kova/KOVAFunction.h"
#include "utility/UTComparator.h"

void* KOVAAVLTree::LookForItem(int (*compare)(void*, void*), void* key) {
  return _tree.LookForItem(compare, key);
}

void* KOVAAVLTree::LookForItem(UTComparator* comparator, void* key) {
  if (comparator == nullptr) return nullptr;
  for (KOVAAVLTreeNode* node = _tree.GetRootNode(); node != nullptr;) {
    int c = comparator->Compare(node->GetItem(), key);
    if (c == 0) return node->GetItem();
    node = c < 0 ? node->GetRightSon() : node->GetLeftSon();
  }
  return nullptr;
}

void KOVAAVLTree::DeleteItems(int (*compare)(void*, void*), void* key, void (*free)(void*)) {
  _tree.CompareAndDeleteItems(compare, key, free);
}

void KOVAAVLTree::DeleteItems(UTComparator* comparator, void* key, void (*free)(void*)) {
  if (comparator == nullptr) return;
  // The comparator need not agree with the tree's order, so every node is examined.
  UTAVLTreeCursor cursor(_tree);
  cursor.ResetOnFirstItem();
  while (!cursor.IsAfterLastItem()) {
    if (comparator->Compare(cursor.GetItem(), key) == 0) {
      void* item = cursor.RemoveItemAndIncrement();
      if (free) free(item);
    } else {
      cursor.Increment();
    }
  }
}

KOVACursor* KOVAAVLTree::NewCursor() { return new KOVAAVLTreeCursor(this); }

void KOVAAVLTree::Delete(void* tree) { delete static_cast<KOVAAVLTree*>(tree); }

void KOVAAVLTreeCursor::ResetOnItem(void* item) {
  _cursor.ResetOnItem(item);
  // On an empty tree the toolkit's cursor is left as it was; here it stands on no item.
  if (_tree->IsEmpty()) _cursor.ResetOnFirstItem();
}
