// KOVACursor: abstract cursor over the decision-diagram package's containers.
// A new cursor stands on no item with both flags set; standing on an item clears both.
#pragma once

class KOVACursor {
public:
  virtual ~KOVACursor() {}
  virtual bool IsBeforeFirstItem() = 0;
  virtual bool IsAfterLastItem() = 0;
  virtual bool IsOnFirstItem() = 0;
  virtual bool IsOnLastItem() = 0;
  virtual void ResetOnFirstItem() = 0;
  virtual void ResetOnLastItem() = 0;
  virtual void ResetInPosition(int n) = 0;
  virtual void ResetOnItem(void* item) = 0;
  // Both do nothing on a cursor that stands on no item.
  virtual void Increment() = 0;
  virtual void Decrement() = 0;
  // The current item, or null.
  virtual void* GetItem() = 0;
  // Return the current item (null when none), step, and take the item out of the container.
  virtual void* RemoveItemAndIncrement() = 0;
  virtual void* RemoveItemAndDecrement() = 0;
};
