// VORTEmpiricalDistribution: tables of (abscissa, value) read as step or piecewise-linear
// functions.
#include "vort/model/VORTEmpiricalDistribution.h"

#include "quil/extensions/QUILManagedMatrix.h"
#include "quil/extensions/QUILManagedValue.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"

VORTEmpiricalDistribution::VORTEmpiricalDistribution(int mode, const char* file)
    : _mode(mode),
      _file(QUILRawString::New(file)),
      _table(nullptr),
      _firstRow(0),
      _lastRow(0),
      _abscissaColumn(0),
      _valueColumn(0) {
  try {
    _table = new QUILManagedMatrix(2);
  } catch (...) {
    // The destructor does not run for a constructor that throws, so the text copied above is freed
    // here. The object is counted only after this point, so nothing has to be uncounted.
    if (_file != nullptr) QUILRawString::Delete(_file);
    throw;
  }
  QUILMemoryManager::TraceNew(this, "VORTEmpiricalDistribution");
}

VORTEmpiricalDistribution::VORTEmpiricalDistribution(const VORTEmpiricalDistribution& other)
    : _mode(other._mode),
      _file(QUILRawString::New(other._file)),
      _table(other._table),
      _firstRow(other._firstRow),
      _lastRow(other._lastRow),
      _abscissaColumn(other._abscissaColumn),
      _valueColumn(other._valueColumn) {
  // This pairs with the release in the destructor. Both copies read the same cells, while the row
  // range and columns are each copy's own.
  if (_table != nullptr) _table->AddReference();
  QUILMemoryManager::TraceNew(this, "VORTEmpiricalDistribution");
}

VORTEmpiricalDistribution::~VORTEmpiricalDistribution() {
  // A destructor never raises: the library's release functions raise on null, so each is
  // called only on a present object.
  if (_table != nullptr) QUILManagedObject::Release(_table);
  if (_file != nullptr) QUILRawString::Delete(_file);
  QUILMemoryManager::TraceDelete(this, "VORTEmpiricalDistribution");
}

void VORTEmpiricalDistribution::Delete(void* distribution) {
  delete static_cast<VORTEmpiricalDistribution*>(distribution);
}

double VORTEmpiricalDistribution::_GetCell(int row, int column) {
  QUILManagedValue* cell = _table->GetItem(row, column);
  if (cell == nullptr) return 0.0;
  if (cell->GetType() == QUILManagedValue::INT) return cell->GetInt();
  if (cell->GetType() == QUILManagedValue::DOUBLE) return cell->GetDouble();
  return 0.0;
}

double VORTEmpiricalDistribution::GetValue(double x) {
  int first = _firstRow < 0 ? 0 : _firstRow;
  int last = _lastRow;
  // The row range is cut to the rows the table has; an empty table makes last -1, and the search
  // is then skipped.
  if (last > _table->GetNumberOfRows() - 1) last = _table->GetNumberOfRows() - 1;
  // A row before first means that no abscissa is at or below x; it is also the result when there
  // is nothing to search.
  int row = first - 1;
  if (first <= last) {
    QUILManagedValue key(QUILManagedValue::DOUBLE);
    key.Set(x);
    row = _table->SearchInColumn(first, last, _abscissaColumn, &key);
  }
  if (row < first) return _GetCell(first, _valueColumn);
  double v = _GetCell(row, _valueColumn);
  // Histogram mode interpolates too, since only step mode is excluded. The last row has no
  // successor, so its value holds for every greater x.
  if (_mode != STEP && row < last) {
    double a = _GetCell(row, _abscissaColumn);
    double b = _GetCell(row + 1, _abscissaColumn);
    // Equal abscissas would divide by zero and keep the row's own value instead. With rows (10, 1)
    // and (20, 3), x = 15 gives 1 + 2 * 5 / 10 = 2, where step mode gives 1.
    if (a != b) return v + (_GetCell(row + 1, _valueColumn) - v) * (x - a) / (b - a);
  }
  return v;
}
