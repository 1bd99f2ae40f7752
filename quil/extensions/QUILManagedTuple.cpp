// QUILManagedTuple: the shared fixed-length sequence behind TUPLE values and map entries.
#include "quil/extensions/QUILManagedTuple.h"

#include "quil/extensions/QUILManagedValue.h"
#include "quil/src/Basics/QUILMemoryManager.h"

// Holds a fixed array of counted pointers that starts out null and is released element by element
// on destruction. The array has one slot even for a tuple of 0 elements, and its size reads
// _count, which must therefore stay declared before _elements.
QUILManagedTuple::QUILManagedTuple(int count)
    : _count(count > 0 ? count : 0), _elements(new QUILManagedValue*[_count > 0 ? _count : 1]()) {
  QUILMemoryManager::TraceNew(this, "QUILManagedTuple");
}

QUILManagedTuple::~QUILManagedTuple() {
  for (int i = 0; i < _count; ++i) {
    if (_elements[i] != nullptr) QUILManagedObject::Release(_elements[i]);
  }
  delete[] _elements;
  QUILMemoryManager::TraceDelete(this, "QUILManagedTuple");
}

QUILManagedValue* QUILManagedTuple::GetElement(int i) const {
  return i >= 0 && i < _count ? _elements[i] : nullptr;
}

void QUILManagedTuple::SetElement(int i, QUILManagedValue* value) {
  if (i < 0 || i >= _count) return;
  // Counting up before the release keeps a value alive when it is stored over itself.
  if (value != nullptr) value->AddReference();
  QUILManagedValue* former = _elements[i];
  _elements[i] = value;
  if (former != nullptr) QUILManagedObject::Release(former);
}
