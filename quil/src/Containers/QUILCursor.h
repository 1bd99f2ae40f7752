// QUILCursor: abstract walker over the items of a container, shared by every container kind.
#pragma once

// A new cursor is on no item with both flags (before-first, after-last) set. Stepping off either
// end leaves it on no item with one flag set; on no item Increment and Decrement change nothing
// and only a reset brings it back onto an item. A cursor belongs to whoever asked for it.
class QUILCursor {
public:
  QUILCursor() = default;
  QUILCursor(const QUILCursor&) = delete;
  QUILCursor& operator=(const QUILCursor&) = delete;
  virtual ~QUILCursor() = default;

  virtual bool IsBeforeFirstItem() = 0;
  virtual bool IsAfterLastItem() = 0;
  // False whenever the cursor is on no item.
  virtual bool IsOnFirstItem() = 0;
  virtual bool IsOnLastItem() = 0;
  // On an empty container: on no item with both flags set.
  virtual void ResetOnFirstItem() = 0;
  virtual void ResetOnLastItem() = 0;
  // Positions as the container kind counts them (list and array: 1-based, a position past the
  // last leaves the cursor after the last item; tree: see QUILAVLTreeCursor).
  virtual void ResetInPosition(int n) = 0;
  virtual void ResetOnItem(void* item) = 0;
  virtual void Increment() = 0;
  virtual void Decrement() = 0;
  // Null when the cursor is on no item.
  virtual void* GetItem() = 0;
  // Take the item under the cursor out of the container (not freed) and return it, leaving the
  // cursor on the following (preceding) item or past the end; null and no change on no item.
  virtual void* RemoveItemAndIncrement() = 0;
  virtual void* RemoveItemAndDecrement() = 0;
};
