// QUILRawStringList: a list of raw strings that it owns; insertions copy, the destructor frees.
#include "quil/src/Containers/QUILRawStringList.h"

#include <cstdarg>

#include "quil/src/Basics/QUILFunction.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"
#include "quil/src/Containers/QUILContainerNew.h"
#include "quil/src/Containers/QUILCursor.h"

namespace {

// Frees a string taken from the list; a null item (stored through the inherited insertions) is
// skipped, since the engine build treats releasing null as an error.
void DeleteString(void* text) {
  if (text)
    QUILRawString::Delete(text);
}

} // namespace

QUILRawStringList::QUILRawStringList() {
  QUILMemoryManager::TraceNew(this, "QUILRawStringList");
}

// At least n arguments must follow, each passed as a char pointer. A null one is skipped by
// InsertStringLast, so the list can end up shorter than n.
QUILRawStringList::QUILRawStringList(int n, ...) {
  QUILMemoryManager::TraceNew(this, "QUILRawStringList");
  va_list arguments;
  va_start(arguments, n);
  for (int i = 0; i < n; ++i)
    InsertStringLast(va_arg(arguments, const char*));
  va_end(arguments);
}

QUILRawStringList::~QUILRawStringList() {
  QUILMemoryManager::TraceDelete(this, "QUILRawStringList");
  // Has to happen here, while the cells still exist: the base destructor frees the cells but
  // leaves their items alive.
  DeleteItems(DeleteString);
}

// The strings are duplicated too, through Append, so the two lists can be changed and deleted
// independently. Null items are not carried over, and the result is null when the new list cannot
// be allocated.
QUILRawStringList* QUILRawStringList::Copy() {
  QUILRawStringList* copy = QUILContainerNew<QUILRawStringList>();
  if (copy)
    copy->Append(this);
  return copy;
}

// The list still owns the string returned; it must not be freed by the caller, nor used after the
// list deletes it.
char* QUILRawStringList::GetFirstString() {
  return static_cast<char*>(GetFirstItem());
}

char* QUILRawStringList::GetLastString() {
  return static_cast<char*>(GetLastItem());
}

char* QUILRawStringList::GetNthString(int n) {
  return static_cast<char*>(GetNthItem(n));
}

bool QUILRawStringList::DoesContainString(const char* s) {
  // LookForItem cannot tell a stored null from no match; the walk can.
  QUILCursor* cursor = NewCursor();
  if (!cursor)
    return false;
  bool found = false;
  // Matches by content, unlike the inherited DoesContainItem, which compares pointers. The cursor
  // steps once more after a match, so the answer is kept in found and not read from the cursor.
  for (cursor->ResetOnFirstItem(); !found && !cursor->IsAfterLastItem(); cursor->Increment())
    found = QUILRawString::Compare(cursor->GetItem(), const_cast<char*>(s)) == 0;
  delete cursor;
  return found;
}

char* QUILRawStringList::LookForString(QUILCompareFunction f, void* datum) {
  return static_cast<char*>(LookForItem(f, datum));
}

char* QUILRawStringList::LookForString(QUILComparator* c, void* datum) {
  return static_cast<char*>(LookForItem(c, datum));
}

void QUILRawStringList::InsertString(const char* s) {
  InsertStringLast(s);
}

namespace {

// A copy for the list; null (nothing is stored) for a null text or a failed allocation.
char* CopyOf(const char* s) {
  return s ? QUILRawString::Copy(s) : nullptr;
}

} // namespace

void QUILRawStringList::InsertStringFirst(const char* s) {
  char* copy = CopyOf(s);
  if (!copy)
    return;
  // InsertItemFirst returns nothing, so the count is what tells whether a cell was made. If it
  // goes from 2 to 3, the list owns the copy; if it stays at 2, nothing holds the copy and it must
  // be freed here. The other insertions use the same test.
  int count = GetNumberOfItems();
  InsertItemFirst(copy);
  if (GetNumberOfItems() == count)
    QUILRawString::Delete(copy); // no cell for it
}

void QUILRawStringList::InsertStringLast(const char* s) {
  char* copy = CopyOf(s);
  if (!copy)
    return;
  int count = GetNumberOfItems();
  InsertItemLast(copy);
  if (GetNumberOfItems() == count)
    QUILRawString::Delete(copy);
}

void QUILRawStringList::InsertStringInPosition(const char* s, int n) {
  char* copy = CopyOf(s);
  if (!copy)
    return;
  int count = GetNumberOfItems();
  InsertItemInPosition(copy, n);
  if (GetNumberOfItems() == count)
    QUILRawString::Delete(copy);
}

// f receives the copy, not s, as its second argument, so it has to compare text and not addresses.
// Among strings that compare equal, the newest comes first.
void QUILRawStringList::InsertStringBefore(QUILCompareFunction f, const char* s) {
  char* copy = CopyOf(s);
  if (!copy)
    return;
  int count = GetNumberOfItems();
  InsertItemBefore(f, copy);
  if (GetNumberOfItems() == count)
    QUILRawString::Delete(copy);
}

