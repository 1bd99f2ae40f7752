// UTArray: growable row of untyped item pointers reached by slot number; slots may be null.
// The array never owns its items: they are freed only through an explicit free callback.
#pragma once

class UTArray {
 public:
  // n null slots, growth step n (a negative n is a caller error and gives an empty array).
  explicit UTArray(int n);
  // 1,024 null slots, growth step 1,024.
  UTArray();
  ~UTArray();

  UTArray(UTArray const&) = delete;
  UTArray& operator=(UTArray const&) = delete;

  // New heap arrays with the same size, step and slot layout; the caller owns them.
  // The copy callback must not return null for a non-null item.
  UTArray* Copy();
  UTArray* CopyWithItems(void* (*copy)(void*));
  // Frees every item, then deletes this heap array.
  void DeleteWithItems(void (*free)(void*));

  int GetSize() const { return m_Size; }
  int GetBlockSize() const { return m_BlockSize; }
  int GetItemNumber() const { return m_ItemNumber; }
  bool IsEmpty() const { return m_ItemNumber == 0; }

  // Grows by whole growth steps until slot i exists (by the missing slots when the step is
  // not positive). Nothing when i is below the size.
  void ExtendUpToIndex(int i);
  // Cuts the slots from the smallest positive multiple of the step above i on (from i + 1 on
  // when the step is not positive); a negative i drops every slot. Cut items are not freed.
  void ReduceDownToIndex(int i);

  // Null outside 0 .. size-1.
  void* GetCell(int i) const { return (i >= 0 && i < m_Size) ? m_Slots[i] : nullptr; }
  // A negative i is ignored; an i beyond the end grows the array; null clears the slot.
  void SetCell(int i, void* item);
  void RemoveItem(int i);
  void DeleteItem(int i, void (*free)(void*));
  void RemoveItems();
  void DeleteItems(void (*free)(void*));
  void Swap(int i, int j);

  // Items counted over non-null slots; null / -1 when there is none.
  void* GetFirstItem() const;
  int GetIndexOfFirstItem() const;
  void* GetLastItem() const;
  int GetIndexOfLastItem() const;
  // n counts non-null slots from 1; n = 0 designates slot 0 as it is; null / -1 for a
  // negative n or one beyond the number of items.
  void* GetNthItem(int n) const;
  int GetIndexOfNthItem(int n) const;
  bool Contains(void* item) const;
  int FindItemIndex(void* item) const;
  // First slot (null slots included) whose content gives 0 against the key.
  void* SearchItem(int (*compare)(void*, void*), void* key) const;
  int SearchIndexOfItem(int (*compare)(void*, void*), void* key) const;

  // Stack use with items packed from slot 0; a null item is ignored by PushItem.
  void PushItem(void* item);
  void* PopItem();

  // A block (first, length) covers the slots first .. first + length inclusive, first raised
  // to 0 and the end cut to size-1.
  void Append(UTArray& other);
  void ClearBlock(int first, int length);
  void ClearBlockAndFreeItems(int first, int length, void (*free)(void*));
  // Items moved outside the array or onto an occupied slot are dropped (not freed).
  void MoveBlock(int first, int length, int offset);
  // Returns the index of the first slot left free.
  int CompactBlockLeft(int first, int length);
  void CompactBlockRight(int first, int length);
  int CompactLeft();
  void CompactRight();
  // Stable ascending sort of the items of slots first .. last, gathered to the block's start.
  void SortBlock(int first, int last, int (*compare)(void*, void*));

 private:
  // Inclusive slot range of a block, or false when it is empty.
  bool BlockRange(int first, int length, int& low, int& high) const;
  void Resize(int newSize);

  void** m_Slots;
  int m_Size;
  int m_BlockSize;
  int m_ItemNumber;
};
