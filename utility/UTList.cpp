// UTList: doubly linked list of untyped items; owns its cells, never its items.
// Invariant: first..last form one chain with consistent next/previous links and itemNumber cells.
#include "utility/UTList.h"

#include <cstdarg>
#include <unordered_map>
#include <unordered_set>

#include "utility/UTComparator.h"
#include "utility/UTFixedPool.h"
#include "utility/UTFunction.h"
#include "utility/UTListCell.h"
#include "utility/UTListCursor.h"

namespace {

// Below this many pointer tests a plain scan beats building a hash set.
const long long kScanLimit = 256;

// "Does the list hold this very pointer", in constant time for long lists.
class Membership {
public:
  // lookups is the number of Holds calls the caller expects. Its long long type keeps the product
  // with the item count from overflowing int: 16 lookups in 16 items give 256 and still scan, 17
  // in 16 give 272 and build the set.
  Membership(UTList const& list, long long lookups) : list(list), hashed(false) {
    if (lookups * list.GetItemNumber() > kScanLimit) {
      hashed = true;
      items.reserve(static_cast<std::size_t>(list.GetItemNumber()));
      for (UTListCell* cell = list.GetNthCell(1); cell != nullptr; cell = cell->GetNextCell()) {
        items.insert(cell->GetItem());
      }
    }
  }
  // The scan reads the live list, while the hashed view is a snapshot that only Added updates; an
  // item removed from the list would still be reported by the set.
  bool Holds(void* item) const { return hashed ? items.count(item) != 0 : list.Contains(item); }
  // Keeps the hashed view in step with an item appended to the list.
  void Added(void* item) {
    if (hashed) {
      items.insert(item);
    }
  }

private:
  UTList const& list;
  bool hashed;
  std::unordered_set<void*> items;
};

// One comparison of the sorts: a comparator object, or a compare callback on accessed keys.
struct Order {
  void* (*key)(void*, void*);
  int (*compare)(void*, void*);
  void* data;
  UTComparator* comparator;

  int operator()(void* earlier, void* later) const {
    // Tested first because the comparator form of QuickSort leaves key and compare null.
    if (comparator != nullptr) {
      return comparator->Compare(earlier, later);
    }
    return compare(key(earlier, data), key(later, data));
  }
};

// Merges two chains linked by their next links; on a tie the earlier chain's cell goes first,
// which keeps the sort stable. The merged chain starts from a plain pointer, not from a head cell
// on the stack: cells link only to cells of the arena.
UTListCell* Merge(Order const& order, UTListCell* earlier, UTListCell* later) {
  UTListCell* first = nullptr;
  UTListCell* tail = nullptr;
  while (earlier != nullptr && later != nullptr) {
    UTListCell* next;
    // Only a strictly greater earlier item lets the later cell pass, so a compare result of 0
    // keeps the original order.
    if (order(earlier->GetItem(), later->GetItem()) > 0) {
      next = later;
      later = later->GetNextCell();
    } else {
      next = earlier;
      earlier = earlier->GetNextCell();
    }
    if (tail != nullptr) {
      tail->SetNextCell(next);
    } else {
      first = next;
    }
    tail = next;
  }
  UTListCell* rest = earlier != nullptr ? earlier : later;
  // No cell was taken, so one chain was empty from the start; this happens when SortCells merges
  // its first bin with the still empty result.
  if (tail == nullptr) {
    return rest;
  }
  // The rest is already linked up to its end, so one link attaches all of it. Previous links are
  // left stale here and SortCells rebuilds them.
  tail->SetNextCell(rest);
  return first;
}

}  // namespace

UTList::UTList() : itemNumber(0), firstCell(nullptr), lastCell(nullptr) {}

UTList::UTList(int n, ...) : itemNumber(0), firstCell(nullptr), lastCell(nullptr) {
  va_list args;
  va_start(args, n);
  for (int i = 0; i < n; ++i) {
    // Each argument is read as void*, so callers must pass exactly n pointers, not a plain integer
    // 0 for null. With n of 0 or less the list stays empty.
    InsertItemLast(va_arg(args, void*));
  }
  va_end(args);
}

