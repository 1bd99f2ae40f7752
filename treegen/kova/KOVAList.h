// KOVAList: list of untyped item pointers in insertion order, and its cursor.
// A thin layer over UTList, whose positions (1-based, negative from the end) it shares.
#pragma once

#include "treegen/kova/KOVAContainer.h"
#include "treegen/kova/KOVACursor.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTListCursor.h"

typedef UTListCell KOVAListCell;

class KOVAList : public KOVAContainer {
public:
  KOVAList() {}
  ~KOVAList() override {}
  KOVAList(KOVAList const&) = delete;
  KOVAList& operator=(KOVAList const&) = delete;

  int GetNumberOfItems() override { return _list.GetItemNumber(); }
  void* GetFirstItem() override { return _list.GetFirstItem(); }
  void* GetLastItem() override { return _list.GetLastItem(); }
  // A negative n counts from the last (-1 is the last); 0 and |n| above the count give null.
  void* GetNthItem(int n) override { return _list.GetNthItem(n); }
  bool DoesContainItem(void* item) override { return _list.Contains(item); }
  void* LookForItem(int (*compare)(void*, void*), void* key) override;
  void* LookForItem(UTComparator* comparator, void* key) override;
  // Appends after the last item.
  void InsertItem(void* item) override { _list.InsertItemLast(item); }
  // The first cell holding that pointer.
  void RemoveItem(void* item) override { _list.RemoveItem(item); }
  void* RemoveNthItem(int n) override { return _list.RemoveNthItem(n); }
  void* RemoveFirstItem() override { return _list.RemoveFirstItem(); }
  void* RemoveLastItem() override { return _list.RemoveLastItem(); }
  void DeleteItems(void (*free)(void*)) override;
  void DeleteItems(int (*compare)(void*, void*), void* key, void (*free)(void*)) override;
  void DeleteItems(UTComparator* comparator, void* key, void (*free)(void*)) override;
  KOVACursor* NewCursor() override;
  using KOVAContainer::DeleteItems;
  using KOVAContainer::RemoveItems;

  KOVAListCell* InsertItemFirst(void* item) { return _list.InsertItemFirst(item); }
  // Appends; answers the new cell.
  KOVAListCell* InsertItemLast(void* item) { return _list.InsertItemLast(item); }
  // The first cell, null when empty; cells link to their successors in order.
  KOVAListCell* GetFirstCell() const { return _list.GetNthCell(1); }

  // Free callback: deletes a heap list, never its items; null ignored.
  static void Delete(void* list);

private:
  friend class KOVAListCursor;
  UTList _list;
};

// Cursor on a list (not owned). ResetInPosition(n) stands on the first item and steps n - 1
// times, stopping after the last; ResetOnItem stands on the first cell holding the pointer, or
// after the last item.
class KOVAListCursor : public KOVACursor {
public:
  explicit KOVAListCursor(KOVAList* list) : _cursor(list->_list) {}
  ~KOVAListCursor() override {}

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
  UTListCursor _cursor;
};
