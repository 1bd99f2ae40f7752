// VORTMinimalCutset: a product of variable indexes with its probability.
#include "vort/assessment/VORTMinimalCutset.h"

#include <algorithm>

#include "quil/src/Basics/QUILMemoryManager.h"

// The array is sized from the corrected _capacity, which must therefore stay declared before
// _items.
VORTMinimalCutset::VORTMinimalCutset(int capacity)
    : _capacity(capacity < 1 ? 1 : capacity), _count(0), _items(new int[_capacity]()), _probability(1.0) {
  QUILMemoryManager::TraceNew(this, "VORTMinimalCutset");
}

VORTMinimalCutset::~VORTMinimalCutset() {
  delete[] _items;
  QUILMemoryManager::TraceDelete(this, "VORTMinimalCutset");
}

void VORTMinimalCutset::Resize(int capacity) {
  // The second test matters for an empty cutset, where a capacity of 0 would pass the first.
  if (capacity < _count || capacity < 1) return;
  int* items = new int[capacity]();
  for (int i = 0; i < _count; i++) items[i] = _items[i];
  // Released only after the copy, so a failed allocation leaves the cutset as it was.
  delete[] _items;
  _items = items;
  _capacity = capacity;
}

void VORTMinimalCutset::Append(int item) {
  if (_count == _capacity) Resize(_capacity + 1024);
  _items[_count++] = item;
}

void VORTMinimalCutset::Sort() { std::sort(_items, _items + _count); }
