// QUILList: the doubly linked sequence; cells are relinked in place by the sorts, the reversal
// and the removals, so items never move between cells except through a cursor's exchange.
#include "quil/src/Containers/QUILList.h"

#include <cstdarg>

#include "quil/src/Basics/QUILFunction.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILComparator.h"
#include "quil/src/Containers/QUILContainerNew.h"
#include "quil/src/Containers/QUILListCursor.h"

// Both links must start null: _LinkFirst does not write the previous link and _LinkLast does not
// write the next one.
QUILListCell::QUILListCell(void* item) : _item(item), _nextCell(nullptr), _previousCell(nullptr) {
  QUILMemoryManager::TraceNew(this, "QUILListCell");
}

QUILListCell::~QUILListCell() {
  QUILMemoryManager::TraceDelete(this, "QUILListCell");
}

QUILList::QUILList() : _numberOfItems(0), _firstCell(nullptr), _lastCell(nullptr) {
  QUILMemoryManager::TraceNew(this, "QUILList");
}

QUILList::QUILList(int n, ...) : _numberOfItems(0), _firstCell(nullptr), _lastCell(nullptr) {
  QUILMemoryManager::TraceNew(this, "QUILList");
  va_list arguments;
  va_start(arguments, n);
  // Each argument is read as a void*, so callers must pass exactly n pointers; n of 0 or less
  // reads none and leaves the list empty.
  for (int i = 0; i < n; ++i)
    InsertItemLast(va_arg(arguments, void*));
  va_end(arguments);
}

QUILList::~QUILList() {
  QUILMemoryManager::TraceDelete(this, "QUILList");
  QUILListCell* cell = _firstCell;
  while (cell) {
    // The next link is read before the delete, since it is gone with the cell. The items are not
    // touched.
    QUILListCell* next = cell->_nextCell;
    delete cell;
    cell = next;
  }
}

QUILList* QUILList::Copy() {
  QUILList* copy = QUILContainerNew<QUILList>();
  if (copy)
    copy->Append(this);
  return copy;
}

QUILList* QUILList::CopyWithItems(QUILCopyFunction c) {
  QUILList* copy = QUILContainerNew<QUILList>();
  if (!copy)
    return nullptr;
  // The result of c is stored as it comes, null included, so the copy keeps the positions of the
  // original.
  for (QUILListCell* cell = _firstCell; cell; cell = cell->_nextCell)
    copy->InsertItemLast(c(cell->_item));
  return copy;
}

int QUILList::GetNumberOfItems() {
  // The count is kept up to date by the three link methods and _RemoveCell, so no walk is needed;
  // code that relinks cells elsewhere must leave the number of cells unchanged.
  return _numberOfItems;
}

void* QUILList::GetFirstItem() {
  return _firstCell ? _firstCell->_item : nullptr;
}

void* QUILList::GetLastItem() {
  return _lastCell ? _lastCell->_item : nullptr;
}

void* QUILList::GetNthItem(int n) {
  QUILListCell* cell = _GetNthCell(n);
  return cell ? cell->_item : nullptr;
}

bool QUILList::DoesContainItem(void* item) {
  for (QUILListCell* cell = _firstCell; cell; cell = cell->_nextCell) {
    if (cell->_item == item)
      return true;
  }
  return false;
}

void* QUILList::LookForItem(QUILCompareFunction f, void* datum) {
  for (QUILListCell* cell = _firstCell; cell; cell = cell->_nextCell) {
    if (f(cell->_item, datum) == 0)
      return cell->_item;
  }
  return nullptr;
}

void* QUILList::LookForItem(QUILComparator* c, void* datum) {
  for (QUILListCell* cell = _firstCell; cell; cell = cell->_nextCell) {
    if (c->Compare(cell->_item, datum) == 0)
      return cell->_item;
  }
  return nullptr;
}

void QUILList::InsertItem(void* item) {
  InsertItemLast(item);
}

void QUILList::InsertItemFirst(void* item) {
  _LinkFirst(_NewCell(item));
}

void QUILList::InsertItemLast(void* item) {
  _LinkLast(_NewCell(item));
}

