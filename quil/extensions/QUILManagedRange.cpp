// QUILManagedRange: the shared integer range behind RANGE values.
#include "quil/extensions/QUILManagedRange.h"

#include "quil/src/Basics/QUILMemoryManager.h"

QUILManagedRange::QUILManagedRange(int start, int end, int step)
    : _start(start), _end(end), _step(step) {
  QUILMemoryManager::TraceNew(this, "QUILManagedRange");
}

QUILManagedRange::~QUILManagedRange() { QUILMemoryManager::TraceDelete(this, "QUILManagedRange"); }
