// QUILArray: table of item slots indexed from 0 and grown by whole blocks; an index table
// (items stored and fetched by slot) and, through the container operations, a sequence.
#pragma once

#include "quil/src/Basics/QUILEnv.h"
#include "quil/src/Containers/QUILContainer.h"

// Invariant: _numberOfItems is the number of non-null slots among the _size slots; an empty
// slot holds null. Slots count from 0; item numbers (GetNthItem, positions) count the occupied
// slots from slot 0, from 1 up, whatever the gaps. The sequence operations keep the items in
// slots 0 to _numberOfItems - 1; after gaps were made by slot operations they still never lose
// or overwrite an item. A block size below 1 never grows the table.
class QUILArray : public QUILContainer {
public:
  // 1024 slots, block size 1024.
  QUILArray();
  // blockSize slots, all empty, grown by blockSize slots.
  explicit QUILArray(int blockSize);
  // Releases the slot block; the items stay alive.
  ~QUILArray() override;
  // New array with as many slots, the same block size and every item in the same slot.
  QUILArray* Copy();
  // The same with c(item) in each occupied slot.
  QUILArray* CopyWithItems(QUILCopyFunction c);

  int GetSize() { return _size; }
  int GetBlockSize() { return _blockSize; }
  int GetNumberOfItems() override;

  // Slot operations (they may leave empty slots anywhere).
  // Null when i is outside the slots.
  void* GetItem(int i);
  // Nothing for a negative i; grows the table to cover i; null empties the slot. An item that
  // was in the slot is replaced, not freed.
  void SetItem(int i, void* item);
  // Empties the slot (nothing outside the slots).
  void RemoveItem(int i);
  // d on the slot's item, then empties it.
  void DeleteItem(int i, QUILDeleteFunction d);
  // Empty the slots max(low, 0) to min(low + n, size) - 1 (passing each item to d first).
  void RemoveItems(int low, int n);
  void DeleteItems(int low, int n, QUILDeleteFunction d);
  void SwapItems(int i, int j);
  // Moves the contents of slots low .. low + n - 1 by shift slots down (up); an item at a target
  // is replaced, one moved beyond the slots leaves the table.
  void ShiftBlockLeft(int low, int n, int shift);
  void ShiftBlockRight(int low, int n, int shift);
  // Within slots max(low, 0) to min(low + n, size) - 1, gathers the items at the low (high)
  // end, keeping their order.
  void CompactBlockLeft(int low, int n);
  void CompactBlockRight(int low, int n);
  void CompactLeft();
  void CompactRight();
  // Grows by whole blocks until the size exceeds expected, and by at least half the size.
  void Expand(int expected);
  // Down to the smallest multiple of the block size (0 included) that exceeds expected; items of
  // dropped slots leave the table.
  void Shrink(int expected);
  // Null: nothing; else into slot _numberOfItems (an item held there moves up).
  void PushItem(void* item);
  // Takes the content of slot _numberOfItems - 1; null on an empty array.
  void* PopItem();
  // Lowest slot holding that very pointer (null finds an empty slot); -1 when none.
  int GetIndexOfItem(void* item);
  // Lowest slot whose content x (null for an empty slot) gives f(x, datum) equal to 0; -1 when
  // none or on an empty array.
  int GetIndexOfItem(QUILCompareFunction f, void* datum);

  // Sequence operations (items in slots 0 to _numberOfItems - 1; slots above move by one).
  // Nothing when i is negative or above the count, or item is null. The items from slot i up to
  // the first empty slot move up by one, so no item is overwritten.
  void InsertItemAtIndex(int i, void* item);
  void InsertItem(void* item) override;
  void InsertItemLast(void* item);
  void InsertItemFirst(void* item);
  // Null when i is negative or not below the count; else takes the slot's content and moves the
  // slots above it down by one.
  void* RemoveItemAtIndex(int i);
  // The first (last) item, taken out with the slots above it moving down; null when empty.
  void* RemoveFirstItem() override;
  void* RemoveLastItem() override;
  // The n-th item, taken out with the slots above it moving down; null (no change) when none.
  void* RemoveNthItem(int n) override;
  // The lowest slot holding that very pointer, taken out with the slots above moving down.
  void RemoveItem(void* item) override;
  // Stable ascending sort of the items in slots 0 to _numberOfItems - 1.
  void Sort(QUILCompareFunction f);
  // Stable ascending sort of the items of slots max(low, 0) to min(low + n, size) - 1, gathered
  // at the low end of the range; only f(earlier, later) above 0 puts the later item first.
  void SortBlock(int low, int n, QUILCompareFunction f);

  // Item-number operations.
  // Slot of the n-th item; -1 when n is below 1 or above the count.
  int GetIndexOfNthItem(int n);
  void* GetNthItem(int n) override;
  int GetIndexOfFirstItem();
  int GetIndexOfLastItem();
  void* GetFirstItem() override;
  void* GetLastItem() override;
  bool DoesContainItem(void* item) override;
  // Content of the lowest slot x (null for an empty slot) with f(x, datum) equal to 0.
  void* LookForItem(QUILCompareFunction f, void* datum) override;
  void* LookForItem(QUILComparator* c, void* datum) override;
  // Every item passed to d and its slot emptied; the number of slots is unchanged.
  void DeleteItems(QUILDeleteFunction d) override;
  // d on, and emptying of, each slot whose item matches; the others stay where they are.
  void DeleteItems(QUILCompareFunction f, void* datum, QUILDeleteFunction d) override;
  void DeleteItems(QUILComparator* c, void* datum, QUILDeleteFunction d) override;
  using QUILContainer::DeleteItems;
  using QUILContainer::RemoveItems;

  // A new QUILArrayCursor walking the occupied slots; the caller deletes it.
  QUILCursor* NewCursor() override;

private:
  // A zero-filled block of n slots (null when the allocation fails in the guardlint build).
  static void** _NewBlock(int n);
  static void _DeleteBlock(void** block);
  // Replaces the slot block by one of newSize slots, keeping the slots below both sizes.
  bool _Resize(int newSize);
  // Takes the item of slot k out and closes the gap below _numberOfItems.
  void* _TakeOutSlot(int k);

  void** _items;
  int _size;
  int _blockSize;
  int _numberOfItems;
};
