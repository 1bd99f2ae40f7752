// QUILMeasure: running statistics of sample series.
#include "quil/extensions/QUILMeasure.h"

#include <cfloat>
#include <climits>

#include "quil/extensions/QUILBinTable.h"
#include "quil/extensions/QUILException.h"
#include "quil/extensions/QUILQuantilizer.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"

// Folds each sample of a series into running totals without storing it, and AddValue also passes
// it on to a quantilizer and a bin table when they are present. Both helpers start absent and are
// owned here, so samples added before one is attached are not replayed into it. Reset empties the
// helpers but keeps them attached.
QUILMeasure::QUILMeasure(const char* name)
    : _name(QUILRawString::Copy(name)),
      _object(nullptr),
      _sum(0),
      _sumOfSquares(0),
      _count(0),
      _lastValue(0),
      _minimum(DBL_MAX),
      _maximum(-DBL_MAX),
      _quantilizer(nullptr),
      _binTable(nullptr) {
  QUILMemoryManager::TraceNew(this, "QUILMeasure");
}

QUILMeasure::~QUILMeasure() {
  delete _binTable;
  delete _quantilizer;
  if (_name != nullptr) QUILRawString::Delete(_name);
  QUILMemoryManager::TraceDelete(this, "QUILMeasure");
}

void QUILMeasure::SetBinTable(QUILBinTable* binTable) {
  // Without this test, passing the current table again would delete the very table being kept.
  if (binTable == _binTable) return;
  delete _binTable;
  _binTable = binTable;
}

void QUILMeasure::DeleteQuantilizer() {
  delete _quantilizer;
  _quantilizer = nullptr;
}

void QUILMeasure::Reset() {
  _sum = 0;
  _sumOfSquares = 0;
  _count = 0;
  _minimum = DBL_MAX;
  _maximum = -DBL_MAX;
  if (_quantilizer != nullptr) _quantilizer->Reset();
  if (_binTable != nullptr) _binTable->Reset();
}

void QUILMeasure::SetNumberOfQuantiles(int n) {
  delete _quantilizer;
  // Cleared before the size check, so that a raise there leaves no dangling pointer for the
  // destructor.
  _quantilizer = nullptr;
  // 4n in long long: a huge n must not wrap to a small or negative size.
  long long size = 4LL * n;
  // n = 25 gives 100, raised to 200; n = 100 gives 400.
  if (size < 200) size = 200;
  if (size > INT_MAX) QUILException::Raise(QUILException::MEMORY_OVERFLOW);
  _quantilizer = new QUILQuantilizer(static_cast<int>(size));
}

void QUILMeasure::AddValue(double x) {
  ++_count;
  _sum += x;
  _lastValue = x;
  _sumOfSquares += x * x;
  // Two separate tests, because the first sample normally has to set both extremes.
  if (x < _minimum) _minimum = x;
  if (x > _maximum) _maximum = x;
  if (_quantilizer != nullptr) _quantilizer->AddValue(x);
  if (_binTable != nullptr) _binTable->AddValue(x, 1);
}
