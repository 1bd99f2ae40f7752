// KOVAArray: growable table of item slots (the package's variables by index), and its cursor.
// As a container its order is that of the non-null slots; null slots hold no item.
#pragma once

#include "treegen/kova/KOVAContainer.h"
#include "treegen/kova/KOVACursor.h"
#include "utility/UTArray.h"
#include "utility/UTArrayCursor.h"

class KOVAArray : public KOVAContainer {
public:
  // 1024 null slots, growing by blocks of 1024.
  KOVAArray() : _array(1024) {}
  ~KOVAArray() override {}
  KOVAArray(KOVAArray const&) = delete;
  KOVAArray& operator=(KOVAArray const&) = delete;

  int GetNumberOfItems() override { return _array.GetItemNumber(); }
  void* GetFirstItem() override { return _array.GetFirstItem(); }
  void* GetLastItem() override { return _array.GetLastItem(); }
  // The item of the n-th non-null slot, from 1; null otherwise.
  void* GetNthItem(int n) override { return n > 0 ? _array.GetNthItem(n) : nullptr; }
  bool DoesContainItem(void* item) override { return item != nullptr && _array.Contains(item); }
  void* LookForItem(int (*compare)(void*, void*), void* key) override;
  void* LookForItem(UTComparator* comparator, void* key) override;
  // Into the slot after the last item; a null item is not stored.
  void InsertItem(void* item) override;
  // Clears the first slot holding that pointer.
  void RemoveItem(void* item) override;
  void* RemoveNthItem(int n) override;
  void* RemoveFirstItem() override { return RemoveNthItem(1); }
  void* RemoveLastItem() override { return RemoveNthItem(GetNumberOfItems()); }
  void DeleteItems(void (*free)(void*)) override;
  void DeleteItems(int (*compare)(void*, void*), void* key, void (*free)(void*)) override;
  void DeleteItems(UTComparator* comparator, void* key, void (*free)(void*)) override;
  KOVACursor* NewCursor() override;
  using KOVAContainer::DeleteItems;
  using KOVAContainer::RemoveItems;

  int GetCapacity() const { return _array.GetSize(); }
  // The content of a slot; null outside 0 .. capacity - 1.
  void* GetItem(int slot) const { return _array.GetCell(slot); }
  // Grows by whole blocks when the slot is at or beyond the capacity; a negative slot is ignored.
  void SetItem(int slot, void* item) { _array.SetCell(slot, item); }

  static void Delete(void* array);

private:
  friend class KOVAArrayCursor;
  UTArray _array;
};

// Cursor over the non-null slots in slot order (the array is not owned).
class KOVAArrayCursor : public KOVACursor {
public:
  explicit KOVAArrayCursor(KOVAArray* array) : _cursor(&array->_array) {}
  ~KOVAArrayCursor() override {}

  bool IsBeforeFirstItem() override { return _cursor.IsBeforeFirstItem(); }
  bool IsAfterLastItem() override { return _cursor.IsAfterLastItem(); }
  bool IsOnFirstItem() override { return _cursor.IsOnFirstItem(); }
  bool IsOnLastItem() override { return _cursor.IsOnLastItem(); }
  void ResetOnFirstItem() override { _cursor.ResetOnFirstItem(); }
  void ResetOnLastItem() override { _cursor.ResetOnLastItem(); }
  void ResetInPosition(int n) override { _cursor.ResetInPosition(n); }
  void ResetOnItem(void* item) override { _cursor.ResetOnItem(item); }
  void Increment() override { _cursor.Increment(); }
  void Decrement() override { _cursor.Decrement(); }
  void* GetItem() override { return _cursor.GetItem(); }
  void* RemoveItemAndIncrement() override { return _cursor.RemoveItemAndIncrement(); }
  void* RemoveItemAndDecrement() override { return _cursor.RemoveItemAndDecrement(); }

private:
  UTArrayCursor _cursor;
};