// Here a new string goes behind those that compare equal to it, so equal strings stay in order of
// insertion.
void QUILRawStringList::InsertStringAfter(QUILCompareFunction f, const char* s) {
  char* copy = CopyOf(s);
  if (!copy)
    return;
  int count = GetNumberOfItems();
  InsertItemAfter(f, copy);
  if (GetNumberOfItems() == count)
    QUILRawString::Delete(copy);
}

// Ownership passes to the caller along with the pointer: the list no longer reaches the string,
// which is then to be released with QUILRawString::Delete. The same holds for the first and last
// removals below.
char* QUILRawStringList::RemoveNthString(int n) {
  return static_cast<char*>(RemoveNthItem(n));
}

char* QUILRawStringList::RemoveFirstString() {
  return static_cast<char*>(RemoveFirstItem());
}

char* QUILRawStringList::RemoveLastString() {
  return static_cast<char*>(RemoveLastItem());
}

void QUILRawStringList::DeleteStrings() {
  // This form deletes the items for which the comparison gives 0, so a function that answers 0
  // throughout selects the whole list.
  DeleteItems(QUILFunction::Return0, nullptr, DeleteString);
}

void QUILRawStringList::DeleteStrings(QUILCompareFunction f, void* datum) {
  DeleteItems(f, datum, DeleteString);
}

void QUILRawStringList::DeleteStrings(QUILComparator* c, void* datum) {
  DeleteItems(c, datum, DeleteString);
}

// Copies the strings because both lists free what they hold; sharing pointers would free them
// twice. other must not be null.
void QUILRawStringList::Append(QUILRawStringList* other) {
  // Counted first, so that appending a list to itself stops after its own strings.
  int count = other->GetNumberOfItems();
  QUILCursor* cursor = other->NewCursor();
  if (!cursor)
    return;
  cursor->ResetOnFirstItem();
  // For a list a, b appended to itself, count is 2: the walk copies a and b and stops, although
  // the list now has four strings. Null items use up a turn but add nothing.
  for (int i = 0; i < count; ++i, cursor->Increment())
    InsertStringLast(static_cast<char*>(cursor->GetItem()));
  delete cursor;
}

QUILRawStringList* QUILRawStringList::ExtractRange(int low, int high) {
  QUILRawStringList* range = QUILContainerNew<QUILRawStringList>();
  if (!range)
    return nullptr;
  QUILCursor* cursor = NewCursor();
  if (!cursor)
    return range;
  int position = 1;
  // On a, b, c, d with low 2 and high 3, position 1 is passed over, b and c are copied, and
  // position 4 ends the loop. A low below 1 simply starts at the first string.
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem() && position <= high;
       cursor->Increment(), ++position) {
    if (position >= low)
      range->InsertStringLast(static_cast<char*>(cursor->GetItem()));
  }
  delete cursor;
  return range;
}

char* QUILRawStringList::ToString(const char* separator) {
  // One pass for the length, one for the text: joining step by step would copy the text so far
  // at every string and grow quadratically with the list.
  QUILCursor* cursor = NewCursor();
  if (!cursor)
    return nullptr;
  // Wider than int so that the sum can pass the int range and still be caught by the test before
  // the allocation.
  long long length = 0;
  int separatorLength = separator ? QUILRawString::GetLength(separator) : 0;
  int count = 0;
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment(), ++count) {
    const char* text = static_cast<const char*>(cursor->GetItem());
    if (text)
      length += QUILRawString::GetLength(text);
    // A null item adds no text but keeps its separator: "ab", null, "c" joined with "," give
    // "ab,,c", which is 5 characters in a buffer of 6.
    if (count > 0)
      length += separatorLength;
  }
  // The strict bound leaves room for the terminator: the largest length accepted, 0x7ffffffe, plus
  // 1 still fits an int. The caller owns the result, which is null when the text is too long or
  // the allocation fails.
  char* result = length < 0x7fffffff ? QUILRawString::New(static_cast<int>(length) + 1) : nullptr;
  if (result) {
    char* end = result;
    count = 0;
    // Must follow the same rules for nulls and separators as the first pass, since the buffer has
    // exactly the size counted there. Writing at end avoids searching for the end of the text at
    // every string.
    for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment(), ++count) {
      if (count > 0 && separator) {
        QUILRawString::Overwrite(end, separator);
        end += separatorLength;
      }
      const char* text = static_cast<const char*>(cursor->GetItem());
      if (text) {
        QUILRawString::Overwrite(end, text);
        end += QUILRawString::GetLength(text);
      }
    }
  }
  delete cursor;
  return result;
}

void QUILRawStringList::Delete(void* list) {
  delete static_cast<QUILRawStringList*>(list);
}
