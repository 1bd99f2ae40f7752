// QUILManagedArray: the shared slot array behind ARRAY values.
#include "quil/extensions/QUILManagedArray.h"

#include "quil/extensions/QUILManagedValue.h"
#include "quil/src/Basics/QUILMemoryManager.h"

// Holds one reference for each filled slot, taken in SetSlot and given back when the slot is
// overwritten or the array is destroyed.
QUILManagedArray::QUILManagedArray(int count)
    : _slots(new QUILManagedValue*[count > 0 ? count : 1]()), _count(count > 0 ? count : 0) {
  QUILMemoryManager::TraceNew(this, "QUILManagedArray");
}

QUILManagedArray::~QUILManagedArray() {
  for (int i = 0; i < _count; ++i) {
    if (_slots[i] != nullptr) QUILManagedObject::Release(_slots[i]);
  }
  delete[] _slots;
  QUILMemoryManager::TraceDelete(this, "QUILManagedArray");
}

QUILManagedValue* QUILManagedArray::GetSlot(int i) const {
  return i >= 0 && i < _count ? _slots[i] : nullptr;
}

void QUILManagedArray::SetSlot(int i, QUILManagedValue* value) {
  if (i < 0 || i >= _count) return;
  // Taken before the former value is released: storing the value a slot already holds could
  // otherwise drop its last reference and leave the slot dangling.
  if (value != nullptr) value->AddReference();
  QUILManagedValue* former = _slots[i];
  _slots[i] = value;
  if (former != nullptr) QUILManagedObject::Release(former);
}