UTList::~UTList() { RemoveItems(); }

// Deletes the list and its cells through the destructor; the items stay with their owner. The
// void* parameter lets it serve as the free callback of a list of lists.
void UTList::Free(void* list) { delete static_cast<UTList*>(list); }

UTList* UTList::Copy() const {
  UTList* copy = new UTList();
  for (UTListCell* cell = firstCell; cell != nullptr; cell = cell->GetNextCell()) {
    copy->InsertItemLast(cell->GetItem());
  }
  return copy;
}

UTList* UTList::CopyWithItems(void* (*copy)(void*)) const {
  UTList* result = new UTList();
  for (UTListCell* cell = firstCell; cell != nullptr; cell = cell->GetNextCell()) {
    void* item = copy(cell->GetItem());
    // A null result is dropped, so the new list can be shorter than this one and positions can
    // shift.
    if (item != nullptr) {
      result->InsertItemLast(item);
    }
  }
  return result;
}

void* UTList::GetFirstItem() const { return firstCell == nullptr ? nullptr : firstCell->GetItem(); }

void* UTList::GetLastItem() const { return lastCell == nullptr ? nullptr : lastCell->GetItem(); }

// Walks from the nearer end.
UTListCell* UTList::GetNthCell(int position) const {
  if (position == 0 || position < -itemNumber || position > itemNumber) {
    return nullptr;
  }
  // With 5 items, position -2 becomes 5 - 2 + 1 = 4, which is above 5 / 2 + 1 = 3, so the walk
  // starts at the last cell and takes one step back.
  int index = position > 0 ? position : itemNumber + position + 1;  // 1-based from the front
  UTListCell* cell;
  if (index <= itemNumber / 2 + 1) {
    cell = firstCell;
    for (int i = 1; i < index; ++i) {
      cell = cell->GetNextCell();
    }
  } else {
    cell = lastCell;
    for (int i = itemNumber; i > index; --i) {
      cell = cell->GetPreviousCell();
    }
  }
  return cell;
}

void* UTList::GetNthItem(int position) const {
  UTListCell* cell = GetNthCell(position);
  return cell == nullptr ? nullptr : cell->GetItem();
}

// Returns the 1-based position of the first cell holding this very pointer, or 0 if none does; 0
// is also a position GetNthCell rejects.
int UTList::GetItemPosition(void* item) const {
  int position = 1;
  for (UTListCell* cell = firstCell; cell != nullptr; cell = cell->GetNextCell(), ++position) {
    if (cell->GetItem() == item) {
      return position;
    }
  }
  return 0;
}

// Overwrites both links of the cell, so it must not be linked in a list at this point. In an empty
// list it becomes the first cell as well as the last.
void UTList::LinkLast(UTListCell* cell) {
  cell->SetNextCell(nullptr);
  cell->SetPreviousCell(lastCell);
  if (lastCell == nullptr) {
    firstCell = cell;
  } else {
    lastCell->SetNextCell(cell);
  }
  lastCell = cell;
  ++itemNumber;
}

// Links the cell in front of next; a null next appends.
void UTList::LinkBefore(UTListCell* cell, UTListCell* next) {
  // Covers the empty list too: InsertItemFirst passes a null firstCell there, and LinkLast then
  // sets both ends.
  if (next == nullptr) {
    LinkLast(cell);
    return;
  }
  UTListCell* previous = next->GetPreviousCell();
  cell->SetPreviousCell(previous);
  cell->SetNextCell(next);
  next->SetPreviousCell(cell);
  if (previous == nullptr) {
    firstCell = cell;
  } else {
    previous->SetNextCell(cell);
  }
  ++itemNumber;
}

