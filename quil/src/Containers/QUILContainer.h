// QUILContainer: abstract container of untyped item pointers, with the generic algorithms
// (searches, counts, collections, set operations) that every container kind shares.
#pragma once

#include "quil/src/Basics/QUILEnv.h"

class QUILComparator;
class QUILCursor;

// A container never owns its items: DeleteItems(d) and DeleteWithItems(d) free them through d,
// destroying the container leaves them alive. Compare functions and comparators are always
// called with the stored item first. The generic operations visit items in the walking order
// of the container (list: head to tail; tree: ascending; array: slot order) through a cursor.
class QUILContainer {
public:
  QUILContainer() = default;
  QUILContainer(const QUILContainer&) = delete;
  QUILContainer& operator=(const QUILContainer&) = delete;
  // Removes the items without freeing them.
  virtual ~QUILContainer() = default;

  virtual int GetNumberOfItems() = 0;
  // Null when empty.
  virtual void* GetFirstItem() = 0;
  virtual void* GetLastItem() = 0;
  // Null when there is no item at position n (list: 1-based, negative from the tail; tree and
  // array: 1-based).
  virtual void* GetNthItem(int n) = 0;
  // Lists and arrays test pointer identity; a tree searches by its order for the very pointer.
  virtual bool DoesContainItem(void* item) = 0;
  // An item for which f(item, datum) is 0, else null (a tree descends by its order).
  virtual void* LookForItem(QUILCompareFunction f, void* datum) = 0;
  virtual void* LookForItem(QUILComparator* c, void* datum) = 0;
  // List: at the tail; tree: in order, after equal items; array: after the last item.
  virtual void InsertItem(void* item) = 0;
  // Removes one occurrence; nothing when absent.
  virtual void RemoveItem(void* item) = 0;
  // Remove and return an item (not freed); null when there is none.
  virtual void* RemoveNthItem(int n) = 0;
  virtual void* RemoveFirstItem() = 0;
  virtual void* RemoveLastItem() = 0;
  // Calls d on every item and empties the container.
  virtual void DeleteItems(QUILDeleteFunction d) = 0;
  // Calls d on, and removes, every item with f(item, datum) equal to 0.
  virtual void DeleteItems(QUILCompareFunction f, void* datum, QUILDeleteFunction d) = 0;
  virtual void DeleteItems(QUILComparator* c, void* datum, QUILDeleteFunction d) = 0;
  // A new cursor on no item yet; the caller deletes it.
  virtual QUILCursor* NewCursor() = 0;

  // DeleteItems(d), then deletes the container itself.
  void DeleteWithItems(QUILDeleteFunction d);
  bool IsEmpty();
  // 1-based walking position of the first item that is the same pointer; 0 when absent.
  int GetItemPosition(void* item);
  // First item in walking order with f(item, datum) equal to 0, else null; visits every item
  // and never relies on a tree's order.
  void* SearchItem(QUILCompareFunction f, void* datum);
  void* SearchItem(QUILComparator* c, void* datum);
  int CountItems(QUILTestFunction t);
  int CountItems(QUILCompareFunction f, void* datum);
  int CountItems(QUILComparator* c, void* datum);
  // Insert into `into` every item (that passes t, or matches f or c).
  void CollectItems(QUILContainer* into);
  void CollectItems(QUILTestFunction t, QUILContainer* into);
  void CollectItems(QUILCompareFunction f, void* datum, QUILContainer* into);
  void CollectItems(QUILComparator* c, void* datum, QUILContainer* into);
  // a(item, datum) for every item.
  void Apply(QUILActionFunction a, void* datum);
  // For every item, r = g(item, datum); a non-null r is inserted into `into`.
  void Apply(QUILComputationFunction g, void* datum, QUILContainer* into);
  // InsertItem of every item of other, in other's walking order.
  void InsertItems(QUILContainer* other);
  // Empty without freeing.
  void RemoveItems();
  // DeleteItems(other, DoNothing): other ends empty as well.
  void RemoveItems(QUILContainer* other);
  void RemoveItems(QUILCompareFunction f, void* datum);
  void RemoveItems(QUILComparator* c, void* datum);
  // While other is not empty: its first item is taken out of it, removed from this container
  // (when held) and passed to d. Every item other held is passed to d.
  void DeleteItems(QUILContainer* other, QUILDeleteFunction d);
  // InsertItem(c(item)) for every item of other.
  void CopyItems(QUILContainer* other, QUILCopyFunction c);
  // Inserts every item of other not contained at the moment of the test (so once).
  void Add(QUILContainer* other);
  // RemoveItem of every item of other.
  void Subtract(QUILContainer* other);
  // Keeps only the items that other contains.
  void Select(QUILContainer* other);
  int CountItemsOfUnion(QUILContainer* other);
  int CountItemsOfIntersection(QUILContainer* other);
  int CountItemsOfDifference(QUILContainer* other);
  // Every item of other is contained here (true for an empty other).
  bool Contains(QUILContainer* other);
  bool DoesContainItems(QUILContainer* other);
  bool HasSameItems(QUILContainer* other);
};
