// QUILManagedMatrix: shared, reference-counted two-dimensional table of managed values that
// grows on demand; the engine's value tables (empirical distributions, printed results).
#pragma once

#include "quil/extensions/QUILManagedObject.h"

class QUILManagedValue;
class QUILString;

// Invariant: the cells are one row-major block of rowCapacity x columnCapacity pointers (the
// row stride is the column capacity); cells outside the rows and columns in use are null; a
// present cell holds one reference to its value. Counted as "QUILManagedMatrix".
class QUILManagedMatrix : public QUILManagedObject {
public:
  // 0 rows and columns in use, room for max(n, 1) rows and 2 columns.
  explicit QUILManagedMatrix(int n);
  // Releases every present cell.
  ~QUILManagedMatrix() override;

  int GetNumberOfRows() const { return _numberOfRows; }
  int GetNumberOfColumns() const { return _numberOfColumns; }
  int GetRowCapacity() const { return _rowCapacity; }
  int GetColumnCapacity() const { return _columnCapacity; }
  // The cell's value, null when missing or outside the rows and columns in use.
  QUILManagedValue* GetItem(int row, int column) const;

  // Stores the value (one more reference; null clears the cell) and releases the former one.
  // A negative row or column stores nothing. The capacities double until they hold the cell;
  // a table too large to address raises QUILException code 0.
  void SetItem(int row, int column, QUILManagedValue* value);
  // A new DOUBLE (resp. STRING) value held by the matrix alone.
  void SetItem(int row, int column, double x);
  void SetItem(int row, int column, const char* text);

  // Bisection over rows first..last of one column ascending by Compare: the row whose value
  // equals the key, else the row of the greatest value below the key; first-1 when the key lies
  // below the value of row first, and also when first is above last.
  int SearchInColumn(int first, int last, int column, QUILManagedValue* key);

  // "[" rows joined by ", " "]", each row "[" cells joined by ", " "]", a missing cell "nil".
  void AppendToString(QUILString* string);

private:
  void _Grow(int row, int column);
  // The key is present and cell(row) is missing or above it.
  bool _IsKeyBelow(QUILManagedValue* key, int row, int column) const;

  QUILManagedValue** _cells;
  int _numberOfRows;
  int _numberOfColumns;
  int _rowCapacity;
  int _columnCapacity;
};