UTListCell* UTList::InsertItemFirst(void* item) {
  UTListCell* cell = new UTListCell();
  cell->SetItem(item);
  LinkBefore(cell, firstCell);
  return cell;
}

UTListCell* UTList::InsertItemLast(void* item) {
  UTListCell* cell = new UTListCell();
  cell->SetItem(item);
  LinkLast(cell);
  return cell;
}

void UTList::InsertItemInPosition(void* item, int position) {
  // Zero and negative positions insert at the front; they do not count from the back as in
  // GetNthCell. In a list of 3, position 3 inserts before the last item and position 4 appends.
  if (position <= 1) {
    InsertItemFirst(item);
  } else if (position > itemNumber) {
    InsertItemLast(item);
  } else {
    UTListCell* cell = new UTListCell();
    cell->SetItem(item);
    LinkBefore(cell, GetNthCell(position));
  }
}

// Expects the list in ascending order of compare and stops at the first item not less than the new
// one, so the item lands before its equals: 3 put into 1, 3, 3, 5 takes position 2.
void UTList::InsertItemBefore(int (*compare)(void*, void*), void* item) {
  UTListCell* next = firstCell;
  while (next != nullptr && compare(next->GetItem(), item) < 0) {
    next = next->GetNextCell();
  }
  UTListCell* cell = new UTListCell();
  cell->SetItem(item);
  LinkBefore(cell, next);
}

// Differs from InsertItemBefore only on ties: equal items are passed over, so 3 put into 1, 3, 3,
// 5 takes position 4.
void UTList::InsertItemAfter(int (*compare)(void*, void*), void* item) {
  UTListCell* next = firstCell;
  while (next != nullptr && compare(next->GetItem(), item) <= 0) {
    next = next->GetNextCell();
  }
  UTListCell* cell = new UTListCell();
  cell->SetItem(item);
  LinkBefore(cell, next);
}

// Counts first, so appending a list to itself copies its items once.
void UTList::Append(UTList& other) {
  int count = other.itemNumber;
  UTListCell* cell = other.firstCell;
  for (int i = 0; i < count; ++i, cell = cell->GetNextCell()) {
    InsertItemLast(cell->GetItem());
  }
}

// Stack use: PushItem and PopItem both work at the front, so the item pushed last comes out first.
UTListCell* UTList::PushItem(void* item) { return InsertItemFirst(item); }

// Queue use: items enter at the end and DeQueue takes them from the front, so they leave in the
// order they came.
UTListCell* UTList::EnQueue(void* item) { return InsertItemLast(item); }

// The cell must belong to this list, since the ends and the count adjusted here are this list's
// own. Null is ignored, which lets RemoveNth, RemoveFirst and RemoveLast pass on the result of a
// lookup that found nothing.
void UTList::RemoveCell(UTListCell* cell) {
  if (cell == nullptr) {
    return;
  }
  UTListCell* previous = cell->GetPreviousCell();
  UTListCell* next = cell->GetNextCell();
  if (previous == nullptr) {
    firstCell = next;
  } else {
    previous->SetNextCell(next);
  }
  if (next == nullptr) {
    lastCell = previous;
  } else {
    next->SetPreviousCell(previous);
  }
  --itemNumber;
  delete cell;
}

void UTList::RemoveItem(void* item) {
  for (UTListCell* cell = firstCell; cell != nullptr; cell = cell->GetNextCell()) {
    if (cell->GetItem() == item) {
      RemoveCell(cell);
      // RemoveCell has deleted the cell, so the loop must not go on to read its next link. Later
      // cells holding the same pointer stay.
      return;
    }
  }
}

void UTList::RemoveNth(int position) { RemoveCell(GetNthCell(position)); }

void UTList::RemoveFirst() { RemoveCell(firstCell); }

void UTList::RemoveLast() { RemoveCell(lastCell); }

