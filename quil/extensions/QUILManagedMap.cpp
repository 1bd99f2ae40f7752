// QUILManagedMap: the shared key-value association behind MAP values.
#include "quil/extensions/QUILManagedMap.h"

#include "quil/extensions/QUILManagedTuple.h"
#include "quil/extensions/QUILManagedValue.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILCursor.h"
#include "quil/src/Containers/QUILList.h"

// Keeps the association as a list of two-element tuples, key first, that reads and writes both
// search through _LookForEntry.
QUILManagedMap::QUILManagedMap() : _entries(new QUILList()) {
  QUILMemoryManager::TraceNew(this, "QUILManagedMap");
}

QUILManagedMap::~QUILManagedMap() {
  _entries->DeleteWithItems(QUILManagedObject::Release);
  QUILMemoryManager::TraceDelete(this, "QUILManagedMap");
}

int QUILManagedMap::GetNumberOfEntries() const { return _entries->GetNumberOfItems(); }

// A linear walk that stops at the first match, so each read or write costs up to one key
// comparison per entry.
QUILManagedTuple* QUILManagedMap::_LookForEntry(QUILManagedValue* key) const {
  QUILCursor* cursor = _entries->NewCursor();
  QUILManagedTuple* found = nullptr;
  for (cursor->ResetOnFirstItem(); found == nullptr && !cursor->IsAfterLastItem();
       cursor->Increment()) {
    QUILManagedTuple* entry = static_cast<QUILManagedTuple*>(cursor->GetItem());
    if (entry->GetElement(0)->Compare(key) == 0) found = entry;
  }
  delete cursor;
  return found;
}

QUILManagedValue* QUILManagedMap::GetValue(QUILManagedValue* key) const {
  QUILManagedTuple* entry = _LookForEntry(key);
  return entry != nullptr ? entry->GetElement(1) : nullptr;
}

void QUILManagedMap::SetValue(QUILManagedValue* key, QUILManagedValue* value) {
  // Refusing null keys here is what lets _LookForEntry call Compare on element 0 of every entry
  // made below.
  if (key == nullptr || value == nullptr) return;
  QUILManagedTuple* entry = _LookForEntry(key);
  if (entry == nullptr) {
    entry = new QUILManagedTuple(2);
    entry->SetElement(0, key);
    // The list takes over the reference the tuple was created with, which the destructor releases,
    // so none is added or released here.
    _entries->InsertItemLast(entry);
  }
  entry->SetElement(1, value);
}
