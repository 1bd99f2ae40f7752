// KOVAArray: growable table of item slots, and its cursor.
#include "treegen/kova/KOVAArray.h"

#include "utility/UTComparator.h"

// Items sit in numbered slots and are found or deleted by scanning from slot 0 upward, with null
// slots treated as empty, so a lookup returns the earliest match. Removal clears a slot without
// moving the others, which lets the delete loops keep their indices while taking items out. The
// table itself releases nothing: an item is freed only through the callback passed in.
void* KOVAArray::LookForItem(int (*compare)(void*, void*), void* key) {
  for (int i = 0, n = _array.GetSize(); i < n; ++i) {
    void* item = _array.GetCell(i);
    if (item != nullptr && compare(item, key) == 0) return item;
  }
  return nullptr;
}

void* KOVAArray::LookForItem(UTComparator* comparator, void* key) {
  if (comparator == nullptr) return nullptr;
  for (int i = 0, n = _array.GetSize(); i < n; ++i) {
    void* item = _array.GetCell(i);
    if (item != nullptr && comparator->Compare(item, key) == 0) return item;
  }
  return nullptr;
}

// Goes after the last occupied slot and leaves earlier gaps alone: with items in slots 0 and 5,
// the next one lands in slot 6.
void KOVAArray::InsertItem(void* item) {
  if (item == nullptr) return;
  _array.SetCell(_array.GetIndexOfLastItem() + 1, item);
}

void KOVAArray::RemoveItem(void* item) {
  if (item == nullptr) return;
  _array.RemoveItem(_array.FindItemIndex(item));
}

void* KOVAArray::RemoveNthItem(int n) {
  // RemoveLastItem passes 0 on an empty table and gets null here. Otherwise n counts occupied
  // slots: with items in slots 1 and 4, n = 2 takes slot 4.
  if (n <= 0) return nullptr;
  int slot = _array.GetIndexOfNthItem(n);
  if (slot < 0) return nullptr;
  void* item = _array.GetCell(slot);
  _array.RemoveItem(slot);
  return item;
}

void KOVAArray::DeleteItems(void (*free)(void*)) {
  for (int i = 0, n = _array.GetSize(); i < n; ++i) {
    void* item = _array.GetCell(i);
    if (item == nullptr) continue;
    // Cleared before free runs, so this slot does not point to a freed item. The callback runs
    // once per slot, so a pointer must not be stored twice.
    _array.RemoveItem(i);
    if (free) free(item);
  }
}

void KOVAArray::DeleteItems(int (*compare)(void*, void*), void* key, void (*free)(void*)) {
  for (int i = 0, n = _array.GetSize(); i < n; ++i) {
    void* item = _array.GetCell(i);
    if (item == nullptr || compare(item, key) != 0) continue;
    _array.RemoveItem(i);
    if (free) free(item);
  }
}

void KOVAArray::DeleteItems(UTComparator* comparator, void* key, void (*free)(void*)) {
  if (comparator == nullptr) return;
  for (int i = 0, n = _array.GetSize(); i < n; ++i) {
    void* item = _array.GetCell(i);
    if (item == nullptr || comparator->Compare(item, key) != 0) continue;
    _array.RemoveItem(i);
    if (free) free(item);
  }
}

KOVACursor* KOVAArray::NewCursor() { return new KOVAArrayCursor(this); }

void KOVAArray::Delete(void* array) { delete static_cast<KOVAArray*>(array); }
