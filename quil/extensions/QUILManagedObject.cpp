// QUILManagedObject: reference counting shared by managed values and aggregates.
#include "quil/extensions/QUILManagedObject.h"

#include "quil/extensions/QUILException.h"
#include "quil/src/Basics/QUILMemoryManager.h"

QUILManagedObject::QUILManagedObject() : _referenceCount(1) {
  QUILMemoryManager::TraceNew(this, "QUILManagedObject");
}

QUILManagedObject::~QUILManagedObject() {
  QUILMemoryManager::TraceDelete(this, "QUILManagedObject");
}

void QUILManagedObject::Release(void* object) {
  // A null object is a release of a null pointer, which the engine treats as a fault.
  if (object == nullptr) QUILException::Raise(QUILException::NULL_POINTER_DELETION);
  QUILManagedObject* managed = static_cast<QUILManagedObject*>(object);
  if (--managed->_referenceCount == 0) delete managed;
}
