// QUILList: doubly linked sequence of untyped item pointers in insertion order, with positional
// and ordered insertion, stack and queue operations, stable sorts, reversal and set operations.
#pragma once

#include <cstddef>

#include "quil/src/Basics/QUILEnv.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILContainer.h"

class QUILListCursor;

// One link of a list; only the list and its cursors read or change it.
class QUILListCell {
public:
  explicit QUILListCell(void* item);
  QUILListCell(const QUILListCell&) = delete;
  QUILListCell& operator=(const QUILListCell&) = delete;
  ~QUILListCell();
#if QUIL_ENGINE_BUILD
  // The engine's models hold millions of cells: they live in the memory manager's pooled cells.
  static void* operator new(std::size_t size) { return QUILMemoryManager::NewPooledCell(size); }
  static void operator delete(void* cell, std::size_t size) {
    QUILMemoryManager::DeletePooledCell(cell, size);
  }
#endif

protected:
  void* GetItem() { return _item; }
  void SetItem(void* item) { _item = item; }
  QUILListCell* GetNextCell() { return _nextCell; }
  void SetNextCell(QUILListCell* cell) { _nextCell = cell; }
  QUILListCell* GetPreviousCell() { return _previousCell; }
  void SetPreviousCell(QUILListCell* cell) { _previousCell = cell; }

private:
  friend class QUILList;
  friend class QUILListCursor;
  // Walks its cells directly: its name lookups are the engine's most frequent operation.
  friend class QUILAttributeList;

  void* _item;
  QUILListCell* _nextCell;
  QUILListCell* _previousCell;
};

// Invariant: the head's previous link and the tail's next link are null; next links from the
// head meet every cell once and end at the tail; _numberOfItems is the number of cells. Items
// may be null and may repeat.
// Positions are 1-based from the head; a negative position counts from the tail (-1 is the last
// item); 0 or beyond either end designates no item.
class QUILList : public QUILContainer {
public:
  QUILList();
  // Appends the n item pointers (void*) that follow, in argument order.
  QUILList(int n, ...);
  // Frees the cells; the items stay alive.
  ~QUILList() override;
#if QUIL_ENGINE_BUILD
  // Every engine term has a list of children: lists live in the pooled cells too.
  static void* operator new(std::size_t size) { return QUILMemoryManager::NewPooledCell(size); }
  static void operator delete(void* cell, std::size_t size) {
    QUILMemoryManager::DeletePooledCell(cell, size);
  }
#endif
  // New list with the same items in the same order; the caller deletes it.
  QUILList* Copy();
  // New list of c(item) for every item, in order.
  QUILList* CopyWithItems(QUILCopyFunction c);

  int GetNumberOfItems() override;
  void* GetFirstItem() override;
  void* GetLastItem() override;
  void* GetNthItem(int n) override;
  bool DoesContainItem(void* item) override;
  void* LookForItem(QUILCompareFunction f, void* datum) override;
  void* LookForItem(QUILComparator* c, void* datum) override;

  // At the tail.
  void InsertItem(void* item) override;
  void InsertItemFirst(void* item);
  void InsertItemLast(void* item);
  // n of 1 or less: at the head; n above the count: at the tail; else the item becomes the n-th.
  void InsertItemInPosition(void* item, int n);
  // Ordered insertion in front of the items x with f(x, item) equal to 0.
  void InsertItemBefore(QUILCompareFunction f, void* item);
  // Ordered insertion behind the items x with f(x, item) equal to 0.
  void InsertItemAfter(QUILCompareFunction f, void* item);
  // Right before (after) a cell of this list, such as the one under a cursor (GetCell).
  void InsertItemBefore(QUILListCell* cell, void* item);
  void InsertItemAfter(QUILListCell* cell, void* item);

  // The first cell from the head holding that very pointer; nothing when absent.
  void RemoveItem(void* item) override;
  void* RemoveNthItem(int n) override;
  void* RemoveFirstItem() override;
  void* RemoveLastItem() override;
  void DeleteItems(QUILDeleteFunction d) override;
  // Head to tail: d(item) then the cell goes, for each item with f(item, datum) equal to 0.
  void DeleteItems(QUILCompareFunction f, void* datum, QUILDeleteFunction d) override;
  void DeleteItems(QUILComparator* c, void* datum, QUILDeleteFunction d) override;
  using QUILContainer::DeleteItems;
  using QUILContainer::RemoveItems;

