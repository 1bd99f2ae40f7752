// QUILArray: the slot table. Slot operations work on indexes; sequence operations keep the items
// at the bottom of the table; item numbers count occupied slots whatever the gaps.
#include "quil/src/Containers/QUILArray.h"

#include <climits>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILArrayCursor.h"
#include "quil/src/Containers/QUILComparator.h"
#include "quil/src/Containers/QUILContainerNew.h"

namespace {

// Keeps item pointers in a heap block where null marks an empty slot and _numberOfItems counts the
// occupied ones; whatever changes a slot must keep that count right. Slot methods may leave gaps,
// while pushing, popping and inserting take _numberOfItems as the end of the sequence and so
// expect the items at the bottom. Growth goes through Expand and _Resize, which can fail and leave
// the table as it was, so users of Expand look at _size again. Removal by item or rank goes
// through _TakeOutSlot, which closes the gap when the slot lies below _numberOfItems.
long long Max(long long a, long long b) {
  return a > b ? a : b;
}

long long Min(long long a, long long b) {
  return a < b ? a : b;
}

} // namespace

QUILArray::QUILArray() : QUILArray(1024) {}

QUILArray::QUILArray(int blockSize)
    : _items(nullptr), _size(0), _blockSize(blockSize), _numberOfItems(0) {
  QUILMemoryManager::TraceNew(this, "QUILArray");
  // A block size below 1 gives a table without slots, which Expand refuses to grow.
  int size = blockSize > 0 ? blockSize : 0;
  _items = _NewBlock(size);
  if (_items)
    _size = size;
}

QUILArray::~QUILArray() {
  QUILMemoryManager::TraceDelete(this, "QUILArray");
  _DeleteBlock(_items);
}

QUILArray* QUILArray::Copy() {
  QUILArray* copy = QUILContainerNew<QUILArray>(_blockSize);
  if (!copy)
    return nullptr;
  // The constructor gave the copy one block, which may be fewer or more slots than this table has.
  // If the resize fails, the caller gets an empty copy, not null.
  if (copy->_size != _size && !copy->_Resize(_size))
    return copy;
  for (int i = 0; i < _size; ++i)
    copy->_items[i] = _items[i];
  copy->_numberOfItems = _numberOfItems;
  return copy;
}

QUILArray* QUILArray::CopyWithItems(QUILCopyFunction c) {
  QUILArray* copy = QUILContainerNew<QUILArray>(_blockSize);
  if (!copy)
    return nullptr;
  if (copy->_size != _size && !copy->_Resize(_size))
    return copy;
  for (int i = 0; i < _size; ++i) {
    // Going through SetItem keeps the count right even when c returns null.
    if (_items[i])
      copy->SetItem(i, c(_items[i]));
  }
  return copy;
}

int QUILArray::GetNumberOfItems() {
  return _numberOfItems;
}

void* QUILArray::GetItem(int i) {
  return i >= 0 && i < _size ? _items[i] : nullptr;
}

void QUILArray::SetItem(int i, void* item) {
  if (i < 0)
    return;
  if (i >= _size) {
    Expand(i);
    if (i >= _size)
      return; // the table could not grow
  }
  if (!_items[i] && item)
    ++_numberOfItems;
  else if (_items[i] && !item)
    --_numberOfItems;
  _items[i] = item;
}

void QUILArray::RemoveItem(int i) {
  if (i < 0 || i >= _size || !_items[i])
    return;
  _items[i] = nullptr;
  --_numberOfItems;
}

void QUILArray::DeleteItem(int i, QUILDeleteFunction d) {
  if (i < 0 || i >= _size || !_items[i])
    return;
  void* item = _items[i];
  // The slot is emptied and counted out before d runs, so d cannot meet the dying item in this
  // slot if it looks at the array.
  _items[i] = nullptr;
  --_numberOfItems;
  d(item);
}

void QUILArray::RemoveItems(int low, int n) {
  // The sum is taken in long long so that low + n cannot overflow, and the range is clipped to the
  // table: low = -2 with n = 5 empties slots 0 to 2.
  long long last = Min(static_cast<long long>(low) + n, _size);
  for (long long i = Max(low, 0); i < last; ++i)
    RemoveItem(static_cast<int>(i));
}

void QUILArray::DeleteItems(int low, int n, QUILDeleteFunction d) {
  long long last = Min(static_cast<long long>(low) + n, _size);
  for (long long i = Max(low, 0); i < last; ++i)
    DeleteItem(static_cast<int>(i), d);
}

void QUILArray::SwapItems(int i, int j) {
  if (i < 0 || i >= _size || j < 0 || j >= _size)
    return;
  void* item = _items[i];
  _items[i] = _items[j];
  _items[j] = item;
}

