// QUILBinTable: self-rebinning histogram of weighted values in bounded memory (20 values per
// bin), merged into bins of equal weight on demand.
#pragma once

// Counted as "QUILBinTable".
class QUILBinTable {
public:
  // n bins (0 for a negative n), room for 20n (value, weight) pairs, all zero.
  explicit QUILBinTable(int n);
  ~QUILBinTable();
  QUILBinTable(const QUILBinTable&) = delete;
  QUILBinTable& operator=(const QUILBinTable&) = delete;

  int GetNumberOfBins() const { return _numberOfBins; }
  int GetValuesPerBin() const { return _valuesPerBin; }
  int GetCapacity() const { return _capacity; }
  int GetNumberOfValues() const { return _count; }
  double GetTotalWeight() const { return _totalWeight; }
  // The i-th pair from 0 (0.0 outside the pairs held); after Rebin, the i-th bin.
  double GetValue(int i) const { return i >= 0 && i < _count ? _values[i] : 0.0; }
  double GetWeight(int i) const { return i >= 0 && i < _count ? _weights[i] : 0.0; }

  // Appends (x, weight), rebinning into the table's number of bins first when it is full;
  // nothing when the table has no room at all.
  void AddValue(double x, double weight);
  // Count 0, total weight 0, every pair zeroed.
  void Reset();
  // Merges the pairs, sorted by value (equal values keep their order), into m bins of equal
  // weight whose values are the weighted means. Nothing when m is not in 1..capacity.
  void Rebin(int m);

private:
  int _numberOfBins;
  int _valuesPerBin;
  int _capacity;
  int _count;
  double _totalWeight;
  double* _values;
  double* _weights;
};
