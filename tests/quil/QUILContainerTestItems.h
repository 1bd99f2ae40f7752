// QUILContainerTestItems: keyed test items, their callbacks and a printer of a container's walk,
// shared by the container tests.
#pragma once

#include <string>

#include "quil/src/Containers/QUILComparator.h"
#include "quil/src/Containers/QUILContainer.h"
#include "quil/src/Containers/QUILCursor.h"

// An item with a sort key, a name that tells equal keys apart, and a mark for the linear set
// operations of lists.
struct TestItem {
  int key;
  const char* name;
  int mark;
};

// Null items (the empty slots that an array offers to its searches) sort first.
inline int CompareKeys(void* item, void* other) {
  if (!item || !other)
    return (item != nullptr) - (other != nullptr);
  int a = static_cast<TestItem*>(item)->key;
  int b = static_cast<TestItem*>(other)->key;
  return a < b ? -1 : (a > b ? 1 : 0);
}

// Compares a stored item with a bare int key.
inline int CompareKeyTo(void* item, void* key) {
  if (!item)
    return -1;
  int a = static_cast<TestItem*>(item)->key;
  int b = *static_cast<int*>(key);
  return a < b ? -1 : (a > b ? 1 : 0);
}

inline int GetMark(void* item) {
  return static_cast<TestItem*>(item)->mark;
}

inline void SetMark(void* item, int mark) {
  static_cast<TestItem*>(item)->mark = mark;
}

// A comparator with state of its own: the order of the keys, ascending or descending.
class KeyComparator : public QUILComparator {
public:
  explicit KeyComparator(bool descending) : _descending(descending) {}
  int Compare(void* item, void* key) override {
    int r = CompareKeys(item, key);
    return _descending ? -r : r;
  }

private:
  bool _descending;
};

inline std::string NameOf(void* item) {
  return item ? static_cast<TestItem*>(item)->name : "-";
}

// The names of the items in walking order, as "a b c"; "" for an empty container.
inline std::string Names(QUILContainer* container) {
  std::string names;
  QUILCursor* cursor = container->NewCursor();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment())
    names += (names.empty() ? "" : " ") + NameOf(cursor->GetItem());
  delete cursor;
  return names;
}

// The same walked from the last item back to the first.
inline std::string NamesBackwards(QUILContainer* container) {
  std::string names;
  QUILCursor* cursor = container->NewCursor();
  for (cursor->ResetOnLastItem(); !cursor->IsBeforeFirstItem(); cursor->Decrement())
    names = NameOf(cursor->GetItem()) + (names.empty() ? "" : " ") + names;
  delete cursor;
  return names;
}
