// QUILArrayCursor: walking the occupied slots of a QUILArray; removals empty slots in place.
#include "quil/src/Containers/QUILArrayCursor.h"

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILArray.h"
#include "quil/src/Containers/QUILContainerNew.h"

// The array is neither copied nor deleted here, so it must outlive the cursor. With both flags
// set, GetItem, the steps and the removals do nothing until a reset finds an occupied slot.
QUILArrayCursor::QUILArrayCursor(QUILArray* array)
    : _array(array), _index(-1), _isBeforeFirst(true), _isAfterLast(true) {
  QUILMemoryManager::TraceNew(this, "QUILArrayCursor");
}

QUILArrayCursor::~QUILArrayCursor() {
  QUILMemoryManager::TraceDelete(this, "QUILArrayCursor");
}

QUILArrayCursor* QUILArrayCursor::Copy() {
  QUILArrayCursor* copy = QUILContainerNew<QUILArrayCursor>(_array);
  if (copy)
    copy->ResetOnCursor(this);
  return copy;
}

void QUILArrayCursor::ResetOnCursor(QUILArrayCursor* other) {
  if (!other)
    return;
  _array = other->_array;
  _index = other->_index;
  _isBeforeFirst = other->_isBeforeFirst;
  _isAfterLast = other->_isAfterLast;
}

bool QUILArrayCursor::IsBeforeFirstItem() {
  return _isBeforeFirst;
}

bool QUILArrayCursor::IsAfterLastItem() {
  return _isAfterLast;
}

bool QUILArrayCursor::IsOnFirstItem() {
  return !_isBeforeFirst && !_isAfterLast && _index == _array->GetIndexOfFirstItem();
}

bool QUILArrayCursor::IsOnLastItem() {
  return !_isBeforeFirst && !_isAfterLast && _index == _array->GetIndexOfLastItem();
}

void QUILArrayCursor::ResetOnFirstItem() {
  _index = _array->GetIndexOfFirstItem();
  // A negative slot means there is no item; both flags then go up together, so a loop that tests
  // IsAfterLastItem ends at once.
  _isBeforeFirst = _isAfterLast = (_index < 0);
}

void QUILArrayCursor::ResetOnLastItem() {
  _index = _array->GetIndexOfLastItem();
  _isBeforeFirst = _isAfterLast = (_index < 0);
}

void QUILArrayCursor::ResetInPosition(int n) {
  ResetOnFirstItem();
  // Takes n - 1 steps over occupied slots: with items in slots 2, 5 and 9, n = 3 ends on slot 9
  // and n = 4 runs past the last.
  for (int i = 1; i < n && !_isAfterLast; ++i)
    Increment();
}

void QUILArrayCursor::ResetOnItem(void* item) {
  ResetOnFirstItem();
  // The walk stops on occupied slots only, so a null item is not found and leaves the cursor past
  // the last.
  while (!_isAfterLast && _array->GetItem(_index) != item)
    Increment();
}

void QUILArrayCursor::Increment() {
  if (_isBeforeFirst || _isAfterLast)
    return;
  int size = _array->GetSize();
  // The search starts above _index whatever that slot holds, so RemoveItemAndIncrement can empty
  // the slot first and step afterwards.
  for (int i = _index + 1; i < size; ++i) {
    if (_array->GetItem(i)) {
      _index = i;
      return;
    }
  }
  _index = -1;
  _isAfterLast = true;
}

void QUILArrayCursor::Decrement() {
  if (_isBeforeFirst || _isAfterLast)
    return;
  for (int i = _index - 1; i >= 0; --i) {
    if (_array->GetItem(i)) {
      _index = i;
      return;
    }
  }
  _index = -1;
  _isBeforeFirst = true;
  _isAfterLast = false;
}

void* QUILArrayCursor::GetItem() {
  if (_isBeforeFirst || _isAfterLast)
    return nullptr;
  return _array->GetItem(_index);
}

void* QUILArrayCursor::RemoveItemAndIncrement() {
  if (_isBeforeFirst || _isAfterLast)
    return nullptr;
  void* item = _array->GetItem(_index);
  _array->RemoveItem(_index);
  Increment();
  return item;
}

void* QUILArrayCursor::RemoveItemAndDecrement() {
  if (_isBeforeFirst || _isAfterLast)
    return nullptr;
  void* item = _array->GetItem(_index);
  _array->RemoveItem(_index);
  Decrement();
  return item;
}

void QUILArrayCursor::ExchangeItems(QUILArrayCursor* other) {
  if (!other || _isBeforeFirst || _isAfterLast || other->_isBeforeFirst || other->_isAfterLast)
    return;
  // Both items are read before either slot is written, because the first SetItem replaces what its
  // slot held. The two cursors may walk different arrays.
  void* mine = _array->GetItem(_index);
  void* theirs = other->_array->GetItem(other->_index);
  _array->SetItem(_index, theirs);
  other->_array->SetItem(other->_index, mine);
}

void* QUILArrayCursor::SubstituteItemForItem(void* item) {
  if (_isBeforeFirst || _isAfterLast)
    return nullptr;
  void* former = _array->GetItem(_index);
  // With a null item the cursor stays on the emptied slot with no flag set, so GetItem gives null
  // although IsAfterLastItem is still false.
  _array->SetItem(_index, item);
  return former;
}
