// QUILComparator: the engine build's out-of-line comparator base.
#include "quil/src/Containers/QUILComparator.h"

#include "quil/src/Basics/QUILMemoryManager.h"

#if QUIL_ENGINE_BUILD
QUILComparator::QUILComparator() { QUILMemoryManager::TraceNew(this, "QUILComparator"); }

QUILComparator::~QUILComparator() { QUILMemoryManager::TraceDelete(this, "QUILComparator"); }

int QUILComparator::Compare(void* item, void* key) {
  if (item == key) return 0;
  // The sign runs against address order: an item at address 16 and a key at 32 give 1, so sorting
  // puts higher addresses first.
  return item < key ? 1 : -1;
}
#endif
