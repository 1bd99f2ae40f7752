// QUILArrayCursor: walks the occupied slots of a QUILArray in slot order.
#pragma once

#include "quil/src/Containers/QUILCursor.h"

class QUILArray;

// States and common rules are those of QUILCursor; _index is the slot under the cursor, -1 on
// no item.
class QUILArrayCursor : public QUILCursor {
public:
  explicit QUILArrayCursor(QUILArray* array);
  ~QUILArrayCursor() override;
  // A new cursor on the same array, at the same slot, with the same flags.
  QUILArrayCursor* Copy();
  // Takes the array, the slot and the flags of other (nothing for null).
  void ResetOnCursor(QUILArrayCursor* other);

  QUILArray* GetArray() { return _array; }

  bool IsBeforeFirstItem() override;
  bool IsAfterLastItem() override;
  bool IsOnFirstItem() override;
  bool IsOnLastItem() override;
  void ResetOnFirstItem() override;
  void ResetOnLastItem() override;
  // The n-th item (n of 1 or less: the first); past the last when n is above the count.
  void ResetInPosition(int n) override;
  // The first slot holding that very pointer; past the last when absent.
  void ResetOnItem(void* item) override;
  void Increment() override;
  void Decrement() override;
  void* GetItem() override;
  // Empty the slot (nothing moves), then step.
  void* RemoveItemAndIncrement() override;
  void* RemoveItemAndDecrement() override;

  // When both cursors are on items, their slots exchange items.
  void ExchangeItems(QUILArrayCursor* other);
  // Stores item in the slot and returns the former one (null empties the slot); null on no item.
  void* SubstituteItemForItem(void* item);

private:
  QUILArray* _array;
  int _index;
  bool _isBeforeFirst;
  bool _isAfterLast;
};