  // Appends the items of other in order; other unchanged (appending a list to itself doubles it).
  void Append(QUILList* other);
  // New list with the items at positions low to high inclusive; positions below 1 or past the
  // tail contribute nothing; high below low gives an empty list.
  QUILList* ExtractRange(int low, int high);

  // Stable ascending sorts: items whose keys compare equal keep their order. Cells are relinked,
  // nothing is allocated, and the stack depth does not grow with the length.
  void QuickSort(QUILCompareFunction f);
  // Keys are a(item, datum), computed afresh for each comparison.
  void QuickSort(QUILAccessFunction a, QUILCompareFunction f, void* datum);
  void QuickSort(QUILComparator* c);
  void BubbleSort(QUILCompareFunction f);
  void BubbleSort(QUILAccessFunction a, QUILCompareFunction f, void* datum);
  void Reverse();

  // New lists; membership by pointer identity (other's DoesContainItem).
  // This list's items, then the items of other it lacks, each once.
  QUILList* BuildUnion(QUILList* other);
  // This list's items, in its order, that other contains.
  QUILList* BuildIntersection(QUILList* other);
  // This list's items, in its order, that other does not contain.
  QUILList* BuildDifference(QUILList* other);
  // The same sets in time proportional to the two lengths through a mark inside each item, read
  // by g and written by s; every mark involved is left at 0. BuildLinearIntersection lists the
  // items of other (in other's order, repeats kept) that this list holds; BuildLinearDifference
  // gives each item once.
  QUILList* BuildLinearUnion(QUILList* other, QUILGetFlagFunction g, QUILSetFlagFunction s);
  QUILList* BuildLinearIntersection(QUILList* other, QUILGetFlagFunction g,
                                    QUILSetFlagFunction s);
  QUILList* BuildLinearDifference(QUILList* other, QUILGetFlagFunction g, QUILSetFlagFunction s);

  // Stack at the head.
  void Push(void* item);
  void* Pop();
  void* GetTop();
  // Queue: in at the tail, out at the head.
  void EnQueue(void* item);
  void* DeQueue();
  void* GetHead();

  // A new QUILListCursor; the caller deletes it.
  QUILCursor* NewCursor() override;

  // Calls visit(item) for every item, head to tail, exactly as LookForItem with a search that
  // never matches (each next link read after the visit), but inline: the engine's walks over
  // children lists pay neither a call per item nor a virtual call per list.
  template <class Visit> void VisitItems(Visit&& visit) const {
    for (QUILListCell* cell = _firstCell; cell != nullptr; cell = cell->_nextCell) visit(cell->_item);
  }
  // The number of items, without the virtual call of GetNumberOfItems.
  int GetLength() const { return _numberOfItems; }

  // Deletes a list given as an item (a QUILDeleteFunction for lists of lists); null does nothing.
  static void Delete(void* list);

protected:
  // The head cell (null when empty), for derived lists that walk their own cells.
  QUILListCell* _GetFirstCell() const { return _firstCell; }

private:
  friend class QUILListCursor;

  // The cell at position n, or null.
  QUILListCell* _GetNthCell(int n);
  // Unlinks and frees a cell of this list.
  void _RemoveCell(QUILListCell* cell);
  // A new cell, or null when the allocation fails in the guardlint build.
  static QUILListCell* _NewCell(void* item);
  void _LinkFirst(QUILListCell* cell);
  void _LinkLast(QUILListCell* cell);
  void _LinkBefore(QUILListCell* next, QUILListCell* cell);
  // Stable merge sort of the chain by a three-way key comparison (above 0: the later item goes
  // first); rebuilds previous links and the tail.
  template <class Compare> void _MergeSort(Compare compare);

  int _numberOfItems;
  QUILListCell* _firstCell;
  QUILListCell* _lastCell;
};