// Going upwards suits a shift of 0 or more: a target inside the block has already been moved on
// when it is written. An item overwritten outside the block or pushed below slot 0 leaves the
// count. A source outside the table brings null, so its target is emptied.
void QUILArray::ShiftBlockLeft(int low, int n, int shift) {
  // Only the steps whose source or target is a slot change anything.
  long long first = Max(0, Min(-static_cast<long long>(low), -static_cast<long long>(low) + shift));
  long long last = Min(static_cast<long long>(n) - 1,
                       Max(_size - 1LL - low, _size - 1LL - low + shift));
  for (long long k = first; k <= last; ++k) {
    long long source = low + k;
    long long target = source - shift;
    void* item = nullptr;
    if (source >= 0 && source < _size) {
      item = _items[source];
      _items[source] = nullptr;
    }
    if (target >= 0 && target < _size) {
      if (_items[target])
        --_numberOfItems;
      _items[target] = item;
    } else if (item) {
      --_numberOfItems;
    }
  }
}

// Mirror of ShiftBlockLeft, going downwards so that no item is overwritten before it has moved.
// With 8 slots, low = 6, n = 2 and shift = 1, the item of slot 7 drops off the table and is
// counted out, then that of slot 6 takes slot 7.
void QUILArray::ShiftBlockRight(int low, int n, int shift) {
  long long first = Max(0, Min(-static_cast<long long>(low), -static_cast<long long>(low) - shift));
  long long last = Min(static_cast<long long>(n) - 1,
                       Max(_size - 1LL - low, _size - 1LL - low - shift));
  for (long long k = last; k >= first; --k) {
    long long source = low + k;
    long long target = source + shift;
    void* item = nullptr;
    if (source >= 0 && source < _size) {
      item = _items[source];
      _items[source] = nullptr;
    }
    if (target >= 0 && target < _size) {
      if (_items[target])
        --_numberOfItems;
      _items[target] = item;
    } else if (item) {
      --_numberOfItems;
    }
  }
}

// The slots from free up to i are empty whenever free lags behind, so each move keeps the order
// and loses nothing: A, null, B, null, C becomes A, B, C, null, null. The count does not change.
void QUILArray::CompactBlockLeft(int low, int n) {
  long long last = Min(static_cast<long long>(low) + n, _size);
  long long free = Max(low, 0);
  for (long long i = free; i < last; ++i) {
    if (!_items[i])
      continue;
    if (i != free) {
      _items[free] = _items[i];
      _items[i] = nullptr;
    }
    ++free;
  }
}

void QUILArray::CompactBlockRight(int low, int n) {
  long long first = Max(low, 0);
  long long free = Min(static_cast<long long>(low) + n, _size) - 1;
  for (long long i = free; i >= first; --i) {
    if (!_items[i])
      continue;
    if (i != free) {
      _items[free] = _items[i];
      _items[i] = nullptr;
    }
    --free;
  }
}

void QUILArray::CompactLeft() {
  CompactBlockLeft(0, _size);
}

void QUILArray::CompactRight() {
  CompactBlockRight(0, _size);
}

void QUILArray::Expand(int expected) {
  if (_blockSize < 1 || _size > expected)
    return;
  // The new size is the old one plus enough whole blocks to hold slot expected. With blocks of 10,
  // a size of 30 and expected = 30, this gives 40; half as much again is 45, which is rounded up
  // to 50.
  long long size = _size + (static_cast<long long>(expected - _size) / _blockSize + 1) * _blockSize;
  // A large table grows by at least half its size, still in whole blocks: filling it one item
  // at a time then copies each slot a bounded number of times instead of once per block added.
  long long least = _size + _size / 2;
  if (size < least)
    size = (least + _blockSize - 1) / _blockSize * _blockSize;
  if (size > INT_MAX)
    size = _size + (static_cast<long long>(expected - _size) / _blockSize + 1) * _blockSize;
  if (size > INT_MAX)
    return;
  _Resize(static_cast<int>(size));
}

void QUILArray::Shrink(int expected) {
  if (_blockSize < 1)
    return;
  // Slot expected itself is kept: with blocks of 4, expected = 7 leaves 8 slots and expected = 8
  // leaves 12. A negative value leaves none. Items in the slots cut off are dropped without being
  // deleted.
  long long size = expected < 0 ? 0 : (static_cast<long long>(expected) / _blockSize + 1) * _blockSize;
  if (size < _size)
    _Resize(static_cast<int>(size));
}

void QUILArray::PushItem(void* item) {
  if (!item)
    return;
  // A slot emptied below the items may leave an item in slot _numberOfItems: it moves up.
  if (GetItem(_numberOfItems))
    InsertItemAtIndex(_numberOfItems, item);
  else
    SetItem(_numberOfItems, item);
}