// Null is returned for a position outside the list and also for a stored null item, so a caller
// that stores nulls has to check the item count to tell them apart.
void* UTList::RemoveNthItem(int position) {
  UTListCell* cell = GetNthCell(position);
  if (cell == nullptr) {
    return nullptr;
  }
  void* item = cell->GetItem();
  RemoveCell(cell);
  return item;
}

void* UTList::RemoveFirstItem() { return RemoveNthItem(1); }

void* UTList::RemoveLastItem() { return RemoveNthItem(-1); }

void* UTList::PopItem() { return RemoveFirstItem(); }

void* UTList::DeQueue() { return RemoveFirstItem(); }

void* UTList::GetTop() const { return GetFirstItem(); }

void* UTList::GetHead() const { return GetFirstItem(); }

void UTList::RemoveItems() {
  UTListCell* cell = firstCell;
  // The list is made empty before the cells are deleted, so its fields never point to a deleted
  // cell.
  firstCell = nullptr;
  lastCell = nullptr;
  itemNumber = 0;
  while (cell != nullptr) {
    UTListCell* next = cell->GetNextCell();
    delete cell;
    cell = next;
  }
}

void UTList::CompareAndRemoveItems(int (*compare)(void*, void*), void* key) {
  UTListCell* cell = firstCell;
  while (cell != nullptr) {
    // Read before the possible removal, which deletes the cell. Unlike RemoveItem, the loop goes
    // on after a match and removes all matching cells.
    UTListCell* next = cell->GetNextCell();
    if (compare(cell->GetItem(), key) == 0) {
      RemoveCell(cell);
    }
    cell = next;
  }
}

void UTList::CompareAndRemoveItems(UTComparator& comparator, void* key) {
  UTListCell* cell = firstCell;
  while (cell != nullptr) {
    UTListCell* next = cell->GetNextCell();
    if (comparator.Compare(cell->GetItem(), key) == 0) {
      RemoveCell(cell);
    }
    cell = next;
  }
}

// Both bounds are inclusive and clamped to the list: from -3 to 2 gives items 1 and 2, as negative
// bounds do not count from the back. An empty list has to clamped to 0, below from, and yields an
// empty range.
UTList* UTList::ExtractRange(int from, int to) const {
  UTList* range = new UTList();
  if (from < 1) {
    from = 1;
  }
  if (to > itemNumber) {
    to = itemNumber;
  }
  if (from > to) {
    return range;
  }
  UTListCell* cell = GetNthCell(from);
  for (int i = from; i <= to; ++i, cell = cell->GetNextCell()) {
    range->InsertItemLast(cell->GetItem());
  }
  return range;
}

// The callback runs once per cell, so an item held by two cells is passed to it twice. The cells
// themselves remain until RemoveItems, which keeps the walk valid while items are being freed.
void UTList::DeleteItems(void (*free)(void*)) {
  for (UTListCell* cell = firstCell; cell != nullptr; cell = cell->GetNextCell()) {
    free(cell->GetItem());
  }
  RemoveItems();
}

void UTList::DeleteWithItems(void (*free)(void*)) {
  DeleteItems(free);
  // Only a list created with new may get here, and the caller must not use it afterwards.
  delete this;
}

void UTList::CompareAndDeleteItems(int (*compare)(void*, void*), void* key,
                                   void (*free)(void*)) {
  UTListCell* cell = firstCell;
  while (cell != nullptr) {
    UTListCell* next = cell->GetNextCell();
    if (compare(cell->GetItem(), key) == 0) {
      // The key is compared again with the items that follow, so it must not be, or depend on, an
      // item freed here.
      free(cell->GetItem());
      RemoveCell(cell);
    }
    cell = next;
  }
}

void UTList::CompareAndDeleteItems(UTComparator& comparator, void* key, void (*free)(void*)) {
  UTListCell* cell = firstCell;
  while (cell != nullptr) {
    UTListCell* next = cell->GetNextCell();
    if (comparator.Compare(cell->GetItem(), key) == 0) {
      free(cell->GetItem());
      RemoveCell(cell);
    }
    cell = next;
  }
}

