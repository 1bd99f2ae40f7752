// UTArrayCursor: walks the non-null slots of a UTArray through the UTCursor interface.
#include "utility/UTArrayCursor.h"

#include "utility/UTArray.h"

// Steps over the filled slots of an array it does not own, holding a slot number and two flags
// that say on which side it has run off. Either flag set means the cursor is off, and the slot is
// then -1. A new cursor, or one reset on an array without items, has both flags set. Moves do
// nothing while off, so a walk must begin with one of the resets, which look up their slot in the
// array afresh.
UTArrayCursor::UTArrayCursor(UTArray* array)
    : m_Array(array), m_Slot(-1), m_BeforeFirst(true), m_AfterLast(true) {}

UTArrayCursor::~UTArrayCursor() = default;

UTArrayCursor* UTArrayCursor::Copy() {
  UTArrayCursor* copy = new UTArrayCursor(m_Array);
  copy->ResetOnCursor(this);
  return copy;
}

void UTArrayCursor::ResetOnCursor(UTArrayCursor* other) {
  m_Array = other->m_Array;
  m_Slot = other->m_Slot;
  m_BeforeFirst = other->m_BeforeFirst;
  m_AfterLast = other->m_AfterLast;
}

bool UTArrayCursor::IsBeforeFirstItem() { return m_BeforeFirst; }

bool UTArrayCursor::IsAfterLastItem() { return m_AfterLast; }

// Asks the array for its first filled slot each time, so the answer follows items added or removed
// since the last reset.
bool UTArrayCursor::IsOnFirstItem() {
  return !IsOff() && m_Array != nullptr && m_Slot == m_Array->GetIndexOfFirstItem();
}

bool UTArrayCursor::IsOnLastItem() {
  return !IsOff() && m_Array != nullptr && m_Slot == m_Array->GetIndexOfLastItem();
}

void UTArrayCursor::ResetOnFirstItem() {
  m_Slot = m_Array == nullptr ? -1 : m_Array->GetIndexOfFirstItem();
  m_BeforeFirst = m_AfterLast = m_Slot < 0;
}

void UTArrayCursor::ResetOnLastItem() {
  m_Slot = m_Array == nullptr ? -1 : m_Array->GetIndexOfLastItem();
  m_BeforeFirst = m_AfterLast = m_Slot < 0;
}

void UTArrayCursor::Increment() {
  if (IsOff()) return;
  // No null check is needed: a reset on a null array leaves the cursor off, so a cursor that is on
  // has an array.
  int size = m_Array->GetSize();
  for (int i = m_Slot + 1; i < size; ++i)
    if (m_Array->GetCell(i) != nullptr) {
      m_Slot = i;
      return;
    }
  // Running off the end sets just the after-last flag. Decrement cannot bring the cursor back from
  // here; a reset is required.
  m_Slot = -1;
  m_AfterLast = true;
  m_BeforeFirst = false;
}

void UTArrayCursor::Decrement() {
  if (IsOff()) return;
  for (int i = m_Slot - 1; i >= 0; --i)
    if (m_Array->GetCell(i) != nullptr) {
      m_Slot = i;
      return;
    }
  m_Slot = -1;
  m_BeforeFirst = true;
  m_AfterLast = false;
}

void* UTArrayCursor::GetItem() { return IsOff() ? nullptr : m_Array->GetCell(m_Slot); }

// Counts items from 1 and skips gaps. With items in slots 0, 3 and 5, n = 3 lands on slot 5 and n
// = 4 ends after the last item; n of 1 or less stays on the first.
void UTArrayCursor::ResetInPosition(int n) {
  ResetOnFirstItem();
  for (int i = 1; i < n && !IsAfterLastItem(); ++i) Increment();
}

// Stops at the first slot holding this very pointer; when there is none, the cursor ends up after
// the last item.
void UTArrayCursor::ResetOnItem(void* item) {
  ResetOnFirstItem();
  while (!IsAfterLastItem() && GetItem() != item) Increment();
}

void* UTArrayCursor::RemoveItemAndIncrement() {
  if (IsOff()) return nullptr;
  void* item = m_Array->GetCell(m_Slot);
  m_Array->RemoveItem(m_Slot);
  // The search resumes from the slot just cleared, so no item is skipped. Removing the last item
  // leaves the cursor after the end.
  Increment();
  return item;
}

void* UTArrayCursor::RemoveItemAndDecrement() {
  if (IsOff()) return nullptr;
  void* item = m_Array->GetCell(m_Slot);
  m_Array->RemoveItem(m_Slot);
  Decrement();
  return item;
}

void UTArrayCursor::ExchangeItems(UTArrayCursor* other) {
  if (other == nullptr || IsOff() || other->IsOff()) return;
  // Both items are read before either slot is written, so the exchange also works for two cursors
  // on the same array.
  void* mine = m_Array->GetCell(m_Slot);
  void* theirs = other->m_Array->GetCell(other->m_Slot);
  m_Array->SetCell(m_Slot, theirs);
  other->m_Array->SetCell(other->m_Slot, mine);
}

void* UTArrayCursor::SubstituteItemForItem(void* item) {
  if (IsOff()) return nullptr;
  void* previous = m_Array->GetCell(m_Slot);
  // Storing null empties the slot but leaves the cursor standing there; it can still be moved on.
  m_Array->SetCell(m_Slot, item);
  return previous;
}
