// QUILManagedMatrix: growable row-major table of managed values with a bisection search over a
// sorted column.
#include "quil/extensions/QUILManagedMatrix.h"

#include <climits>
#include <cstddef>
#include <cstdint>

#include "quil/extensions/QUILException.h"
#include "quil/extensions/QUILManagedValue.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILString.h"

QUILManagedMatrix::QUILManagedMatrix(int n)
    : _cells(nullptr),
      _numberOfRows(0),
      _numberOfColumns(0),
      _rowCapacity(n > 0 ? n : 1),
      _columnCapacity(2) {
  _cells = new QUILManagedValue*[static_cast<size_t>(_rowCapacity) * _columnCapacity]();
  QUILMemoryManager::TraceNew(this, "QUILManagedMatrix");
}

QUILManagedMatrix::~QUILManagedMatrix() {
  size_t n = static_cast<size_t>(_rowCapacity) * _columnCapacity;
  for (size_t i = 0; i < n; ++i) {
    if (_cells[i] != nullptr) QUILManagedObject::Release(_cells[i]);
  }
  delete[] _cells;
  QUILMemoryManager::TraceDelete(this, "QUILManagedMatrix");
}

QUILManagedValue* QUILManagedMatrix::GetItem(int row, int column) const {
  if (row < 0 || column < 0 || row >= _numberOfRows || column >= _numberOfColumns) return nullptr;
  return _cells[static_cast<size_t>(row) * _columnCapacity + column];
}

void QUILManagedMatrix::_Grow(int row, int column) {
  // Capacities are kept in long long while doubling: a row or column near INT_MAX would
  // otherwise overflow the int and never be reached.
  long long rows = _rowCapacity, columns = _columnCapacity;
  while (rows <= row) rows *= 2;
  while (columns <= column) columns *= 2;
  if (rows == _rowCapacity && columns == _columnCapacity) return;
  // A block whose size cannot even be expressed is a request the system cannot satisfy.
  if (rows > INT_MAX || columns > INT_MAX ||
      static_cast<unsigned long long>(rows) * static_cast<unsigned long long>(columns) >
          static_cast<unsigned long long>(PTRDIFF_MAX) / sizeof(QUILManagedValue*)) {
    QUILException::Raise(QUILException::MEMORY_OVERFLOW);
  }
  QUILManagedValue** cells = new QUILManagedValue*[static_cast<size_t>(rows * columns)]();
  for (int r = 0; r < _numberOfRows; ++r) {
    for (int c = 0; c < _numberOfColumns; ++c) {
      cells[static_cast<size_t>(r) * static_cast<size_t>(columns) + c] =
          _cells[static_cast<size_t>(r) * _columnCapacity + c];
    }
  }
  delete[] _cells;
  _cells = cells;
  _rowCapacity = static_cast<int>(rows);
  _columnCapacity = static_cast<int>(columns);
}

void QUILManagedMatrix::SetItem(int row, int column, QUILManagedValue* value) {
  if (row < 0 || column < 0) return;
  _Grow(row, column);
  if (row >= _numberOfRows) _numberOfRows = row + 1;
  if (column >= _numberOfColumns) _numberOfColumns = column + 1;
  if (value != nullptr) value->AddReference();
  QUILManagedValue*& cell = _cells[static_cast<size_t>(row) * _columnCapacity + column];
  QUILManagedValue* former = cell;
  cell = value;
  if (former != nullptr) QUILManagedObject::Release(former);
}

void QUILManagedMatrix::SetItem(int row, int column, double x) {
  if (row < 0 || column < 0) return;
  // Room first, so that a table too large to address raises before the value exists.
  _Grow(row, column);
  QUILManagedValue* value = new QUILManagedValue(QUILManagedValue::DOUBLE);
  value->Set(x);
  SetItem(row, column, value);
  QUILManagedObject::Release(value);
}

void QUILManagedMatrix::SetItem(int row, int column, const char* text) {
  if (row < 0 || column < 0) return;
  // Room first, so that a table too large to address raises before the value exists.
  _Grow(row, column);
  QUILManagedValue* value = new QUILManagedValue(QUILManagedValue::STRING);
  value->Set(text);
  SetItem(row, column, value);
  QUILManagedObject::Release(value);
}

bool QUILManagedMatrix::_IsKeyBelow(QUILManagedValue* key, int row, int column) const {
  if (key == nullptr) return false;
  QUILManagedValue* cell = GetItem(row, column);
  return cell == nullptr || key->Compare(cell) < 0;
}

int QUILManagedMatrix::SearchInColumn(int first, int last, int column, QUILManagedValue* key) {
  // An empty row range holds nothing the key could reach; bisecting it would never end.
  if (first > last) return first - 1;
  while (first != last) {
    if (last == first + 1) {
      if (_IsKeyBelow(key, first, column)) return first - 1;
      return _IsKeyBelow(key, last, column) ? first : last;
    }
    int mid = static_cast<int>((static_cast<long long>(first) + last) / 2);
    QUILManagedValue* cell = GetItem(mid, column);
    if (key != nullptr) {
      int c = cell == nullptr ? -1 : key->Compare(cell);
      if (c < 0) {
        last = mid;
      } else if (c > 0) {
        first = mid;
      } else {
        return mid;
      }
    } else if (cell == nullptr) {
      first = mid;
    } else {
      return mid;
    }
  }
  return _IsKeyBelow(key, first, column) ? first - 1 : first;
}

void QUILManagedMatrix::AppendToString(QUILString* string) {
  string->Append("[");
  for (int r = 0; r < _numberOfRows; ++r) {
    if (r > 0) string->Append(", ");
    string->Append("[");
    for (int c = 0; c < _numberOfColumns; ++c) {
      if (c > 0) string->Append(", ");
      QUILManagedValue* cell = GetItem(r, c);
      if (cell == nullptr) {
        string->Append("nil");
      } else {
        cell->AppendToString(string);
      }
    }
    string->Append("]");
  }
  string->Append("]");
}