// Slot _numberOfItems - 1 is where PushItem last put its item, even when a gap below made it push
// another item up, so the two pair as a stack.
void* QUILArray::PopItem() {
  if (_numberOfItems == 0)
    return nullptr;
  void* item = GetItem(_numberOfItems - 1);
  RemoveItem(_numberOfItems - 1);
  return item;
}

int QUILArray::GetIndexOfItem(void* item) {
  if (_numberOfItems == 0)
    return -1;
  for (int i = 0; i < _size; ++i) {
    if (_items[i] == item)
      return i;
  }
  return -1;
}

// Once the array holds an item, f is called on empty slots too, up to the first match, and must
// accept null as its first argument.
int QUILArray::GetIndexOfItem(QUILCompareFunction f, void* datum) {
  if (_numberOfItems == 0)
    return -1;
  for (int i = 0; i < _size; ++i) {
    if (f(_items[i], datum) == 0)
      return i;
  }
  return -1;
}

void QUILArray::InsertItemAtIndex(int i, void* item) {
  if (i < 0 || i > _numberOfItems || !item)
    return;
  if (_numberOfItems + 1 >= _size)
    Expand(_numberOfItems + 1);
  // The items from slot i up to the first empty slot move up by one. Without gaps that empty
  // slot is slot _numberOfItems; with gaps it is nearer, and no item is ever overwritten.
  int free = i;
  // With A, B, null, D and i = 0, the search stops at slot 2 and the result is item, A, B, D. D
  // does not move because the gap absorbs the shift.
  while (free < _size && _items[free])
    ++free;
  if (free >= _size) {
    Expand(free);
    if (free >= _size)
      return; // the table could not grow
  }
  for (int k = free; k > i; --k)
    _items[k] = _items[k - 1];
  _items[i] = item;
  ++_numberOfItems;
}

void QUILArray::InsertItem(void* item) {
  InsertItemAtIndex(_numberOfItems, item);
}

void QUILArray::InsertItemLast(void* item) {
  InsertItemAtIndex(_numberOfItems, item);
}

void QUILArray::InsertItemFirst(void* item) {
  InsertItemAtIndex(0, item);
}

void* QUILArray::RemoveItemAtIndex(int i) {
  if (i < 0 || i >= _numberOfItems)
    return nullptr;
  void* item = _items[i];
  // The block runs one slot past the last item, so that the last item's old slot is emptied. With
  // 4 items and i = 3, the only step copies the empty slot 4 over slot 3, which also lowers the
  // count.
  ShiftBlockLeft(i + 1, _numberOfItems - i, 1);
  return item;
}

void* QUILArray::RemoveFirstItem() {
  return _TakeOutSlot(GetIndexOfFirstItem());
}

void* QUILArray::RemoveLastItem() {
  return _TakeOutSlot(GetIndexOfLastItem());
}

void* QUILArray::RemoveNthItem(int n) {
  return _TakeOutSlot(GetIndexOfNthItem(n));
}

void QUILArray::RemoveItem(void* item) {
  // A null would match the first empty slot, and taking that out would shift items for nothing.
  if (item)
    _TakeOutSlot(GetIndexOfItem(item));
}

void QUILArray::Sort(QUILCompareFunction f) {
  SortBlock(0, _numberOfItems, f);
}

void QUILArray::SortBlock(int low, int n, QUILCompareFunction f) {
  long long hi = Min(static_cast<long long>(low) + n, _size) - 1;
  long long lo = Max(low, 0);
  if (hi <= lo)
    return;
  // Gathering the items first and then lowering hi past the empty slots means that f is never
  // called with null. Empty slots end up at the top of the block.
  CompactBlockLeft(static_cast<int>(lo), static_cast<int>(hi - lo + 1));
  while (hi > lo && !_items[hi])
    --hi;
  int count = static_cast<int>(hi - lo + 1);
  if (count < 2)
    return;
  void** items = _items + lo;
  // A bottom-up merge gives the stable order in n log n comparisons: only f(earlier, later)
  // above 0 puts the later item first. Without room for the merge buffer (guardlint's build
  // out of memory) an insertion sort gives the same order.
  void** buffer = _NewBlock(count);
  if (!buffer) {
    for (int i = 1; i < count; ++i) {
      void* item = items[i];
      int j = i;
      while (j > 0 && f(items[j - 1], item) > 0) {
        items[j] = items[j - 1];
        --j;
      }
      items[j] = item;
    }
    return;
  }
  void** from = items;
  void** to = buffer;
  // Each pass merges neighbouring sorted runs of width items and then swaps the two blocks. The
  // last run may be short or have no partner: with 5 items and width 2, the fifth is just copied
  // across.
  for (long long width = 1; width < count; width *= 2) {
    for (long long left = 0; left < count; left += 2 * width) {
      long long middle = Min(left + width, count);
      long long right = Min(left + 2 * width, count);
      long long a = left, b = middle, out = left;
      while (a < middle && b < right)
        to[out++] = f(from[a], from[b]) > 0 ? from[b++] : from[a++];
      while (a < middle)
        to[out++] = from[a++];
      while (b < right)
        to[out++] = from[b++];
    }
    void** swap = from;
    from = to;
    to = swap;
  }
  // After an odd number of passes the result lies in the buffer. Five items take widths 1, 2 and
  // 4, so they are copied back; four items take two passes and already lie in place.
  if (from != items) {
    for (int i = 0; i < count; ++i)
      items[i] = from[i];
  }
  _DeleteBlock(buffer);
}

