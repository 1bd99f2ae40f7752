// UTMultiMap: key-to-value-set map; each pair holds a key and the AVL tree of its values.
#include "utility/UTMultiMap.h"

#include "utility/UTFunction.h"
#include "utility/UTPair.h"

namespace {

// Callback for _pairs.DeleteItems. The tree goes first, while the pair still holds its address; a
// pair owns neither member, so UTPair::Free would leave the tree allocated.
void FreeValueTreePair(void* item) {
  UTPair* pair = static_cast<UTPair*>(item);
  delete static_cast<UTAVLTree*>(pair->GetSecond());
  delete pair;
}

}  // namespace

UTMultiMap::UTMultiMap() : UTMultiMap(UTFunction::CompareAddress) {}

UTMultiMap::UTMultiMap(int (*valueOrder)(void*, void*))
    : _pairs(UTPair::CompareFirstAsPointer), _valueOrder(valueOrder) {}

UTMultiMap::~UTMultiMap() { _pairs.DeleteItems(FreeValueTreePair); }

void UTMultiMap::Free(void* map) { delete static_cast<UTMultiMap*>(map); }

UTAVLTree* UTMultiMap::GetValues(void* key) const {
  // The lookup callback must order keys as CompareFirstAsPointer, given to _pairs in the
  // constructor, does; otherwise the search would turn into the wrong subtree.
  UTPair* pair = static_cast<UTPair*>(_pairs.LookForItem(UTPair::CompareFirstToPointer, key));
  return pair ? static_cast<UTAVLTree*>(pair->GetSecond()) : nullptr;
}

void UTMultiMap::GetElements(void* key, UTList& list) const {
  UTAVLTree* values = GetValues(key);
  if (values) values->CollectItems(list);
}

void UTMultiMap::AddElement(void* key, void* value) {
  UTAVLTree* values = GetValues(key);
  // A pair is added only after the lookup found none, which keeps one pair per key; the new tree
  // already holds its first value when it is stored.
  if (!values) {
    values = new UTAVLTree(_valueOrder);
    values->InsertItem(value);
    _pairs.InsertItem(new UTPair(key, values));
  } else if (!values->Contains(value)) {
    values->InsertItem(value);
  }
}

void UTMultiMap::RemoveElements(void* key) {
  if (!key) return;
  UTAVLTree* values = GetValues(key);
  if (values) values->RemoveItems();
}

void UTMultiMap::DeleteElements(void* key, void (*free)(void*)) {
  if (!key) return;
  UTAVLTree* values = GetValues(key);
  if (values) values->DeleteItems(free);
}
