// UTArray: growable row of untyped item pointers; growth by whole steps, items never owned.
// Invariant: m_ItemNumber equals the number of non-null slots among m_Slots[0 .. m_Size-1].
#include "utility/UTArray.h"

#include <cstring>

#include <algorithm>

// Keeps a heap row of item pointers in which empty slots are null, along with a running count of
// the filled ones. Writing past the end grows the row by whole steps through ExtendUpToIndex and
// Resize, which moves the pointers to new storage. The count has to follow each change to a slot,
// because searches give up at once when it is zero and PushItem, PopItem and Append use it as a
// slot index. Those three therefore expect items packed from slot 0, which CompactLeft restores.
// Block operations share BlockRange to clip their bounds.
UTArray::UTArray(int n) {
  if (n < 0) n = 0;
  m_Size = n;
  m_BlockSize = n;
  // The trailing parentheses zero the new slots; without them the null tests would read
  // indeterminate pointers.
  m_Slots = n > 0 ? new void*[n]() : nullptr;
  m_ItemNumber = 0;
}

UTArray::UTArray() : UTArray(1024) {}

UTArray::~UTArray() { delete[] m_Slots; }

// Copies the pointers only, so both arrays then refer to the same items, and freeing the items
// through one leaves the other dangling.
UTArray* UTArray::Copy() {
  UTArray* copy = new UTArray(m_Size);
  copy->m_BlockSize = m_BlockSize;
  if (m_Size > 0) std::memcpy(copy->m_Slots, m_Slots, sizeof(void*) * m_Size);
  copy->m_ItemNumber = m_ItemNumber;
  return copy;
}

// Stores through SetCell, so the count of the new array builds up from zero as the copied items
// arrive, each in the slot number it had before.
UTArray* UTArray::CopyWithItems(void* (*copy)(void*)) {
  UTArray* result = new UTArray(m_Size);
  result->m_BlockSize = m_BlockSize;
  for (int i = 0; i < m_Size; ++i)
    if (m_Slots[i] != nullptr) result->SetCell(i, copy(m_Slots[i]));
  return result;
}

void UTArray::DeleteWithItems(void (*free)(void*)) {
  DeleteItems(free);
  delete this;
}

// Builds the new row first, carries over the slots that both sizes share, then releases the old
// one. Pointers into m_Slots are invalid afterwards.
void UTArray::Resize(int newSize) {
  void** slots = newSize > 0 ? new void*[newSize]() : nullptr;
  int kept = std::min(newSize, m_Size);
  for (int i = 0; i < kept; ++i) slots[i] = m_Slots[i];
  // Items in the slots being cut off leave the count here but are not freed; the caller must still
  // hold them elsewhere.
  for (int i = kept; i < m_Size; ++i)
    if (m_Slots[i] != nullptr) --m_ItemNumber;
  delete[] m_Slots;
  m_Slots = slots;
  m_Size = newSize;
}

void UTArray::ExtendUpToIndex(int i) {
  if (i < m_Size) return;
  // A step of 0 or less (UTArray(0)) would never reach slot i: grow by the missing slots.
  if (m_BlockSize <= 0) {
    Resize(i + 1);
    return;
  }
  // Rounds the shortage up to whole steps. With size 10, step 10 and i = 25, 16 slots are needed,
  // (16 + 9) / 10 gives 2 steps and the new size is 30.
  long long needed = static_cast<long long>(i) + 1 - m_Size;
  long long steps = (needed + m_BlockSize - 1) / m_BlockSize;
  Resize(static_cast<int>(m_Size + steps * m_BlockSize));
}

void UTArray::ReduceDownToIndex(int i) {
  if (i < 0) {
    Resize(0);
    return;
  }
  long long newSize = static_cast<long long>(i) + 1;
  // Keeps slot i and the rest of its step: with step 10, i = 14 gives (1 + 1) * 10 = 20 slots, and
  // i = 9 gives 10.
  if (m_BlockSize > 0) newSize = (static_cast<long long>(i) / m_BlockSize + 1) * m_BlockSize;
  // The rounded size can exceed the current one, and this method must not grow the array.
  if (newSize >= m_Size) return;
  Resize(static_cast<int>(newSize));
}

void UTArray::SetCell(int i, void* item) {
  if (i < 0) return;
  if (i >= m_Size) ExtendUpToIndex(i);
  // Takes the old content out of the count before the new content enters it, so replacing an item
  // by another leaves the count unchanged and storing null lowers it.
  if (m_Slots[i] != nullptr) --m_ItemNumber;
  if (item != nullptr) ++m_ItemNumber;
  m_Slots[i] = item;
}