bool UTList::Contains(void* item) const {
  for (UTListCell* cell = firstCell; cell != nullptr; cell = cell->GetNextCell()) {
    if (cell->GetItem() == item) {
      return true;
    }
  }
  return false;
}

// The item is the first argument of compare and the key the second, so the callback may treat the
// two as different types. A result of 0 means a match.
bool UTList::ContainsByValue(int (*compare)(void*, void*), void* key) const {
  for (UTListCell* cell = firstCell; cell != nullptr; cell = cell->GetNextCell()) {
    if (compare(cell->GetItem(), key) == 0) {
      return true;
    }
  }
  return false;
}

// Returns the first match in list order. Null means no match, unless compare accepts a stored null
// item.
void* UTList::SearchItem(int (*compare)(void*, void*), void* key) const {
  for (UTListCell* cell = firstCell; cell != nullptr; cell = cell->GetNextCell()) {
    if (compare(cell->GetItem(), key) == 0) {
      return cell->GetItem();
    }
  }
  return nullptr;
}

void* UTList::SearchItem(UTComparator& comparator, void* key) const {
  for (UTListCell* cell = firstCell; cell != nullptr; cell = cell->GetNextCell()) {
    if (comparator.Compare(cell->GetItem(), key) == 0) {
      return cell->GetItem();
    }
  }
  return nullptr;
}

// Stable bottom-up merge of cells: bin i holds a sorted chain of 2^i cells, and every bin holds
// cells that came before those of the lower bins. No recursion, O(n log n) comparisons on every
// input (sorted ones included), and the result is the unique stable ascending order.
void UTList::SortCells(void* (*key)(void*, void*), int (*compare)(void*, void*), void* data,
                       UTComparator* comparator) {
  if (itemNumber < 2) {
    return;
  }
  Order order{key, compare, data, comparator};
  const int kBins = 64;
  UTListCell* bins[kBins] = {};
  int used = 0;
  UTListCell* cell = firstCell;
  while (cell != nullptr) {
    UTListCell* next = cell->GetNextCell();
    // Each cell starts as a chain of one; with its old link kept, Merge would run on into cells
    // not yet taken. That is why next is read first.
    cell->SetNextCell(nullptr);
    UTListCell* carry = cell;
    int i = 0;
    // Works like adding 1 to a binary counter. For five cells: the first goes to bin 0, the second
    // merges with it into bin 1, the third goes to bin 0, the fourth merges through bins 0 and 1
    // into bin 2, and the fifth goes to bin 0.
    for (; i < used && bins[i] != nullptr; ++i) {
      carry = Merge(order, bins[i], carry);
      bins[i] = nullptr;
    }
    if (i == kBins) {
      --i;  // unreachable below 2^64 cells
    }
    bins[i] = carry;
    if (i == used) {
      ++used;
    }
    cell = next;
  }
  UTListCell* sorted = nullptr;
  for (int i = 0; i < used; ++i) {
    if (bins[i] != nullptr) {
      // Going from low to high bins, each bin's cells came before all those merged so far, so the
      // bin is passed as the earlier chain to keep ties stable.
      sorted = Merge(order, bins[i], sorted);
    }
  }
  firstCell = sorted;
  UTListCell* previous = nullptr;
  // The merges kept only the next links, so the previous links and the last cell are restored in
  // one walk. Until then the list is inconsistent, and callbacks must not use it during the sort.
  for (cell = sorted; cell != nullptr; cell = cell->GetNextCell()) {
    cell->SetPreviousCell(previous);
    previous = cell;
  }
  lastCell = previous;
}

// Runs the stable merge of SortCells despite its name. A key function has to be passed because
// Order calls it without a null test when there is no comparator.
void UTList::QuickSort(int (*compare)(void*, void*)) {
  SortCells(UTFunction::SelfAccess, compare, nullptr, nullptr);
}

