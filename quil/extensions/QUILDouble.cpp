// QUILDouble: boxed doubles for untyped containers.
#include "quil/extensions/QUILDouble.h"

#include "quil/extensions/QUILException.h"
#include "quil/src/Basics/QUILMemoryManager.h"

// Pairs each heap double with the memory manager's count, so a box made by New has to go back
// through Delete for the count to balance.
double* QUILDouble::New(double x) {
  double* box = new double(x);
  QUILMemoryManager::TraceNew(box, "QUILDouble");
  return box;
}

void QUILDouble::Delete(void* item) {
  // Raise does not return, so a null never reaches the count.
  if (item == nullptr) QUILException::Raise(QUILException::NULL_POINTER_DELETION);
  QUILMemoryManager::TraceDelete(item, "QUILDouble");
  delete static_cast<double*>(item);
}

int QUILDouble::CompareValues(void* a, void* b) {
  double x = *static_cast<double*>(a), y = *static_cast<double*>(b);
  if (x < y) return -1;
  return x > y ? 1 : 0;
}
