// UTMap: key-to-value map over an AVL tree of owned UTPair items.
#include "utility/UTMap.h"

#include "utility/UTPair.h"

// Keeps one pair per key in a tree, looking each key up before inserting or removing so that keys
// stay unique and the count follows the pairs. The order places pairs against each other while the
// key function matches a pair against a bare key, so both must rank keys alike.
UTMap::UTMap() : UTMap(UTPair::CompareFirstAsPointer, UTPair::CompareFirstToPointer) {}

UTMap::UTMap(int (*order)(void*, void*), int (*key)(void*, void*))
    : _pairs(order), _keyNumber(0), _key(key) {}

UTMap::~UTMap() { _pairs.DeleteItems(UTPair::Free); }

void UTMap::Free(void* map) { delete static_cast<UTMap*>(map); }

void* UTMap::GetItem(void* key) const { return SearchItem(_key, key); }

void* UTMap::SearchItem(int (*key)(void*, void*), void* keyValue) const {
  UTPair* pair = static_cast<UTPair*>(_pairs.LookForItem(key, keyValue));
  // Null also results when the key is present with a null value.
  return pair ? pair->GetSecond() : nullptr;
}

UTAVLTreeCursor* UTMap::GetCursorOnItems() { return _pairs.NewCursor(); }

void UTMap::InsertItem(void* key, void* value) {
  UTPair* pair = static_cast<UTPair*>(_pairs.LookForItem(_key, key));
  if (pair) {
    // The pair keeps its first key pointer, and the count stays unchanged.
    pair->SetSecond(value);
    return;
  }
  _pairs.InsertItem(new UTPair(key, value));
  ++_keyNumber;
}

void* UTMap::RemoveItem(void* key) {
  UTPair* pair = static_cast<UTPair*>(_pairs.LookForItem(_key, key));
  if (!pair) return nullptr;
  // Keys are unique, so the pair found is the one the order removes.
  _pairs.RemoveItem(pair);
  --_keyNumber;
  // Read before the pair is deleted.
  void* value = pair->GetSecond();
  delete pair;
  return value;
}

void UTMap::DeleteItems(void (*free)(void*)) {
  // The callback receives whole pairs, not their values.
  _pairs.DeleteItems(free ? free : UTPair::Free);
  _keyNumber = 0;
}

void UTMap::DeleteWithItems(void (*free)(void*)) {
  DeleteItems(free);
  delete this;
}