void UTList::QuickSort(void* (*key)(void*, void*), int (*compare)(void*, void*), void* data) {
  SortCells(key, compare, data, nullptr);
}

void UTList::QuickSort(UTComparator& comparator) {
  SortCells(nullptr, nullptr, nullptr, &comparator);
}

// Each out-of-order cell moves back past every greater predecessor; equal cells never swap.
void UTList::BubbleCells(void* (*key)(void*, void*), int (*compare)(void*, void*), void* data) {
  if (itemNumber < 2) {
    return;
  }
  Order order{key, compare, data, nullptr};
  UTListCell* p = firstCell;
  while (p->GetNextCell() != nullptr) {
    UTListCell* n = p->GetNextCell();
    // The cells up to p are sorted, so a pair in order just extends that prefix; a list already
    // sorted costs one comparison per neighbouring pair.
    if (order(p->GetItem(), n->GetItem()) <= 0) {
      p = n;
      continue;
    }
    UTListCell* place = p;
    // p is already known to be greater than n, so the search starts with the cell before it. For
    // 1, 3, 2 it stops at once, as 1 is not greater than 2, and 2 is linked in front of 3.
    while (place->GetPreviousCell() != nullptr &&
           order(place->GetPreviousCell()->GetItem(), n->GetItem()) > 0) {
      place = place->GetPreviousCell();
    }
    // Unlink n behind p, then link it in front of place; p stays the end of the sorted prefix.
    p->SetNextCell(n->GetNextCell());
    if (n->GetNextCell() != nullptr) {
      n->GetNextCell()->SetPreviousCell(p);
    }
    UTListCell* before = place->GetPreviousCell();
    n->SetPreviousCell(before);
    n->SetNextCell(place);
    place->SetPreviousCell(n);
    if (before == nullptr) {
      firstCell = n;
    } else {
      before->SetNextCell(n);
    }
  }
  // Set once here, since the last cell may have moved forward during the loop while p ended as the
  // tail.
  lastCell = p;
}

void UTList::BubbleSort(int (*compare)(void*, void*)) {
  BubbleCells(UTFunction::SelfAccess, compare, nullptr);
}

void UTList::BubbleSort(void* (*key)(void*, void*), int (*compare)(void*, void*), void* data) {
  BubbleCells(key, compare, data);
}

void UTList::Reverse() {
  UTListCell* cell = firstCell;
  while (cell != nullptr) {
    UTListCell* next = cell->GetNextCell();
    // Swaps the two links of the cell; the old next link is saved above because the walk still has
    // to follow it.
    cell->SetNextCell(cell->GetPreviousCell());
    cell->SetPreviousCell(next);
    cell = next;
  }
  UTListCell* first = firstCell;
  firstCell = lastCell;
  lastCell = first;
}

// Appends in the other's order the items not held yet. Adding a list to itself changes nothing.
void UTList::Addition(UTList& other) {
  if (&other == this) {
    return;
  }
  int count = other.itemNumber;
  Membership held(*this, count);
  UTListCell* cell = other.firstCell;
  for (int i = 0; i < count; ++i, cell = cell->GetNextCell()) {
    void* item = cell->GetItem();
    if (!held.Holds(item)) {
      InsertItemLast(item);
      // Makes a repeated item of the other list count as held from now on: adding b, b to a gives
      // a, b in both the scanning and the hashed mode.
      held.Added(item);
    }
  }
}

