// QUILListCursor: walks a QUILList from head to tail (or back) and edits it at the cursor.
#pragma once

#include "quil/src/Containers/QUILCursor.h"

class QUILList;
class QUILListCell;

// States and common rules are those of QUILCursor. The cursor stays usable while the list
// changes elsewhere, as long as its own cell is not removed.
class QUILListCursor : public QUILCursor {
public:
  explicit QUILListCursor(QUILList* list);
  ~QUILListCursor() override;
  // A new cursor on the same list, at the same place, with the same flags.
  QUILListCursor* Copy();
  // Takes the list, the place and the flags of other (nothing for null).
  void ResetOnCursor(QUILListCursor* other);

  QUILList* GetList() { return _list; }
  // The cell under the cursor, null on no item (for QUILList::InsertItemBefore/After).
  QUILListCell* GetCell() { return _cell; }

  bool IsBeforeFirstItem() override;
  bool IsAfterLastItem() override;
  bool IsOnFirstItem() override;
  bool IsOnLastItem() override;
  void ResetOnFirstItem() override;
  void ResetOnLastItem() override;
  // n of 1 or less: the head; then n-1 steps forward, past the last when n is above the count.
  void ResetInPosition(int n) override;
  // The first cell holding that very pointer; past the last when absent.
  void ResetOnItem(void* item) override;
  void Increment() override;
  void Decrement() override;
  void* GetItem() override;
  void* RemoveItemAndIncrement() override;
  void* RemoveItemAndDecrement() override;

  // When both cursors are on cells, the two cells exchange their items.
  void ExchangeItems(QUILListCursor* other);
  // Stores item in the cell under the cursor and returns the former one; null on no cell.
  void* SubstituteItemForItem(void* item);
  // Before-first flag set (a new cursor): at the head; else after-last set: at the tail; else
  // right before the cursor's cell. The cursor does not move.
  void InsertItemBefore(void* item);
  // After-last flag set (a new cursor): at the tail; else before-first set: at the head; else
  // right after the cursor's cell. The cursor does not move.
  void InsertItemAfter(void* item);

private:
  QUILList* _list;
  QUILListCell* _cell;
  bool _isBeforeFirst;
  bool _isAfterLast;
};
