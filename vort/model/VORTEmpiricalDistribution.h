// VORTEmpiricalDistribution: the table behind the "empirical-distribution" and "histogram"
// expressions: rows of (abscissa, value) read from a data file, read as a step or piecewise-
// linear function.
#pragma once

class QUILManagedMatrix;

// The table is shared by copies (reference counted). Counted as "VORTEmpiricalDistribution".
class VORTEmpiricalDistribution {
public:
  enum Mode { STEP = 0, PIECEWISE_LINEAR = 1, HISTOGRAM = 2 };

  // Copies the file text; an empty table.
  VORTEmpiricalDistribution(int mode, const char* file);
  // Same mode, rows and columns, a copy of the file text and the same table (one more
  // reference).
  VORTEmpiricalDistribution(const VORTEmpiricalDistribution& other);
  VORTEmpiricalDistribution& operator=(const VORTEmpiricalDistribution&) = delete;
  // Releases the table and frees the file text; never raises.
  ~VORTEmpiricalDistribution();

  int GetMode() const { return _mode; }
  const char* GetFile() const { return _file; }
  QUILManagedMatrix* GetTable() const { return _table; }
  int GetFirstRow() const { return _firstRow; }
  void SetFirstRow(int row) { _firstRow = row; }
  int GetLastRow() const { return _lastRow; }
  void SetLastRow(int row) { _lastRow = row; }
  int GetAbscissaColumn() const { return _abscissaColumn; }
  void SetAbscissaColumn(int column) { _abscissaColumn = column; }
  int GetValueColumn() const { return _valueColumn; }
  void SetValueColumn(int column) { _valueColumn = column; }

  // The value at x: the value of the last row whose abscissa is at most x (the first row's
  // below all), interpolated towards the next row unless in step mode, at the last row or
  // between equal abscissas. A cell that is not a number reads 0.
  double GetValue(double x);

  // Null-safe release function of the "__EMPIRICAL_DISTRIBUTION__" and "__HISTOGRAM__"
  // attributes.
  static void Delete(void* distribution);

private:
  double _GetCell(int row, int column);

  int _mode;
  char* _file;
  QUILManagedMatrix* _table;
  int _firstRow;
  int _lastRow;
  int _abscissaColumn;
  int _valueColumn;
};
