// QUILManagedList: the shared list of managed values behind LIST values.
#include "quil/extensions/QUILManagedList.h"

#include "quil/extensions/QUILManagedValue.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILList.h"

QUILManagedList::QUILManagedList() : _list(new QUILList()) {
  QUILMemoryManager::TraceNew(this, "QUILManagedList");
}

QUILManagedList::~QUILManagedList() {
  _list->DeleteWithItems(QUILManagedObject::Release);
  QUILMemoryManager::TraceDelete(this, "QUILManagedList");
}

int QUILManagedList::GetNumberOfValues() const { return _list->GetNumberOfItems(); }

void QUILManagedList::AppendValue(QUILManagedValue* value) {
  if (value == nullptr) return;
  // The reference is taken once the item is in, so a failed allocation leaves the count as it was.
  _list->InsertItemLast(value);
  value->AddReference();
}
