// VORTMinimalCutset: the working product passed between the cutset search, the BDT package and
// the printers: variable indexes and a probability.
#pragma once

// Counted as "VORTMinimalCutset".
class VORTMinimalCutset {
public:
  // Count 0, probability 1.0.
  explicit VORTMinimalCutset(int capacity);
  ~VORTMinimalCutset();
  VORTMinimalCutset(const VORTMinimalCutset&) = delete;
  VORTMinimalCutset& operator=(const VORTMinimalCutset&) = delete;

  int GetCapacity() const { return _capacity; }
  int GetCount() const { return _count; }
  void SetCount(int count) { _count = count; }
  int* GetItems() const { return _items; }
  int GetItem(int i) const { return _items[i]; }
  double GetProbability() const { return _probability; }
  void SetProbability(double p) { _probability = p; }

  // Nothing when capacity is below the count; else a new item array of that size.
  void Resize(int capacity);
  // Appends an item, growing the array by 1024 items when full.
  void Append(int item);
  // Sorts the items increasingly.
  void Sort();

private:
  int _capacity;
  int _count;
  int* _items;
  double _probability;
};