void UTArray::RemoveItem(int i) {
  if (i < 0 || i >= m_Size || m_Slots[i] == nullptr) return;
  m_Slots[i] = nullptr;
  --m_ItemNumber;
}

void UTArray::DeleteItem(int i, void (*free)(void*)) {
  if (i < 0 || i >= m_Size || m_Slots[i] == nullptr) return;
  void* item = m_Slots[i];
  // The slot and the count are updated before the callback runs, so the array no longer refers to
  // the item while it is being freed.
  m_Slots[i] = nullptr;
  --m_ItemNumber;
  free(item);
}

void UTArray::RemoveItems() {
  for (int i = 0; i < m_Size; ++i) m_Slots[i] = nullptr;
  m_ItemNumber = 0;
}

void UTArray::DeleteItems(void (*free)(void*)) {
  for (int i = 0; i < m_Size; ++i) {
    void* item = m_Slots[i];
    if (item == nullptr) continue;
    m_Slots[i] = nullptr;
    --m_ItemNumber;
    free(item);
  }
}

void UTArray::Swap(int i, int j) {
  if (i < 0 || j < 0 || i >= m_Size || j >= m_Size) return;
  std::swap(m_Slots[i], m_Slots[j]);
}

int UTArray::GetIndexOfFirstItem() const {
  if (m_ItemNumber == 0) return -1;
  for (int i = 0; i < m_Size; ++i)
    if (m_Slots[i] != nullptr) return i;
  return -1;
}

void* UTArray::GetFirstItem() const {
  int i = GetIndexOfFirstItem();
  return i < 0 ? nullptr : m_Slots[i];
}

int UTArray::GetIndexOfLastItem() const {
  if (m_ItemNumber == 0) return -1;
  for (int i = m_Size - 1; i >= 0; --i)
    if (m_Slots[i] != nullptr) return i;
  return -1;
}

void* UTArray::GetLastItem() const {
  int i = GetIndexOfLastItem();
  return i < 0 ? nullptr : m_Slots[i];
}

int UTArray::GetIndexOfNthItem(int n) const {
  // Zero is a special case that names slot 0 even if that slot is null, so GetNthItem(0) can
  // return null on an array that has items.
  if (n == 0) return m_Size > 0 ? 0 : -1;
  if (n < 0 || n > m_ItemNumber) return -1;
  int seen = 0;
  for (int i = 0; i < m_Size; ++i)
    if (m_Slots[i] != nullptr && ++seen == n) return i;
  return -1;
}

void* UTArray::GetNthItem(int n) const {
  int i = GetIndexOfNthItem(n);
  return i < 0 ? nullptr : m_Slots[i];
}

bool UTArray::Contains(void* item) const { return FindItemIndex(item) >= 0; }

// Compares pointers, not contents. A null item matches the first empty slot, except in an array
// without items, where the result is -1.
int UTArray::FindItemIndex(void* item) const {
  if (m_ItemNumber == 0) return -1;
  for (int i = 0; i < m_Size; ++i)
    if (m_Slots[i] == item) return i;
  return -1;
}

int UTArray::SearchIndexOfItem(int (*compare)(void*, void*), void* key) const {
  if (m_ItemNumber == 0) return -1;
  // Empty slots are passed to compare too, so the callback must cope with a null first argument.
  for (int i = 0; i < m_Size; ++i)
    if (compare(m_Slots[i], key) == 0) return i;
  return -1;
}

void* UTArray::SearchItem(int (*compare)(void*, void*), void* key) const {
  int i = SearchIndexOfItem(compare, key);
  return i < 0 ? nullptr : m_Slots[i];
}

void UTArray::PushItem(void* item) {
  if (item == nullptr) return;
  // The count is the first free slot only while the items are packed from slot 0; with gaps, that
  // slot may already hold an item, which would be replaced.
  SetCell(m_ItemNumber, item);
}

void* UTArray::PopItem() {
  if (m_ItemNumber == 0) return nullptr;
  int i = m_ItemNumber - 1;
  void* item = GetCell(i);
  // A gap at the expected top slot yields null and leaves the count as it was.
  if (item != nullptr) {
    m_Slots[i] = nullptr;
    --m_ItemNumber;
  }
  return item;
}