// The new item becomes the n-th one: in a, b, c, position 2 gives a, new, b, c. Positions of 1 or
// less, negative ones included, mean the front, and those above the count mean the tail.
void QUILList::InsertItemInPosition(void* item, int n) {
  if (n <= 1) {
    InsertItemFirst(item);
  } else if (n > _numberOfItems) {
    InsertItemLast(item);
  } else {
    QUILListCell* cell = _firstCell;
    for (int i = 1; i < n; ++i)
      cell = cell->_nextCell;
    _LinkBefore(cell, _NewCell(item));
  }
}

// Stops at the first stored item that does not compare below the new one, so the new item goes in
// front of its equals: in a sorted 1, 3, 3, 5 a new 3 lands right after the 1. The list must
// already be in the order of f for the result to be sorted.
void QUILList::InsertItemBefore(QUILCompareFunction f, void* item) {
  QUILListCell* cell = _firstCell;
  while (cell && f(cell->_item, item) < 0)
    cell = cell->_nextCell;
  if (cell)
    _LinkBefore(cell, _NewCell(item));
  else
    InsertItemLast(item);
}

// Passes over equal items as well, so in a sorted 1, 3, 3, 5 a new 3 lands just before the 5.
// Repeated use therefore keeps equal items in their order of arrival.
void QUILList::InsertItemAfter(QUILCompareFunction f, void* item) {
  QUILListCell* cell = _firstCell;
  while (cell && f(cell->_item, item) <= 0)
    cell = cell->_nextCell;
  if (cell)
    _LinkBefore(cell, _NewCell(item));
  else
    InsertItemLast(item);
}

// The cell must belong to this list, because the count and the end pointers of this list are the
// ones updated.
void QUILList::InsertItemBefore(QUILListCell* cell, void* item) {
  if (cell)
    _LinkBefore(cell, _NewCell(item));
}

void QUILList::InsertItemAfter(QUILListCell* cell, void* item) {
  if (!cell)
    return;
  if (cell->_nextCell)
    _LinkBefore(cell->_nextCell, _NewCell(item));
  else
    InsertItemLast(item);
}

void QUILList::RemoveItem(void* item) {
  for (QUILListCell* cell = _firstCell; cell; cell = cell->_nextCell) {
    if (cell->_item == item) {
      _RemoveCell(cell);
      // The cell has just been deleted, so the loop must not go on to read its next link; later
      // occurrences of the item stay.
      return;
    }
  }
}

void* QUILList::RemoveNthItem(int n) {
  QUILListCell* cell = _GetNthCell(n);
  if (!cell)
    return nullptr;
  void* item = cell->_item;
  _RemoveCell(cell);
  return item;
}

void* QUILList::RemoveFirstItem() {
  if (!_firstCell)
    return nullptr;
  // The item is read out first because _RemoveCell deletes the cell that holds it.
  void* item = _firstCell->_item;
  _RemoveCell(_firstCell);
  return item;
}

void* QUILList::RemoveLastItem() {
  if (!_lastCell)
    return nullptr;
  void* item = _lastCell->_item;
  _RemoveCell(_lastCell);
  return item;
}

void QUILList::DeleteItems(QUILDeleteFunction d) {
  // Relies on Return0 answering 0 for each item, which the other overload takes as a match.
  DeleteItems(QUILFunction::Return0, nullptr, d);
}

void QUILList::DeleteItems(QUILCompareFunction f, void* datum, QUILDeleteFunction d) {
  QUILListCell* cell = _firstCell;
  while (cell) {
    // Saved before the callbacks because _RemoveCell deletes the cell. The walk resumes from this
    // pointer, so neither f nor d may remove the following cell from the list.
    QUILListCell* next = cell->_nextCell;
    if (f(cell->_item, datum) == 0) {
      // d runs after the comparison, which may still need the item, and before the cell is
      // unlinked, so the list still counts the item during the call.
      d(cell->_item);
      _RemoveCell(cell);
    }
    cell = next;
  }
}

void QUILList::DeleteItems(QUILComparator* c, void* datum, QUILDeleteFunction d) {
  QUILListCell* cell = _firstCell;
  while (cell) {
    QUILListCell* next = cell->_nextCell;
    if (c->Compare(cell->_item, datum) == 0) {
      d(cell->_item);
      _RemoveCell(cell);
    }
    cell = next;
  }
}