int QUILArray::GetIndexOfNthItem(int n) {
  if (n < 1 || n > _numberOfItems)
    return -1;
  for (int i = 0; i < _size; ++i) {
    // The order of the tests matters: n goes down only on occupied slots. In A, null, B, the
    // second item is found at slot 2.
    if (_items[i] && --n == 0)
      return i;
  }
  return -1;
}

void* QUILArray::GetNthItem(int n) {
  return GetItem(GetIndexOfNthItem(n));
}

int QUILArray::GetIndexOfFirstItem() {
  return GetIndexOfNthItem(1);
}

int QUILArray::GetIndexOfLastItem() {
  if (_numberOfItems == 0)
    return -1;
  for (int i = _size - 1; i >= 0; --i) {
    if (_items[i])
      return i;
  }
  return -1;
}

void* QUILArray::GetFirstItem() {
  return GetItem(GetIndexOfFirstItem());
}

void* QUILArray::GetLastItem() {
  return GetItem(GetIndexOfLastItem());
}

bool QUILArray::DoesContainItem(void* item) {
  return GetIndexOfItem(item) >= 0;
}

void* QUILArray::LookForItem(QUILCompareFunction f, void* datum) {
  return GetItem(GetIndexOfItem(f, datum));
}

void* QUILArray::LookForItem(QUILComparator* c, void* datum) {
  if (_numberOfItems == 0)
    return nullptr;
  for (int i = 0; i < _size; ++i) {
    if (c->Compare(_items[i], datum) == 0)
      return _items[i];
  }
  return nullptr;
}

void QUILArray::DeleteItems(QUILDeleteFunction d) {
  for (int i = 0; i < _size; ++i)
    DeleteItem(i, d);
}

// Matching slots are emptied without moving the others, so the index can simply go on and gaps
// remain. The null test spares f the empty slots.
void QUILArray::DeleteItems(QUILCompareFunction f, void* datum, QUILDeleteFunction d) {
  for (int i = 0; i < _size; ++i) {
    if (_items[i] && f(_items[i], datum) == 0)
      DeleteItem(i, d);
  }
}

void QUILArray::DeleteItems(QUILComparator* c, void* datum, QUILDeleteFunction d) {
  for (int i = 0; i < _size; ++i) {
    if (_items[i] && c->Compare(_items[i], datum) == 0)
      DeleteItem(i, d);
  }
}

QUILCursor* QUILArray::NewCursor() {
  return QUILContainerNew<QUILArrayCursor>(this);
}

void** QUILArray::_NewBlock(int n) {
  void** block = QUILContainerNewSlots(n);
  if (block)
    QUILMemoryManager::TraceNew(block, "void*[]");
  return block;
}

void QUILArray::_DeleteBlock(void** block) {
  if (!block)
    return;
  QUILMemoryManager::TraceDelete(block, "void*[]");
  delete[] block;
}

// The new block is obtained before the old one is touched, so a failure leaves the table as it
// was. Slots above the kept ones stay as _NewBlock gave them, which must be null.
bool QUILArray::_Resize(int newSize) {
  void** block = _NewBlock(newSize);
  if (!block)
    return false;
  int kept = newSize < _size ? newSize : _size;
  for (int i = 0; i < kept; ++i)
    block[i] = _items[i];
  // Items beyond the new end leave the count. Going from 8 to 4 slots with items in 1, 5 and 6
  // lowers it from 3 to 1.
  for (int i = kept; i < _size; ++i) {
    if (_items[i])
      --_numberOfItems;
  }
  _DeleteBlock(_items);
  _items = block;
  _size = newSize;
  return true;
}

// Accepts the -1 of a failed index search and returns null for it. Below _numberOfItems the
// following slots move down as in RemoveItemAtIndex; an item at or above it lies past the
// sequence, so its slot is just emptied.
void* QUILArray::_TakeOutSlot(int k) {
  if (k < 0 || k >= _size)
    return nullptr;
  void* item = _items[k];
  if (k < _numberOfItems)
    ShiftBlockLeft(k + 1, _numberOfItems - k, 1);
  else
    RemoveItem(k);
  return item;
}