void UTArray::Append(UTArray& other) {
  // The other's item number is read once: appending an array to itself stays bounded.
  int count = other.m_ItemNumber;
  // Reads just the first count slots of the other array, so items lying beyond a gap there can be
  // missed; both arrays should be packed.
  for (int i = 0; i < count; ++i) {
    void* item = other.GetCell(i);
    if (item != nullptr) SetCell(m_ItemNumber, item);
  }
}

bool UTArray::BlockRange(int first, int length, int& low, int& high) const {
  // The end is taken from first before it is raised to 0, so a negative start shortens the block:
  // first = -2 and length = 5 cover slots 0 to 3. The wider type keeps the sum from overflowing.
  long long end = static_cast<long long>(first) + length;
  low = first < 0 ? 0 : first;
  high = end > m_Size - 1 ? m_Size - 1 : static_cast<int>(end);
  return low <= high;
}

void UTArray::ClearBlock(int first, int length) {
  int low, high;
  if (!BlockRange(first, length, low, high)) return;
  for (int i = low; i <= high; ++i) RemoveItem(i);
}

void UTArray::ClearBlockAndFreeItems(int first, int length, void (*free)(void*)) {
  int low, high;
  if (!BlockRange(first, length, low, high)) return;
  for (int i = low; i <= high; ++i) DeleteItem(i, free);
}

void UTArray::MoveBlock(int first, int length, int offset) {
  int low, high;
  if (offset == 0 || !BlockRange(first, length, low, high)) return;
  // Moving towards the start walks upwards and towards the end walks downwards, so that a
  // target slot inside the block has always been vacated before it is written.
  int start = offset < 0 ? low : high;
  int stop = offset < 0 ? high + 1 : low - 1;
  int step = offset < 0 ? 1 : -1;
  // With A, B, C in slots 0 to 2 of four and offset 1, C goes to slot 3, then B to 2, then A to 1.
  // Walking upwards instead would write A over B.
  for (int i = start; i != stop; i += step) {
    void* item = m_Slots[i];
    if (item == nullptr) continue;
    m_Slots[i] = nullptr;
    long long target = static_cast<long long>(i) + offset;
    if (target < 0 || target >= m_Size) {
      --m_ItemNumber;
      continue;
    }
    // The item already in the target slot is about to be overwritten, so it leaves the count; the
    // moved item was counted all along.
    if (m_Slots[target] != nullptr) --m_ItemNumber;
    m_Slots[target] = item;
  }
}

// Slides the items down in their existing order, with free marking the next slot to fill. For A,
// null, B in slots 0 to 2 the result is A, B, null and the return value 2. The count is untouched
// because nothing is dropped.
int UTArray::CompactBlockLeft(int first, int length) {
  int low, high;
  if (!BlockRange(first, length, low, high)) return first < 0 ? 0 : first;
  int free = low;
  for (int i = low; i <= high; ++i) {
    if (m_Slots[i] == nullptr) continue;
    if (i != free) {
      m_Slots[free] = m_Slots[i];
      m_Slots[i] = nullptr;
    }
    ++free;
  }
  return free;
}

// Mirror of CompactBlockLeft: fills from the high end downwards, which also preserves the order of
// the items.
void UTArray::CompactBlockRight(int first, int length) {
  int low, high;
  if (!BlockRange(first, length, low, high)) return;
  int free = high;
  for (int i = high; i >= low; --i) {
    if (m_Slots[i] == nullptr) continue;
    if (i != free) {
      m_Slots[free] = m_Slots[i];
      m_Slots[i] = nullptr;
    }
    --free;
  }
}

int UTArray::CompactLeft() { return CompactBlockLeft(0, m_Size - 1); }

void UTArray::CompactRight() { CompactBlockRight(0, m_Size - 1); }

void UTArray::SortBlock(int first, int last, int (*compare)(void*, void*)) {
  if (first < 0) first = 0;
  if (last > m_Size - 1) last = m_Size - 1;
  if (first >= last) return;
  // Only slots first .. last take part: the slot after last keeps its item in place.
  int end = CompactBlockLeft(first, last - first);
  // A stable sort gives the order of the step-back exchange sort (equal items never swap:
  // an item moves before an earlier one only when compare(earlier, item) is positive) in
  // n log n instead of quadratic time.
  std::stable_sort(m_Slots + first, m_Slots + end,
                   [compare](void* a, void* b) { return compare(b, a) > 0; });
}