void QUILList::Append(QUILList* other) {
  // Counted first, so that appending a list to itself stops after its own items.
  int count = other->_numberOfItems;
  QUILListCell* cell = other->_firstCell;
  for (int i = 0; i < count; ++i, cell = cell->_nextCell)
    InsertItemLast(cell->_item);
}

// Despite the name, this list keeps its items; the new list shares them. Positions count from 1
// and both bounds are included: 2 to 3 of a, b, c, d gives b, c. A low below 1 starts at the first
// item, and a high below low gives an empty list.
QUILList* QUILList::ExtractRange(int low, int high) {
  QUILList* range = QUILContainerNew<QUILList>();
  if (!range)
    return nullptr;
  int position = 1;
  for (QUILListCell* cell = _firstCell; cell && position <= high; cell = cell->_nextCell) {
    if (position >= low)
      range->InsertItemLast(cell->_item);
    ++position;
  }
  return range;
}

// The sorts give the order of a stable quicksort whose pivot is the first item of its part
// (items x with compare(pivot, x) above 0 before it, the others after it in their order): for
// a consistent order that is the stable sort. A bottom-up merge of runs reaches it with a
// constant stack and n log n comparisons, also on lists that are already in order.
template <class Compare> void QUILList::_MergeSort(Compare compare) {
  if (_numberOfItems < 2)
    return;
  QUILListCell* chain = _firstCell;
  // Each pass merges neighbouring runs of width cells into runs twice as long. For 3, 1, 2, width
  // 1 gives 1, 3 and a lone 2; width 2 merges them into 1, 2, 3. Only next links are kept right
  // during the passes, so compare must not walk or change this list.
  for (long long width = 1;; width *= 2) {
    QUILListCell* left = chain;
    QUILListCell* tail = nullptr;
    chain = nullptr;
    int merges = 0;
    while (left) {
      ++merges;
      QUILListCell* right = left;
      long long leftSize = 0;
      // Finds the start of the right run by stepping up to width cells on; leftSize ends smaller
      // than width when the chain runs out, and the right run is then empty.
      while (leftSize < width && right) {
        ++leftSize;
        right = right->_nextCell;
      }
      long long rightSize = width;
      while (leftSize > 0 || (rightSize > 0 && right)) {
        QUILListCell* taken;
        // Only a strictly positive answer puts the later item first: that keeps the sort stable.
        if (leftSize > 0 && (rightSize == 0 || !right || compare(left->_item, right->_item) <= 0)) {
          taken = left;
          left = left->_nextCell;
          --leftSize;
        } else {
          taken = right;
          right = right->_nextCell;
          --rightSize;
        }
        if (tail)
          tail->_nextCell = taken;
        else
          chain = taken;
        tail = taken;
      }
      // The right run is used up by now, so right stands on the first cell of the next pair, or is
      // null at the end of the chain.
      left = right;
    }
    // The cell taken last may still point to a cell merged earlier in the pass; without this cut
    // the chain could loop.
    tail->_nextCell = nullptr;
    // A pass with a single merge has joined the whole chain into one sorted run.
    if (merges <= 1)
      break;
  }
  _firstCell = chain;
  // The previous links and both end pointers are stale after the merges and are rebuilt in one
  // walk.
  QUILListCell* previous = nullptr;
  for (QUILListCell* cell = chain; cell; cell = cell->_nextCell) {
    cell->_previousCell = previous;
    previous = cell;
  }
  _lastCell = previous;
}

void QUILList::QuickSort(QUILCompareFunction f) {
  QuickSort(QUILFunction::SelfAccess, f, nullptr);
}

void QUILList::QuickSort(QUILAccessFunction a, QUILCompareFunction f, void* datum) {
  // The accessor runs on both items at each comparison, so it must give the same key for an item
  // throughout the sort.
  _MergeSort([&](void* x, void* y) { return f(a(x, datum), a(y, datum)); });
}

void QUILList::QuickSort(QUILComparator* c) {
  _MergeSort([&](void* x, void* y) { return c->Compare(x, y); });
}

void QUILList::BubbleSort(QUILCompareFunction f) {
  BubbleSort(QUILFunction::SelfAccess, f, nullptr);
}

