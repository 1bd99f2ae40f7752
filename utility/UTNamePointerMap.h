// UTNamePointerMap: table from text names to pointers (repeated names allowed), kept as UTPair
// items of an AVL tree ordered by name.
#pragma once

#include "utility/UTAVLTree.h"

class UTString;

// The map owns its pairs and its copies of the names, never the pointers.
class UTNamePointerMap {
public:
  UTNamePointerMap();
  virtual ~UTNamePointerMap();

  // Stores a copy of the name with the pointer, beside any entry of the same name; returns 0.
  int Insert(UTString const& name, void* pointer);
  // The pointer stored under the name (with repeated names, the entry nearest the root), or null.
  void* Get(UTString const& name) const;

  // Deletes a heap map; null ignored.
  static void Free(void* map);

private:
  UTNamePointerMap(UTNamePointerMap const&) = delete;
  UTNamePointerMap& operator=(UTNamePointerMap const&) = delete;

  UTAVLTree _pairs;
};
