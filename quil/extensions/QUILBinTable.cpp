// QUILBinTable: histogram of weighted values rebinned in place into bins of equal weight.
#include "quil/extensions/QUILBinTable.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "quil/src/Basics/QUILMemoryManager.h"

namespace {
const int kValuesPerBin = 20;
}  // namespace

QUILBinTable::QUILBinTable(int n)
    : _numberOfBins(n > 0 ? n : 0),
      _valuesPerBin(kValuesPerBin),
      _capacity(kValuesPerBin * _numberOfBins),
      _count(0),
      _totalWeight(0),
      _values(new double[_capacity > 0 ? _capacity : 1]()),
      _weights(nullptr) {
  // The second array is made here, so that the first is released when it cannot be had.
  try {
    _weights = new double[_capacity > 0 ? _capacity : 1]();
  } catch (...) {
    delete[] _values;
    throw;
  }
  QUILMemoryManager::TraceNew(this, "QUILBinTable");
}

QUILBinTable::~QUILBinTable() {
  QUILMemoryManager::TraceDelete(this, "QUILBinTable");
  delete[] _values;
  delete[] _weights;
}

void QUILBinTable::AddValue(double x, double weight) {
  if (_count == _capacity) Rebin(_numberOfBins);
  // A table of no bins holds nothing, even after a rebin.
  if (_count >= _capacity) return;
  _values[_count] = x;
  _weights[_count] = weight;
  ++_count;
  _totalWeight += weight;
}

void QUILBinTable::Reset() {
  _count = 0;
  _totalWeight = 0;
  std::fill(_values, _values + _capacity, 0.0);
  std::fill(_weights, _weights + _capacity, 0.0);
}

void QUILBinTable::Rebin(int m) {
  if (m <= 0 || m > _capacity) return;
  double b = _totalWeight / m;
  // Pairs of no weight cannot be shared out into bins.
  if (!(b > 0)) return;
  // A stable sort by value orders the pairs as an exchange of strictly greater neighbours
  // would, in n log n instead of n squared.
  std::vector<std::pair<double, double>> pairs;
  pairs.reserve(static_cast<size_t>(_count));
  for (int i = 0; i < _count; ++i) pairs.emplace_back(_values[i], _weights[i]);
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const std::pair<double, double>& a, const std::pair<double, double>& b) {
                     return a.first < b.first;
                   });
  std::fill(_values, _values + _capacity, 0.0);
  std::fill(_weights, _weights + _capacity, 0.0);
  double w = 0, s = 0;
  int bins = 0;
  for (const std::pair<double, double>& pair : pairs) {
    double v = pair.first, u = pair.second;
    if (w + u >= b) {
      _values[bins] = ((b - w) * v + s) / b;
      _weights[bins] = b;
      ++bins;
      double rest = u - (b - w);
      w = rest;
      s = rest * v;
    } else {
      w += u;
      s += u * v;
    }
  }
  // Rounding may leave a sliver after every pair made a bin; there is no slot past the capacity.
  if (w > 0 && bins < _capacity) {
    _values[bins] = s / w;
    _weights[bins] = w;
    ++bins;
  }
  _count = bins;
}
