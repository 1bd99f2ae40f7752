// QUILMeasure: named running statistics of a series of samples (count, sums, extremes, last
// sample) with optional approximate quantiles and histogram, for Monte-Carlo results.
#pragma once

class QUILBinTable;
class QUILQuantilizer;

// Counted as "QUILMeasure". Mean and standard deviation are left to the readers.
class QUILMeasure {
public:
  // Copies the name (null stays null); no samples, no quantilizer, no bin table.
  explicit QUILMeasure(const char* name);
  // Deletes the bin table and the quantilizer, releases the name.
  ~QUILMeasure();
  QUILMeasure(const QUILMeasure&) = delete;
  QUILMeasure& operator=(const QUILMeasure&) = delete;

  const char* GetName() const { return _name; }
  // The object measured (not owned).
  void* GetObject() const { return _object; }
  void SetObject(void* object) { _object = object; }
  double GetSum() const { return _sum; }
  double GetSumOfSquares() const { return _sumOfSquares; }
  int GetNumberOfValues() const { return _count; }
  double GetLastValue() const { return _lastValue; }
  // DBL_MAX before the first sample.
  double GetMinimum() const { return _minimum; }
  // The lowest finite double before the first sample.
  double GetMaximum() const { return _maximum; }
  QUILQuantilizer* GetQuantilizer() const { return _quantilizer; }
  QUILBinTable* GetBinTable() const { return _binTable; }
  // The measure owns the bin table given and deletes the former one (null: no bin table).
  void SetBinTable(QUILBinTable* binTable);
  // Deletes the quantilizer, if any, so that the measure keeps no quantiles.
  void DeleteQuantilizer();

  // Sums, count and extremes back to their start; the quantile tables and the bin table are
  // emptied; the object and the last sample stay.
  void Reset();
  // Replaces the quantilizer by one whose tables hold max(200, 4n) values.
  void SetNumberOfQuantiles(int n);
  // One sample into the sums, the extremes, the quantilizer and the bin table.
  void AddValue(double x);

private:
  char* _name;
  void* _object;
  double _sum;
  double _sumOfSquares;
  int _count;
  double _lastValue;
  double _minimum;
  double _maximum;
  QUILQuantilizer* _quantilizer;
  QUILBinTable* _binTable;
};