void QUILList::BubbleSort(QUILAccessFunction a, QUILCompareFunction f, void* datum) {
  // The same merge as QuickSort, so both names give the same order at the same cost.
  _MergeSort([&](void* x, void* y) { return f(a(x, datum), a(y, datum)); });
}

void QUILList::Reverse() {
  QUILListCell* cell = _firstCell;
  while (cell) {
    // Swapping the links turns the old next link into the previous one, so the way forward has to
    // be saved first.
    QUILListCell* next = cell->_nextCell;
    cell->_nextCell = cell->_previousCell;
    cell->_previousCell = next;
    cell = next;
  }
  QUILListCell* first = _firstCell;
  _firstCell = _lastCell;
  _lastCell = first;
}

QUILList* QUILList::BuildUnion(QUILList* other) {
  // Duplicates within this list survive the copy, while items of other are added only once: a, a
  // with b, b gives a, a, b.
  QUILList* result = Copy();
  if (result)
    result->Add(other);
  return result;
}

QUILList* QUILList::BuildIntersection(QUILList* other) {
  QUILList* result = QUILContainerNew<QUILList>();
  if (!result)
    return nullptr;
  // Order and duplicates come from this list: a, b, a with a gives a, a. Each item costs a walk
  // through other, which the flag-based variant avoids.
  for (QUILListCell* cell = _firstCell; cell; cell = cell->_nextCell) {
    if (other->DoesContainItem(cell->_item))
      result->InsertItemLast(cell->_item);
  }
  return result;
}

QUILList* QUILList::BuildDifference(QUILList* other) {
  QUILList* result = QUILContainerNew<QUILList>();
  if (!result)
    return nullptr;
  for (QUILListCell* cell = _firstCell; cell; cell = cell->_nextCell) {
    if (!other->DoesContainItem(cell->_item))
      result->InsertItemLast(cell->_item);
  }
  return result;
}

QUILList* QUILList::BuildLinearUnion(QUILList* other, QUILGetFlagFunction g,
                                     QUILSetFlagFunction s) {
  QUILList* result = QUILContainerNew<QUILList>();
  if (!result)
    return nullptr;
  // Flags are set on other first and cleared on this list second, so the items still flagged are
  // those held by other alone. For a, b with b, c, c the result is a, b, c: clearing the flag on
  // insertion keeps the second c out. Both lists end with their flags at 0, and g must read back
  // what s stored.
  for (QUILListCell* cell = other->_firstCell; cell; cell = cell->_nextCell)
    s(cell->_item, 1);
  for (QUILListCell* cell = _firstCell; cell; cell = cell->_nextCell) {
    s(cell->_item, 0);
    result->InsertItemLast(cell->_item);
  }
  for (QUILListCell* cell = other->_firstCell; cell; cell = cell->_nextCell) {
    if (g(cell->_item) != 0) {
      result->InsertItemLast(cell->_item);
      s(cell->_item, 0);
    }
  }
  return result;
}

QUILList* QUILList::BuildLinearIntersection(QUILList* other, QUILGetFlagFunction g,
                                            QUILSetFlagFunction s) {
  QUILList* result = QUILContainerNew<QUILList>();
  if (!result)
    return nullptr;
  // Clearing other must come before flagging this list; the reverse order would wipe the flags of
  // the shared items.
  for (QUILListCell* cell = other->_firstCell; cell; cell = cell->_nextCell)
    s(cell->_item, 0);
  for (QUILListCell* cell = _firstCell; cell; cell = cell->_nextCell)
    s(cell->_item, 1);
  // The result follows the order and duplicates of other, whereas BuildIntersection follows this
  // list.
  for (QUILListCell* cell = other->_firstCell; cell; cell = cell->_nextCell) {
    if (g(cell->_item) != 0)
      result->InsertItemLast(cell->_item);
  }
  for (QUILListCell* cell = _firstCell; cell; cell = cell->_nextCell)
    s(cell->_item, 0);
  return result;
}

