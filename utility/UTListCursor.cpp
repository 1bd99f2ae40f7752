// UTListCursor: cursor on a UTList. States: fresh (no cell, both flags), on an item (cell, no
// flag), before the first item, after the last item. Composite moves use the virtual operations.
#include "utility/UTListCursor.h"

#include "utility/UTList.h"
#include "utility/UTListCell.h"

// Walks a list through one current cell and two end flags, so that a null cell still tells on
// which side the cursor left the list. Resets take the cell from the list's ends, moves follow the
// cell links, and removals and insertions change the list itself while keeping the cursor usable.
// Off the list, moves do nothing until a reset.
UTListCursor::UTListCursor(UTList* list)
    : list(list), currentCell(nullptr), beforeFirst(true), afterLast(true) {}

UTListCursor::UTListCursor(UTList& list)
    : list(&list), currentCell(nullptr), beforeFirst(true), afterLast(true) {}

UTListCursor::~UTListCursor() {}

bool UTListCursor::IsBeforeFirstItem() { return beforeFirst; }

bool UTListCursor::IsAfterLastItem() { return afterLast; }

bool UTListCursor::IsOnFirstItem() {
  // The null test matters on an empty list, where the null current cell would equal the null first
  // cell.
  return list != nullptr && currentCell != nullptr && currentCell == list->firstCell;
}

bool UTListCursor::IsOnLastItem() {
  return list != nullptr && currentCell != nullptr && currentCell == list->lastCell;
}

void UTListCursor::ResetOnFirstItem() {
  if (list == nullptr) {
    return;
  }
  currentCell = list->firstCell;
  // An empty list sets both flags, as in a fresh cursor, so loops testing either end stop at once.
  beforeFirst = afterLast = currentCell == nullptr;
}

void UTListCursor::ResetOnLastItem() {
  if (list == nullptr) {
    return;
  }
  currentCell = list->lastCell;
  beforeFirst = afterLast = currentCell == nullptr;
}

void UTListCursor::ResetInPosition(int position) {
  ResetOnFirstItem();
  // With two items and position 4, the second step leaves the list and sets after-last, which ends
  // the loop early.
  for (int i = 1; i < position && !IsAfterLastItem(); ++i) {
    Increment();
  }
}

void UTListCursor::ResetOnItem(void* item) {
  ResetOnFirstItem();
  // Compares pointers, so an absent item leaves the cursor after the last one. The flag is tested
  // first because GetItem also gives null off the list, which would pass for a match when
  // searching for null.
  while (!IsAfterLastItem() && GetItem() != item) {
    Increment();
  }
}

void UTListCursor::Increment() {
  if (list == nullptr || currentCell == nullptr) {
    return;
  }
  currentCell = currentCell->GetNextCell();
  afterLast = currentCell == nullptr;
  beforeFirst = false;
}

void UTListCursor::Decrement() {
  if (list == nullptr || currentCell == nullptr) {
    return;
  }
  currentCell = currentCell->GetPreviousCell();
  beforeFirst = currentCell == nullptr;
  afterLast = false;
}

void* UTListCursor::GetItem() { return currentCell == nullptr ? nullptr : currentCell->GetItem(); }

void* UTListCursor::RemoveItemAndIncrement() {
  if (list == nullptr || currentCell == nullptr) {
    return nullptr;
  }
  UTListCell* removed = currentCell;
  void* item = removed->GetItem();
  // Moves first, while the cell still holds its link: RemoveCell deletes it. Any other cursor on
  // that cell must be reset before use. Removing the last item leaves this cursor after-last.
  Increment();
  list->RemoveCell(removed);
  return item;
}

void* UTListCursor::RemoveItemAndDecrement() {
  if (list == nullptr || currentCell == nullptr) {
    return nullptr;
  }
  UTListCell* removed = currentCell;
  void* item = removed->GetItem();
  Decrement();
  list->RemoveCell(removed);
  return item;
}

UTListCursor* UTListCursor::Copy() {
  // Makes a plain UTListCursor even when called on a derived cursor.
  UTListCursor* copy = new UTListCursor(list);
  copy->ResetOnCursor(*this);
  return copy;
}

void UTListCursor::ResetOnCursor(UTListCursor& other) {
  list = other.list;
  currentCell = other.currentCell;
  beforeFirst = other.beforeFirst;
  afterLast = other.afterLast;
}

UTList* UTListCursor::GetList() { return list; }

void UTListCursor::ExchangeItems(UTListCursor& other) {
  if (currentCell == nullptr || other.currentCell == nullptr) {
    return;
  }
  // Only the items move, so both cursors keep their cells, which may belong to different lists.
  void* item = currentCell->GetItem();
  currentCell->SetItem(other.currentCell->GetItem());
  other.currentCell->SetItem(item);
}

void* UTListCursor::SubstituteItemForItem(void* item) {
  if (currentCell == nullptr) {
    return nullptr;
  }
  void* former = currentCell->GetItem();
  currentCell->SetItem(item);
  return former;
}

void UTListCursor::InsertItemBefore(void* item) {
  if (list == nullptr) {
    return;
  }
  // A fresh cursor has both flags set, and the test order decides: here it inserts at the front,
  // in InsertItemAfter at the end. The cursor stays off the list, so inserting x then y before the
  // first item gives y, x.
  if (IsBeforeFirstItem()) {
    list->InsertItemFirst(item);
  } else if (IsAfterLastItem()) {
    list->InsertItemLast(item);
  } else if (currentCell == nullptr) {
    return;
  } else {
    UTListCell* cell = new UTListCell();
    cell->SetItem(item);
    list->LinkBefore(cell, currentCell);  // at the front when on the first cell
  }
}

void UTListCursor::InsertItemAfter(void* item) {
  if (list == nullptr) {
    return;
  }
  if (IsAfterLastItem()) {
    list->InsertItemLast(item);
  } else if (IsBeforeFirstItem()) {
    list->InsertItemFirst(item);
  } else if (currentCell == nullptr) {
    return;
  } else {
    UTListCell* cell = new UTListCell();
    cell->SetItem(item);
    list->LinkBefore(cell, currentCell->GetNextCell());  // appends on the last cell
  }
}