// For each item of the other (duplicates included) the first cell holding it goes; walking this
// list once and removing each pointer as often as the other holds it gives the same cells.
void UTList::Subtraction(UTList& other) {
  if (&other == this) {
    RemoveItems();
    return;
  }
  // For small lists one scan per item is enough; the product is taken in long long so that two
  // large counts cannot overflow.
  if (static_cast<long long>(other.itemNumber) * itemNumber <= kScanLimit) {
    for (UTListCell* cell = other.firstCell; cell != nullptr; cell = cell->GetNextCell()) {
      RemoveItem(cell->GetItem());
    }
    return;
  }
  std::unordered_map<void*, int> pending;
  for (UTListCell* cell = other.firstCell; cell != nullptr; cell = cell->GetNextCell()) {
    ++pending[cell->GetItem()];
  }
  UTListCell* cell = firstCell;
  while (cell != nullptr) {
    UTListCell* next = cell->GetNextCell();
    auto found = pending.find(cell->GetItem());
    // A count used up stays in the map as 0 and lets further cells pass: a, b, a, a minus a, a
    // leaves b, a.
    if (found != pending.end() && found->second > 0) {
      --found->second;
      RemoveCell(cell);
    }
    cell = next;
  }
}

// Keeps the cells whose item the other list holds. One occurrence there keeps all cells with that
// pointer here, unlike Subtraction, which pairs cells off one by one.
void UTList::Selection(UTList& other) {
  if (&other == this) {
    return;
  }
  Membership held(other, itemNumber);
  UTListCell* cell = firstCell;
  while (cell != nullptr) {
    UTListCell* next = cell->GetNextCell();
    if (!held.Holds(cell->GetItem())) {
      RemoveCell(cell);
    }
    cell = next;
  }
}

// The result is a new list the caller owns, sharing the items with both inputs: this list's items
// first, its duplicates included, then the new ones of the other.
UTList* UTList::BuildUnion(UTList& other) {
  UTList* result = Copy();
  result->Addition(other);
  return result;
}

UTList* UTList::BuildIntersection(UTList& other) {
  UTList* result = new UTList();
  Membership held(other, itemNumber);
  for (UTListCell* cell = firstCell; cell != nullptr; cell = cell->GetNextCell()) {
    if (held.Holds(cell->GetItem())) {
      result->InsertItemLast(cell->GetItem());
    }
  }
  return result;
}

// Leaves out an item entirely if the other list holds it even once, so a, a, b without a gives b,
// where Subtraction would leave a, b.
UTList* UTList::BuildDifference(UTList& other) {
  UTList* result = new UTList();
  Membership held(other, itemNumber);
  for (UTListCell* cell = firstCell; cell != nullptr; cell = cell->GetNextCell()) {
    if (!held.Holds(cell->GetItem())) {
      result->InsertItemLast(cell->GetItem());
    }
  }
  return result;
}

int UTList::GetUnionItemNumber(UTList& other) {
  // For a, b and b, c this is 2 + 1 = 3: the other list's cells plus the cells here whose item it
  // lacks.
  return other.itemNumber + GetDifferenceItemNumber(other);
}

// Counts cells of this list, not distinct items, so a, a, b against a gives 2. This matches the
// length of BuildIntersection.
int UTList::GetIntersectionItemNumber(UTList& other) {
  Membership held(other, itemNumber);
  int count = 0;
  for (UTListCell* cell = firstCell; cell != nullptr; cell = cell->GetNextCell()) {
    if (held.Holds(cell->GetItem())) {
      ++count;
    }
  }
  return count;
}

int UTList::GetDifferenceItemNumber(UTList& other) {
  return itemNumber - GetIntersectionItemNumber(other);
}

bool UTList::DoesContainMembersOf(UTList& other) {
  if (itemNumber < other.itemNumber) {
    return false;
  }
  Membership held(*this, other.itemNumber);
  for (UTListCell* cell = other.firstCell; cell != nullptr; cell = cell->GetNextCell()) {
    if (!held.Holds(cell->GetItem())) {
      return false;
    }
  }
  return true;
}

bool UTList::HasSameMembersAs(UTList& other) {
  if (itemNumber != other.itemNumber) {
    return false;
  }
  return DoesContainMembersOf(other);
}

