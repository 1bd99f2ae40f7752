// UTArrayCursor: cursor over the non-null slots of a UTArray, in slot order.
#pragma once

#include "utility/UTCursor.h"

class UTArray;

class UTArrayCursor : public UTCursor {
 public:
  // On the array (not owned), off it until a Reset.
  explicit UTArrayCursor(UTArray* array);
  ~UTArrayCursor() override;

  // New heap cursor in the same state; the caller deletes it.
  UTArrayCursor* Copy();
  UTArray* GetArray() { return m_Array; }
  void ResetOnCursor(UTArrayCursor* other);

  bool IsBeforeFirstItem() override;
  bool IsAfterLastItem() override;
  bool IsOnFirstItem() override;
  bool IsOnLastItem() override;
  void ResetOnFirstItem() override;
  void ResetOnLastItem() override;
  void ResetInPosition(int n) override;
  void ResetOnItem(void* item) override;
  void Increment() override;
  void Decrement() override;
  void* GetItem() override;
  // Clear the current slot (the item is not freed), move, and return the item.
  void* RemoveItemAndIncrement() override;
  void* RemoveItemAndDecrement() override;

  // Exchanges the items of the two current slots when both cursors stand on an item.
  void ExchangeItems(UTArrayCursor* other);
  // Stores the item in the current slot and returns the previous content; null off the array.
  void* SubstituteItemForItem(void* item);

 private:
  bool IsOff() const { return m_BeforeFirst || m_AfterLast; }

  UTArray* m_Array;
  int m_Slot;
  bool m_BeforeFirst;
  bool m_AfterLast;
};
