// UTMap: map from keys to one value each, kept as UTPair items of an AVL tree; by default keys
// are compared as pointer values.
#pragma once

#include "utility/UTAVLTree.h"

// The map owns its pairs, never keys or values. Invariant: no two pairs have equal keys.
class UTMap {
public:
  UTMap();
  // The key callback receives (stored pair, bare key) and must agree with the pair order.
  UTMap(int (*order)(void*, void*), int (*key)(void*, void*));
  virtual ~UTMap();

  int GetItemNumber() const { return _keyNumber; }
  // The value stored under the key, or null.
  void* GetItem(void* key) const;
  // Binary search with another key callback (stored pair, key) agreeing with the pair order.
  void* SearchItem(int (*key)(void*, void*), void* keyValue) const;
  // New heap cursor over the UTPair items in key order; the caller deletes it.
  UTAVLTreeCursor* GetCursorOnItems();

  // An existing key gets its value replaced (the old value is not freed).
  void InsertItem(void* key, void* value);
  // Removes and deletes the key's pair; returns its value, or null when the key is absent.
  void* RemoveItem(void* key);
  // Calls free on every stored UTPair (it releases the pair and what the caller owns of it) and
  // empties the map; a null callback deletes the bare pairs.
  void DeleteItems(void (*free)(void*));
  // DeleteItems, then deletes this heap map.
  void DeleteWithItems(void (*free)(void*));

  // Deletes a heap map (pairs, not keys or values); null ignored.
  static void Free(void* map);

private:
  UTMap(UTMap const&) = delete;
  UTMap& operator=(UTMap const&) = delete;

  UTAVLTree _pairs;
  int _keyNumber;
  int (*_key)(void*, void*);
};
