// KOVAContainer: the common interface of the package's list, ordered tree and slot table.
// No container owns its items: only the operations that take a free function release them.
#pragma once

class KOVACursor;
class UTComparator;

class KOVAContainer {
public:
  virtual ~KOVAContainer() {}
  virtual int GetNumberOfItems() = 0;
  // Null when empty.
  virtual void* GetFirstItem() = 0;
  virtual void* GetLastItem() = 0;
  // 1-based in the container's order; null when there is no such item.
  virtual void* GetNthItem(int n) = 0;
  // That very pointer is stored.
  virtual bool DoesContainItem(void* item) = 0;
  // The first item for which the callback (item, key) answers 0, or null.
  virtual void* LookForItem(int (*compare)(void*, void*), void* key) = 0;
  virtual void* LookForItem(UTComparator* comparator, void* key) = 0;
  virtual void InsertItem(void* item) = 0;
  virtual void RemoveItem(void* item) = 0;
  // Take the item out and return it, or return null.
  virtual void* RemoveNthItem(int n) = 0;
  virtual void* RemoveFirstItem() = 0;
  virtual void* RemoveLastItem() = 0;
  // Calls free on every item and empties the container.
  virtual void DeleteItems(void (*free)(void*)) = 0;
  // Takes out every item for which the callback answers 0 and calls free on each.
  virtual void DeleteItems(int (*compare)(void*, void*), void* key, void (*free)(void*)) = 0;
  virtual void DeleteItems(UTComparator* comparator, void* key, void (*free)(void*)) = 0;
  // A new cursor on no item; the caller deletes it.
  virtual KOVACursor* NewCursor() = 0;

  bool IsEmpty() { return GetNumberOfItems() == 0; }
  // DeleteItems(free), then deletes this heap container.
  void DeleteWithItems(void (*free)(void*));
  // Empties without freeing.
  void RemoveItems();
  // Inserts every item of the source, in the source's order.
  void InsertItems(KOVAContainer* source);
  // Empties the source: each of its items is removed from this container and freed.
  void DeleteItems(KOVAContainer* source, void (*free)(void*));
  void RemoveItems(KOVAContainer* source);
};
