// KOVAList: list of untyped item pointers in insertion order, and its cursor.
#include "treegen/kova/KOVAList.h"

#include "treegen/kova/KOVAFunction.h"
#include "utility/UTComparator.h"

// Forwards searches and deletions to the underlying list and settles the null arguments: a null
// comparator matches nothing, and a null free callback is replaced by one that does nothing.
void* KOVAList::LookForItem(int (*compare)(void*, void*), void* key) {
  return _list.SearchItem(compare, key);
}

void* KOVAList::LookForItem(UTComparator* comparator, void* key) {
  return comparator == nullptr ? nullptr : _list.SearchItem(*comparator, key);
}

void KOVAList::DeleteItems(int (*compare)(void*, void*), void* key, void (*free)(void*)) {
  // With a null callback the matching items leave the list but stay allocated.
  _list.CompareAndDeleteItems(compare, key, free ? free : KOVAFunction::DoNothing);
}

void KOVAList::DeleteItems(UTComparator* comparator, void* key, void (*free)(void*)) {
  if (comparator != nullptr) {
    _list.CompareAndDeleteItems(*comparator, key, free ? free : KOVAFunction::DoNothing);
  }
}

// The caller owns the new cursor and must delete it.
KOVACursor* KOVAList::NewCursor() { return new KOVAListCursor(this); }

void KOVAList::Delete(void* list) { delete static_cast<KOVAList*>(list); }

void KOVAList::DeleteItems(void (*free)(void*)) {
  _list.DeleteItems(free ? free : KOVAFunction::DoNothing);
}
