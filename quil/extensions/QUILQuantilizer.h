// QUILQuantilizer: one-pass approximate quantiles of a stream of samples in bounded memory,
// kept as weighted sorted buffers that are merged when all are full.
#pragma once

// One weighted buffer of a quantilizer: count values (sorted once full), each standing for
// weight samples, at a merge level. Counted as "QUILQuantileTable".
class QUILQuantileTable {
public:
  // Count 0, level 0, weight 1; capacity at least 1.
  explicit QUILQuantileTable(int capacity);
  ~QUILQuantileTable();
  QUILQuantileTable(const QUILQuantileTable&) = delete;
  QUILQuantileTable& operator=(const QUILQuantileTable&) = delete;

  int GetCapacity() const { return _capacity; }
  int GetNumberOfValues() const { return _count; }
  // The i-th value from 0 (0.0 outside the values held).
  double GetValue(int i) const { return i >= 0 && i < _count ? _values[i] : 0.0; }
  int GetLevel() const { return _level; }
  int GetWeight() const { return _weight; }
  bool IsFull() const { return _count >= _capacity; }

  // Count 0, level 0, weight 1.
  void Reset();
  // Appends a value when there is room.
  void AppendValue(double x);
  // Sorts the values held in ascending order.
  void Sort();

private:
  friend class QUILQuantilizer;

  int _capacity;
  double* _values;
  int _count;
  int _readPosition;
  int _level;
  int _weight;
};

// Invariant: tables 1 to the current index - 1 are full and sorted; table 0 is the spare that
// receives collapses; at most nine tables of a fixed capacity, whatever the number of samples.
// Counted as "QUILQuantilizer".
class QUILQuantilizer {
public:
  // Nine tables of that capacity, current index 1.
  explicit QUILQuantilizer(int size);
  ~QUILQuantilizer();
  QUILQuantilizer(const QUILQuantilizer&) = delete;
  QUILQuantilizer& operator=(const QUILQuantilizer&) = delete;

  int GetLastIndex() const { return _lastIndex; }
  int GetTableSize() const { return _tableSize; }
  int GetCurrentIndex() const { return _currentIndex; }
  // Table i from 0 to 8 (null outside).
  QUILQuantileTable* GetTable(int i) const;
  // Puts a table in slot i and returns the former one, which the caller now owns (readers swap
  // the spare for a table of the wanted number of quantiles around a final collapse).
  QUILQuantileTable* SetTable(int i, QUILQuantileTable* table);

  // Adds one sample: when all tables are full, the top run of equal levels is merged first.
  void AddValue(double x);
  // Every table emptied, current index 1.
  void Reset();
  // Merges tables first..last into table 0, which is filled to its capacity with the values at
  // which the cumulative weight of the merged samples reaches each equal step of the total.
  void Collapse(int first, int last);

private:
  QUILQuantileTable** _tables;
  int _lastIndex;
  int _tableSize;
  int _currentIndex;
};