QUILList* QUILList::BuildLinearDifference(QUILList* other, QUILGetFlagFunction g,
                                          QUILSetFlagFunction s) {
  QUILList* result = QUILContainerNew<QUILList>();
  if (!result)
    return nullptr;
  // Flagging this list and then clearing other leaves 1 only on items missing from other. A
  // repeated item is taken once, since its flag is cleared on insertion: a, a, b without b gives
  // a, whereas BuildDifference gives a, a.
  for (QUILListCell* cell = _firstCell; cell; cell = cell->_nextCell)
    s(cell->_item, 1);
  for (QUILListCell* cell = other->_firstCell; cell; cell = cell->_nextCell)
    s(cell->_item, 0);
  for (QUILListCell* cell = _firstCell; cell; cell = cell->_nextCell) {
    if (g(cell->_item) != 0) {
      result->InsertItemLast(cell->_item);
      s(cell->_item, 0);
    }
  }
  return result;
}

// Stack and queue share the head as their exit: Push adds there and EnQueue adds at the tail, so a
// pushed item leaves before those already queued.
void QUILList::Push(void* item) {
  InsertItemFirst(item);
}

void* QUILList::Pop() {
  return RemoveFirstItem();
}

void* QUILList::GetTop() {
  return GetFirstItem();
}

void QUILList::EnQueue(void* item) {
  InsertItemLast(item);
}

void* QUILList::DeQueue() {
  return RemoveFirstItem();
}

void* QUILList::GetHead() {
  return GetFirstItem();
}

QUILCursor* QUILList::NewCursor() {
  return QUILContainerNew<QUILListCursor>(this);
}

void QUILList::Delete(void* list) {
  // The untyped pointer must have been made from a QUILList pointer, as the cast checks nothing.
  // The items of the list stay alive.
  delete static_cast<QUILList*>(list);
}

QUILListCell* QUILList::_GetNthCell(int n) {
  // This range test is what lets the loops below follow links without null checks; on an empty
  // list it rejects every n.
  if (n == 0 || n > _numberOfItems || n < -_numberOfItems)
    return nullptr;
  QUILListCell* cell;
  if (n > 0) {
    cell = _firstCell;
    for (int i = 1; i < n; ++i)
      cell = cell->_nextCell;
  } else {
    // Negative numbers count from the tail, -1 being the last cell: with 4 cells, n = -3 takes two
    // steps back and gives the second.
    cell = _lastCell;
    for (int i = -1; i > n; --i)
      cell = cell->_previousCell;
  }
  return cell;
}

void QUILList::_RemoveCell(QUILListCell* cell) {
  // A missing neighbour means the cell is at that end, so the end pointer moves instead; removing
  // the only cell sets both to null. The cell must be in this list, and callers need to have read
  // its item and next link beforehand.
  if (cell->_previousCell)
    cell->_previousCell->_nextCell = cell->_nextCell;
  else
    _firstCell = cell->_nextCell;
  if (cell->_nextCell)
    cell->_nextCell->_previousCell = cell->_previousCell;
  else
    _lastCell = cell->_previousCell;
  --_numberOfItems;
  delete cell;
}

QUILListCell* QUILList::_NewCell(void* item) {
  return QUILContainerNew<QUILListCell>(item);
}

void QUILList::_LinkFirst(QUILListCell* cell) {
  // A null cell is a failed allocation in the build without exceptions; the insertion is dropped
  // and the list and its count stay as they were.
  if (!cell)
    return;
  cell->_nextCell = _firstCell;
  if (_firstCell)
    _firstCell->_previousCell = cell;
  else
    _lastCell = cell;
  _firstCell = cell;
  ++_numberOfItems;
}

void QUILList::_LinkLast(QUILListCell* cell) {
  if (!cell)
    return;
  cell->_previousCell = _lastCell;
  // In an empty list the new cell is the first one too, so both end pointers get it.
  if (_lastCell)
    _lastCell->_nextCell = cell;
  else
    _firstCell = cell;
  _lastCell = cell;
  ++_numberOfItems;
}

void QUILList::_LinkBefore(QUILListCell* next, QUILListCell* cell) {
  if (!cell)
    return;
  cell->_nextCell = next;
  // The previous link of next is read here and in the test below, so it may be overwritten only
  // after both. next must be a cell of this list and not null.
  cell->_previousCell = next->_previousCell;
  if (next->_previousCell)
    next->_previousCell->_nextCell = cell;
  else
    _firstCell = cell;
  next->_previousCell = cell;
  ++_numberOfItems;
}
