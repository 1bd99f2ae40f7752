// QUILQuantilizer: weighted sorted buffers merged level by level for approximate quantiles.
#include "quil/extensions/QUILQuantilizer.h"

#include <algorithm>
#include <climits>

#include "quil/src/Basics/QUILMemoryManager.h"

namespace {
// Estimates the quantiles of a stream in a fixed set of tables. Samples fill tables 1 to 8 in
// turn, each sorted when full. Once all eight are full, AddValue has Collapse merge the top run
// into spare table 0, swaps the result into the run's first slot and frees the others. Collapse
// reads its sources from the front as ascending lists, so a partly filled table has to be sorted
// before it takes part.
const int kLastIndex = 8;
}  // namespace

// A capacity of 0 or less becomes 1. The array is sized from the member, which is declared, and so
// initialized, before it.
QUILQuantileTable::QUILQuantileTable(int capacity)
    : _capacity(capacity > 0 ? capacity : 1),
      _values(new double[_capacity]()),
      _count(0),
      _readPosition(0),
      _level(0),
      _weight(1) {
  QUILMemoryManager::TraceNew(this, "QUILQuantileTable");
}

QUILQuantileTable::~QUILQuantileTable() {
  QUILMemoryManager::TraceDelete(this, "QUILQuantileTable");
  delete[] _values;
}

void QUILQuantileTable::Reset() {
  _count = 0;
  _level = 0;
  _weight = 1;
}

void QUILQuantileTable::AppendValue(double x) {
  // A value that finds no room is dropped; AddValue avoids this by moving to the next table as
  // soon as one is full.
  if (_count < _capacity) _values[_count++] = x;
}

void QUILQuantileTable::Sort() { std::sort(_values, _values + _count); }

QUILQuantilizer::QUILQuantilizer(int size)
    : _tables(new QUILQuantileTable*[kLastIndex + 1]()),
      _lastIndex(kLastIndex),
      _tableSize(size),
      _currentIndex(1) {
  for (int i = 0; i <= kLastIndex; ++i) _tables[i] = new QUILQuantileTable(size);
  QUILMemoryManager::TraceNew(this, "QUILQuantilizer");
}

QUILQuantilizer::~QUILQuantilizer() {
  QUILMemoryManager::TraceDelete(this, "QUILQuantilizer");
  for (int i = 0; i <= kLastIndex; ++i) delete _tables[i];
  delete[] _tables;
}

QUILQuantileTable* QUILQuantilizer::GetTable(int i) const {
  return i >= 0 && i <= kLastIndex ? _tables[i] : nullptr;
}

QUILQuantileTable* QUILQuantilizer::SetTable(int i, QUILQuantileTable* table) {
  // A refused call returns null and leaves the given table with the caller.
  if (i < 0 || i > kLastIndex || table == nullptr) return nullptr;
  QUILQuantileTable* former = _tables[i];
  _tables[i] = table;
  return former;
}

void QUILQuantilizer::Reset() {
  for (int i = 0; i <= kLastIndex; ++i) _tables[i]->Reset();
  _currentIndex = 1;
}

void QUILQuantilizer::AddValue(double x) {
  if (_currentIndex > _lastIndex) {
    // Merge the run of tables that share the level of table 7, plus table 8, so that each level
    // holds few tables and memory stays bounded.
    int level = _tables[_lastIndex - 1]->_level;
    // At first all eight tables have level 0, so 1 to 8 merge into slot 1 with level 1 and weight
    // 8. Next time the run stops at slot 2 and 2 to 8 merge with weight 7.
    int start = _lastIndex - 1;
    while (start > 1 && _tables[start - 1]->_level == level) --start;
    Collapse(start, _lastIndex);
    // The table swapped out becomes the spare with its old contents, which the next Collapse
    // overwrites.
    std::swap(_tables[0], _tables[start]);
    _currentIndex = start + 1;
    for (int i = start + 1; i <= _lastIndex; ++i) _tables[i]->Reset();
  }
  QUILQuantileTable* table = _tables[_currentIndex];
  table->AppendValue(x);
  if (table->IsFull()) {
    table->Sort();
    ++_currentIndex;
  }
}

void QUILQuantilizer::Collapse(int first, int last) {
  // Table 0 is the target, so it must not also be a source.
  if (first < 1) first = 1;
  if (last > _lastIndex) last = _lastIndex;
  QUILQuantileTable* target = _tables[0];
  target->_level = first <= last ? _tables[first]->_level + 1 : 1;
  target->_weight = 0;
  target->_count = 0;
  double totalWeight = 0;
  for (int i = first; i <= last; ++i) {
    QUILQuantileTable* source = _tables[i];
    target->_weight += source->_weight;
    source->_readPosition = 0;
    totalWeight += static_cast<double>(source->_count) * source->_weight;
  }
  // Sources 1 3 5 7 and 2 4 6 8 of weight 1 with a target of 4 places give step 2 and the result 2
  // 4 6 8.
  double step = totalWeight / target->_capacity;
  double threshold = 0, position = 0;
  // Carried from place to place: a place reached without taking a new sample holds the sample
  // at which the cumulative weight last reached a step, never a value from nowhere.
  double lastTaken = 0;
  for (int place = 0; place < target->_capacity; ++place) {
    threshold += step;
    // A heavy sample can cover several places: with step 2, one of weight 4 fills two.
    while (position < threshold) {
      QUILQuantileTable* smallest = nullptr;
      for (int i = first; i <= last; ++i) {
        QUILQuantileTable* source = _tables[i];
        if (source->_readPosition >= source->_count) continue;
        double value = source->_values[source->_readPosition];
        if (value >= INT_MAX) continue;
        if (smallest == nullptr || value < smallest->_values[smallest->_readPosition]) {
          smallest = source;
        }
      }
      if (smallest == nullptr) {
        // No table offers a value, so the position is moved up to end the search and the place
        // repeats the last sample taken.
        position = threshold;
        break;
      }
      lastTaken = smallest->_values[smallest->_readPosition++];
      position += smallest->_weight;
    }
    target->_values[place] = lastTaken;
  }
  target->_count = target->_capacity;
}