// Uses a mark on the items instead of lookups, so the work is linear in both lengths. The items
// must accept setMark, and marks they carried before are lost.
UTList* UTList::BuildLinearUnion(UTList& other, int (*isMarked)(void*),
                                 void (*setMark)(void*, int)) {
  UTList* result = new UTList();
  for (UTListCell* cell = other.firstCell; cell != nullptr; cell = cell->GetNextCell()) {
    setMark(cell->GetItem(), 1);
  }
  for (UTListCell* cell = firstCell; cell != nullptr; cell = cell->GetNextCell()) {
    // Clears the mark of items both lists hold, so the last loop adds only those found in the
    // other list alone.
    setMark(cell->GetItem(), 0);
    result->InsertItemLast(cell->GetItem());
  }
  for (UTListCell* cell = other.firstCell; cell != nullptr; cell = cell->GetNextCell()) {
    if (isMarked(cell->GetItem()) != 0) {
      result->InsertItemLast(cell->GetItem());
      // Clearing the mark at once keeps a repeated item from being added again: a, b with b, c, c
      // gives a, b, c. It also leaves all marks at 0.
      setMark(cell->GetItem(), 0);
    }
  }
  return result;
}

UTList* UTList::BuildLinearIntersection(UTList& other, int (*isMarked)(void*),
                                        void (*setMark)(void*, int)) {
  UTList* result = new UTList();
  for (UTListCell* cell = other.firstCell; cell != nullptr; cell = cell->GetNextCell()) {
    // Clears marks left from earlier use, which would otherwise pass for membership in this list.
    setMark(cell->GetItem(), 0);
  }
  for (UTListCell* cell = firstCell; cell != nullptr; cell = cell->GetNextCell()) {
    setMark(cell->GetItem(), 1);
  }
  // The result follows the other list's order and keeps its duplicates: a, b with b, c, b gives b,
  // b.
  for (UTListCell* cell = other.firstCell; cell != nullptr; cell = cell->GetNextCell()) {
    if (isMarked(cell->GetItem()) != 0) {
      result->InsertItemLast(cell->GetItem());
    }
  }
  for (UTListCell* cell = firstCell; cell != nullptr; cell = cell->GetNextCell()) {
    setMark(cell->GetItem(), 0);
  }
  return result;
}

UTList* UTList::BuildLinearDifference(UTList& other, int (*isMarked)(void*),
                                      void (*setMark)(void*, int)) {
  UTList* result = new UTList();
  for (UTListCell* cell = firstCell; cell != nullptr; cell = cell->GetNextCell()) {
    setMark(cell->GetItem(), 1);
  }
  for (UTListCell* cell = other.firstCell; cell != nullptr; cell = cell->GetNextCell()) {
    // The other list is processed second, so an item in both ends unmarked and is left out.
    setMark(cell->GetItem(), 0);
  }
  for (UTListCell* cell = firstCell; cell != nullptr; cell = cell->GetNextCell()) {
    if (isMarked(cell->GetItem()) != 0) {
      result->InsertItemLast(cell->GetItem());
      // Drops repeats, unlike BuildDifference: a, a, b without b gives a single a here and a, a
      // there. All marks end at 0.
      setMark(cell->GetItem(), 0);
    }
  }
  return result;
}

// The cursor is created with new, so the caller has to delete it.
UTListCursor* UTList::NewCursor() { return new UTListCursor(this); }

// Class-level allocation: each plain new UTList, those in Copy and the Build methods included,
// draws its memory from the pool, and operator delete returns it there.
void* UTList::operator new(std::size_t size) {
  return UTFixedPool<sizeof(UTList)>::AllocateFor(size);
}

void* UTList::operator new(std::size_t size, std::nothrow_t const&) noexcept {
  try {
    // Inside the class this names the pooled form above, so both forms take memory from the same
    // source and the one operator delete fits both.
    return operator new(size);
  } catch (std::bad_alloc const&) {
    return nullptr;
  }
}

void UTList::operator delete(void* list, std::size_t size) {
  UTFixedPool<sizeof(UTList)>::ReleaseFor(list, size);
}
