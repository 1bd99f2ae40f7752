// QUILListCursor: walking and editing a QUILList by its cells.
#include "quil/src/Containers/QUILListCursor.h"

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILContainerNew.h"
#include "quil/src/Containers/QUILList.h"

// Keeps a place in a list as a cell pointer plus two flags that tell where the cursor stands when
// the pointer is null. A new cursor, or a reset on an empty list, has both flags set; stepping off
// the tail or the head sets only the flag of that side. Stepping from a null cell does nothing, so
// a walk in either direction must begin with a reset. Insertions and removals go through the list,
// which keeps its own links and count, while exchange and substitution write the items in place.
QUILListCursor::QUILListCursor(QUILList* list)
    : _list(list), _cell(nullptr), _isBeforeFirst(true), _isAfterLast(true) {
  QUILMemoryManager::TraceNew(this, "QUILListCursor");
}

QUILListCursor::~QUILListCursor() {
  QUILMemoryManager::TraceDelete(this, "QUILListCursor");
}

QUILListCursor* QUILListCursor::Copy() {
  QUILListCursor* copy = QUILContainerNew<QUILListCursor>(_list);
  if (copy)
    copy->ResetOnCursor(this);
  return copy;
}

void QUILListCursor::ResetOnCursor(QUILListCursor* other) {
  if (!other)
    return;
  _list = other->_list;
  _cell = other->_cell;
  _isBeforeFirst = other->_isBeforeFirst;
  _isAfterLast = other->_isAfterLast;
}

bool QUILListCursor::IsBeforeFirstItem() {
  return _isBeforeFirst;
}

bool QUILListCursor::IsAfterLastItem() {
  return _isAfterLast;
}

bool QUILListCursor::IsOnFirstItem() {
  // Compared with the list's present head, so the answer follows later insertions; the null test
  // keeps an empty list from answering true.
  return _cell && _cell == _list->_firstCell;
}

bool QUILListCursor::IsOnLastItem() {
  return _cell && _cell == _list->_lastCell;
}

void QUILListCursor::ResetOnFirstItem() {
  _cell = _list->_firstCell;
  _isBeforeFirst = _isAfterLast = (_cell == nullptr);
}

void QUILListCursor::ResetOnLastItem() {
  _cell = _list->_lastCell;
  _isBeforeFirst = _isAfterLast = (_cell == nullptr);
}

void QUILListCursor::ResetInPosition(int n) {
  ResetOnFirstItem();
  // With three items, n = 3 takes two steps to the third item, and n = 5 stops after the third
  // step, past the last. A negative n stays on the head instead of counting from the tail.
  for (int i = 1; i < n && _cell; ++i)
    Increment();
}

void QUILListCursor::ResetOnItem(void* item) {
  ResetOnFirstItem();
  while (_cell && _cell->_item != item)
    Increment();
}

void QUILListCursor::Increment() {
  if (!_cell)
    return;
  _cell = _cell->_nextCell;
  _isBeforeFirst = false;
  _isAfterLast = (_cell == nullptr);
}

void QUILListCursor::Decrement() {
  if (!_cell)
    return;
  _cell = _cell->_previousCell;
  _isBeforeFirst = (_cell == nullptr);
  _isAfterLast = false;
}

void* QUILListCursor::GetItem() {
  return _cell ? _cell->_item : nullptr;
}

void* QUILListCursor::RemoveItemAndIncrement() {
  if (!_cell)
    return nullptr;
  QUILListCell* cell = _cell;
  void* item = cell->_item;
  // The move comes first because _RemoveCell frees the cell, whose next link could not be read
  // afterwards.
  Increment();
  _list->_RemoveCell(cell);
  return item;
}

void* QUILListCursor::RemoveItemAndDecrement() {
  if (!_cell)
    return nullptr;
  QUILListCell* cell = _cell;
  void* item = cell->_item;
  Decrement();
  _list->_RemoveCell(cell);
  return item;
}

// Only the item pointers change places, so the cursors may be on different lists and neither count
// changes.
void QUILListCursor::ExchangeItems(QUILListCursor* other) {
  if (!_cell || !other || !other->_cell)
    return;
  void* item = _cell->_item;
  _cell->_item = other->_cell->_item;
  other->_cell->_item = item;
}

void* QUILListCursor::SubstituteItemForItem(void* item) {
  if (!_cell)
    return nullptr;
  void* former = _cell->_item;
  _cell->_item = item;
  return former;
}

void QUILListCursor::InsertItemBefore(void* item) {
  if (_isBeforeFirst)
    _list->InsertItemFirst(item);
  else if (_isAfterLast)
    _list->InsertItemLast(item);
  else
    _list->InsertItemBefore(_cell, item);
}

// As the cursor stays put, inserting a and then b after a cell x gives x, b, a.
void QUILListCursor::InsertItemAfter(void* item) {
  if (_isAfterLast)
    _list->InsertItemLast(item);
  else if (_isBeforeFirst)
    _list->InsertItemFirst(item);
  else
    _list->InsertItemAfter(_cell, item);
}
