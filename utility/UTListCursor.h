// UTListCursor: cursor on a UTList (not owned; the list must outlive it). Moves, resets and
// removals go through the virtual operations, so a derived cursor's overrides are used.
#pragma once

#include "utility/UTCursor.h"

class UTList;
class UTListCell;

class UTListCursor : public UTCursor {
public:
  // A null list gives a cursor that stays before-first and after-last.
  explicit UTListCursor(UTList* list);
  explicit UTListCursor(UTList& list);
  ~UTListCursor() override;

  bool IsBeforeFirstItem() override;
  bool IsAfterLastItem() override;
  bool IsOnFirstItem() override;
  bool IsOnLastItem() override;
  void ResetOnFirstItem() override;
  void ResetOnLastItem() override;
  // 1 or less stands on the first item; beyond the count leaves the cursor after the last.
  void ResetInPosition(int position) override;
  void ResetOnItem(void* item) override;
  // Without a current cell both do nothing: a Reset is needed to come back onto the list.
  void Increment() override;
  void Decrement() override;
  void* GetItem() override;
  void* RemoveItemAndIncrement() override;
  void* RemoveItemAndDecrement() override;

  // A new heap cursor on the same list, cell and flags; the caller deletes it.
  UTListCursor* Copy();
  void ResetOnCursor(UTListCursor& other);
  UTList* GetList();
  // Swaps the items of the two current cells; nothing when either has none.
  void ExchangeItems(UTListCursor& other);
  // Stores the item in the current cell and returns the former one; null without a cell.
  void* SubstituteItemForItem(void* item);
  // The cursor stays on its cell; both add one item to the list.
  void InsertItemBefore(void* item);
  void InsertItemAfter(void* item);

private:
  UTList* list;
  UTListCell* currentCell;
  bool beforeFirst;
  bool afterLast;
};
