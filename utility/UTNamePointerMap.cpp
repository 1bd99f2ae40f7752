// UTNamePointerMap: name-to-pointer table over an AVL tree of (heap name copy, pointer) pairs.
#include "utility/UTNamePointerMap.h"

#include "utility/UTPair.h"
#include "utility/UTString.h"

UTNamePointerMap::UTNamePointerMap() : _pairs(UTPair::CompareFirstByString) {}

// The names were copied to the heap by Insert, so they are freed with their pairs; the stored
// pointers are left alone.
UTNamePointerMap::~UTNamePointerMap() { _pairs.DeleteItems(UTPair::FreeWithFirstAsString); }

void UTNamePointerMap::Free(void* map) { delete static_cast<UTNamePointerMap*>(map); }

int UTNamePointerMap::Insert(UTString const& name, void* pointer) {
  _pairs.InsertItem(new UTPair(new UTString(name), pointer));
  return 0;
}

void* UTNamePointerMap::Get(UTString const& name) const {
  // The callback type takes void*, hence the const_cast; the callback must agree with
  // CompareFirstByString, which orders the tree.
  UTPair* pair = static_cast<UTPair*>(
      _pairs.LookForItem(UTPair::CompareFirstToString, const_cast<UTString*>(&name)));
  return pair ? pair->GetSecond() : nullptr;
}
