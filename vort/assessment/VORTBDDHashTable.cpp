// VORTBDDHashTable: per-variable unique tables.
#include "vort/assessment/VORTBDDHashTable.h"

#include <cstdint>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "vort/assessment/VORTBDDBucketPool.h"
#include "vort/assessment/VORTBDDEntry.h"
#include "vort/assessment/VORTBDDEntryTable.h"
#include "vort/assessment/VORTBDDNode.h"

int VORTBDDHashTable::_defaultMaximumSize = 65536;

namespace {

uint64_t Mix(uint64_t k) {
  k = (k << 21) + ~k;
  k = k ^ (k >> 24);
  k = k * 265;
  k = k ^ (k >> 14);
  k = k * 21;
  k = k ^ (k >> 28);
  return k;
}

}  // namespace

VORTBDDHashTable::VORTBDDHashTable(VORTBDDEntry* entry)
    : _entry(entry),
      _initialSize(256),
      _maximumSize(_defaultMaximumSize),
      _loadFactor(1.0f),
      _growthFactor(4),
      _currentSize(256),
      _buckets(nullptr),
      _nodeCount(0),
      _pool(entry != nullptr && entry->GetEntryTable() != nullptr ? entry->GetEntryTable()->GetBucketPool() : nullptr) {
  _buckets = VORTBDDBucketPool::Take(_pool, _currentSize);
  QUILMemoryManager::TraceNew(this, "VORTBDDHashTable");
}

VORTBDDHashTable::~VORTBDDHashTable() {
  VORTBDDBucketPool::Give(_pool, _buckets, _currentSize);
  QUILMemoryManager::TraceDelete(this, "VORTBDDHashTable");
}

int VORTBDDHashTable::GetDefaultMaximumSize() { return _defaultMaximumSize; }

void VORTBDDHashTable::SetDefaultMaximumSize(int size) { _defaultMaximumSize = size; }

unsigned long long VORTBDDHashTable::Hash(VORTBDDNode* thenChild, VORTBDDNode* elseChild) {
  uint64_t a = (reinterpret_cast<uint64_t>(thenChild) >> 5) * 17;
  uint64_t b = (reinterpret_cast<uint64_t>(elseChild) >> 5) * 31;
  return ((Mix(a) + Mix(b)) * 2147483649ull) >> 1;
}

int VORTBDDHashTable::_BucketOf(VORTBDDNode* thenChild, VORTBDDNode* elseChild) const {
  uint64_t size = static_cast<uint64_t>(_currentSize);
  uint64_t h = Hash(thenChild, elseChild);
  // Sizes are powers of two unless the maximum was set otherwise; a mask then gives the same
  // bucket as the modulo without a division.
  return static_cast<int>((size & (size - 1)) == 0 ? h & (size - 1) : h % size);
}

VORTBDDNode* VORTBDDHashTable::FindNode(VORTBDDNode* thenChild, VORTBDDNode* elseChild) {
  for (VORTBDDNode* n = _buckets[_BucketOf(thenChild, elseChild)]; n != nullptr; n = n->next)
    if (n->thenChild == thenChild && n->elseChild == elseChild) return n;
  return nullptr;
}

void VORTBDDHashTable::InsertNode(VORTBDDNode* node) {
  if (_currentSize <= _maximumSize &&
      static_cast<float>(_nodeCount + 1) >= static_cast<float>(_currentSize) * _loadFactor)
    Resize(_currentSize * _growthFactor);
  int b = _BucketOf(node->thenChild, node->elseChild);
  node->next = _buckets[b];
  _buckets[b] = node;
  _nodeCount++;
}

void VORTBDDHashTable::RemoveNode(VORTBDDNode* node) {
  VORTBDDNode** link = &_buckets[_BucketOf(node->thenChild, node->elseChild)];
  while (*link != nullptr && *link != node) link = &(*link)->next;
  if (*link == nullptr) return;
  *link = node->next;
  node->next = nullptr;
  _nodeCount--;
}

void VORTBDDHashTable::Resize(int n) {
  if (n == _currentSize) return;
  int size;
  if (n < _currentSize) {
    if (_currentSize == _initialSize) return;
    size = n > _initialSize ? n : _initialSize;
  } else {
    if (_currentSize >= _maximumSize) return;
    size = n < _maximumSize ? n : _maximumSize;
  }
  if (size == _currentSize) return;
  VORTBDDNode** buckets = VORTBDDBucketPool::Take(_pool, size);
  VORTBDDNode** old = _buckets;
  int oldSize = _currentSize;
  _buckets = buckets;
  _currentSize = size;
  for (int i = 0; i < oldSize; i++) {
    VORTBDDNode* n = old[i];
    while (n != nullptr) {
      VORTBDDNode* next = n->next;
      int b = _BucketOf(n->thenChild, n->elseChild);
      n->next = _buckets[b];
      _buckets[b] = n;
      n = next;
    }
  }
  VORTBDDBucketPool::Give(_pool, old, oldSize);
}
