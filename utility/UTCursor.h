// UTCursor: abstract cursor over the toolkit's containers (list, array, AVL tree).
// A new cursor stands on no item, before-first and after-last both true, until a Reset.
#pragma once

class UTCursor {
public:
  virtual ~UTCursor() {}
  virtual bool IsBeforeFirstItem() = 0;
  virtual bool IsAfterLastItem() = 0;
  virtual bool IsOnFirstItem() = 0;
  virtual bool IsOnLastItem() = 0;
  virtual void ResetOnFirstItem() = 0;
  virtual void ResetOnLastItem() = 0;
  virtual void ResetInPosition(int position) = 0;
  virtual void ResetOnItem(void* item) = 0;
  virtual void Increment() = 0;
  virtual void Decrement() = 0;
  // The current item, or null when the cursor stands on none.
  virtual void* GetItem() = 0;
  // Both return the removed item (never freed), or null without a current item.
  virtual void* RemoveItemAndIncrement() = 0;
  virtual void* RemoveItemAndDecrement() = 0;
};
