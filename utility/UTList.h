// UTList: doubly linked list of untyped item pointers; owns its cells, never its items.
// Positions count from 1; a negative position counts from the end (-1 is the last item).
// Invariant: the cells form one chain first..last with consistent links, count == cells.
#pragma once

#include <cstddef>
#include <new>

class UTAVLTree;
class UTComparator;
class UTListCell;
class UTListCursor;

class UTList {
public:
  UTList();
  // The n pointer arguments that follow, in order.
  UTList(int n, ...);
  // Deletes the cells; items untouched.
  ~UTList();
  UTList(UTList const&) = delete;
  UTList& operator=(UTList const&) = delete;
  // Every operator of a large model holds a heap list of its arguments: heap lists come from a
  // pool of equal blocks (UTFixedPool), zero-filled as any allocation.
  static void* operator new(std::size_t size);
  // Null when memory runs out.
  static void* operator new(std::size_t size, std::nothrow_t const&) noexcept;
  static void operator delete(void* list, std::size_t size);

  // New heap lists owned by the caller. CopyWithItems skips items whose copy is null.
  UTList* Copy() const;
  UTList* CopyWithItems(void* (*copy)(void*)) const;

  bool IsEmpty() const { return itemNumber == 0; }
  int GetItemNumber() const { return itemNumber; }
  // Item accessors give null when there is no such item (as for a stored null).
  void* GetFirstItem() const;
  void* GetLastItem() const;
  UTListCell* GetNthCell(int position) const;
  void* GetNthItem(int position) const;
  // 1-based position of the first cell holding that very pointer, 0 when absent.
  int GetItemPosition(void* item) const;

  UTListCell* InsertItemFirst(void* item);
  UTListCell* InsertItemLast(void* item);
  // Position 1 or less inserts at the front, beyond the count appends; otherwise the item
  // ends up at that position.
  void InsertItemInPosition(void* item, int position);
  // Before the first stored item not smaller than the item (before its equals).
  void InsertItemBefore(int (*compare)(void*, void*), void* item);
  // Before the first stored item greater than the item (after its equals).
  void InsertItemAfter(int (*compare)(void*, void*), void* item);
  // Appends every item of the other list (which may be this list); the other is unchanged.
  void Append(UTList& other);
  UTListCell* PushItem(void* item);
  UTListCell* EnQueue(void* item);

  // Unlinks and deletes a cell of this list; null is ignored.
  void RemoveCell(UTListCell* cell);
  // Removes the first cell holding that very pointer.
  void RemoveItem(void* item);
  void RemoveNth(int position);
  void RemoveFirst();
  void RemoveLast();
  // Remove the cell and return its item; null and no change when there is no such cell.
  void* RemoveNthItem(int position);
  void* RemoveFirstItem();
  void* RemoveLastItem();
  void* PopItem();
  void* DeQueue();
  void* GetTop() const;
  void* GetHead() const;
  void RemoveItems();
  // Remove every cell whose item gives 0 against the key.
  void CompareAndRemoveItems(int (*compare)(void*, void*), void* key);
  void CompareAndRemoveItems(UTComparator& comparator, void* key);
  // New heap list of the items at positions from .. to (from the front, clamped to the list).
  UTList* ExtractRange(int from, int to) const;

  // Free every item front to back (null items included) and remove every cell.
  void DeleteItems(void (*free)(void*));
  // The same, then deletes this heap list.
  void DeleteWithItems(void (*free)(void*));
  void CompareAndDeleteItems(int (*compare)(void*, void*), void* key, void (*free)(void*));
  void CompareAndDeleteItems(UTComparator& comparator, void* key, void (*free)(void*));

  bool Contains(void* item) const;
  bool ContainsByValue(int (*compare)(void*, void*), void* key) const;
  // The first item from the front that gives 0 against the key, or null.
  void* SearchItem(int (*compare)(void*, void*), void* key) const;
  void* SearchItem(UTComparator& comparator, void* key) const;

  // Stable ascending sorts; cells are relinked, never created. QuickSort runs in O(n log n)
  // whatever the input order, BubbleSort in quadratic time.
  void QuickSort(int (*compare)(void*, void*));
  void QuickSort(void* (*key)(void* item, void* data), int (*compare)(void*, void*), void* data);
  void QuickSort(UTComparator& comparator);
  void BubbleSort(int (*compare)(void*, void*));
  void BubbleSort(void* (*key)(void* item, void* data), int (*compare)(void*, void*), void* data);
  void Reverse();

  // Set operations by pointer identity; the Build forms return new heap lists.
  void Addition(UTList& other);
  void Subtraction(UTList& other);
  void Selection(UTList& other);
  UTList* BuildUnion(UTList& other);
  UTList* BuildIntersection(UTList& other);
  UTList* BuildDifference(UTList& other);
  int GetUnionItemNumber(UTList& other);
  int GetIntersectionItemNumber(UTList& other);
  int GetDifferenceItemNumber(UTList& other);
  bool DoesContainMembersOf(UTList& other);
  bool HasSameMembersAs(UTList& other);

  // Linear set operations through a caller-kept mark per item; every mark is 0 on return.
  UTList* BuildLinearUnion(UTList& other, int (*isMarked)(void*), void (*setMark)(void*, int));
  UTList* BuildLinearIntersection(UTList& other, int (*isMarked)(void*),
                                  void (*setMark)(void*, int));
  UTList* BuildLinearDifference(UTList& other, int (*isMarked)(void*),
                                void (*setMark)(void*, int));

  // Inserts every item into the tree with its ordinary insertion, in list order; defined with
  // the tree (UTAVLTree.cpp).
  void CollectItems(UTAVLTree& tree);
  // A new heap cursor; the caller deletes it.
  UTListCursor* NewCursor();

  // Free callback for heap lists: deletes the list and its cells, never the items.
  static void Free(void* list);

private:
  friend class UTListCursor;

  void LinkLast(UTListCell* cell);
  void LinkBefore(UTListCell* cell, UTListCell* next);
  void SortCells(void* (*key)(void*, void*), int (*compare)(void*, void*), void* data,
                 UTComparator* comparator);
  void BubbleCells(void* (*key)(void*, void*), int (*compare)(void*, void*), void* data);

  int itemNumber;
  UTListCell* firstCell;
  UTListCell* lastCell;
};
