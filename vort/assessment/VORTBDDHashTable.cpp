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

// Slots of a table's first array. A new table has none: most variables of a large tree keep a
// handful of nodes, and a full-size array for each was most of the memory their entries took.
constexpr int kFirstCapacity = 8;

// The slot array of a table that holds no node yet: one empty slot, which every lookup stops at.
// Never written: the first insertion replaces it (a capacity of 1 is always over the load limit).
uint64_t gNoSlots[1] = {0};

}  // namespace

VORTBDDHashTable::VORTBDDHashTable(VORTBDDEntry* entry)
    : _entry(entry),
      _initialSize(256),
      _maximumSize(_defaultMaximumSize),
      _loadFactor(1.0f),
      _growthFactor(4),
      _currentSize(256),
      _nodeCount(0),
      _slots(gNoSlots),
      _capacity(1),
      _shift(0),
      _used(0),
      _pool(entry != nullptr && entry->GetEntryTable() != nullptr ? entry->GetEntryTable()->GetBucketPool() : nullptr) {
  QUILMemoryManager::TraceNew(this, "VORTBDDHashTable");
}

VORTBDDHashTable::~VORTBDDHashTable() {
  _GiveSlots(_slots, _capacity);
  QUILMemoryManager::TraceDelete(this, "VORTBDDHashTable");
}

void VORTBDDHashTable::_GiveSlots(uint64_t* slots, int capacity) {
  if (slots != gNoSlots) VORTBDDBucketPool::Give(_pool, slots, capacity);
}

int VORTBDDHashTable::GetDefaultMaximumSize() { return _defaultMaximumSize; }

void VORTBDDHashTable::SetDefaultMaximumSize(int size) { _defaultMaximumSize = size; }

unsigned long long VORTBDDHashTable::Hash(VORTBDDNode* thenChild, VORTBDDNode* elseChild) {
  uint64_t a = (reinterpret_cast<uint64_t>(thenChild) >> 5) * 17;
  uint64_t b = (reinterpret_cast<uint64_t>(elseChild) >> 5) * 31;
  return ((Mix(a) + Mix(b)) * 2147483649ull) >> 1;
}

VORTBDDNode* VORTBDDHashTable::FindNode(VORTBDDNode* thenChild, VORTBDDNode* elseChild) const {
  return FindNode(thenChild, elseChild, Hash(thenChild, elseChild));
}

VORTBDDNode* VORTBDDHashTable::FindNode(VORTBDDNode* thenChild, VORTBDDNode* elseChild, unsigned long long h) const {
  uint64_t fingerprint = _FingerprintOf(h);
  uint64_t mask = static_cast<uint64_t>(_capacity) - 1;
  for (uint64_t i = h & mask;; i = (i + 1) & mask) {
    uint64_t slot = _slots[i];
    if (slot == 0) return nullptr;
    // A removed mark has the fingerprint 0 of some hashes, but no address.
    if ((slot & kFingerprintMask) == fingerprint && slot > kRemoved) {
      VORTBDDNode* n = _NodeOf(slot);
      if (n->thenChild == thenChild && n->elseChild == elseChild) return n;
    }
  }
}

void VORTBDDHashTable::InsertNode(VORTBDDNode* node) { InsertNode(node, Hash(node->thenChild, node->elseChild)); }

void VORTBDDHashTable::InsertNode(VORTBDDNode* node, unsigned long long h) {
  if (_currentSize <= _maximumSize &&
      static_cast<float>(_nodeCount + 1) >= static_cast<float>(_currentSize) * _loadFactor)
    Resize(_currentSize * _growthFactor);
  MakeRoom();
  uint64_t mask = static_cast<uint64_t>(_capacity) - 1;
  uint64_t home = h & mask;
  uint64_t i = home;
  while (_slots[i] > kRemoved) i = (i + 1) & mask;
  if (_slots[i] == 0) _used++;
  _slots[i] = _SlotOf(node, _FingerprintOf(h), (i - home) & mask, 3 + ((h >> _shift) & 3));
  _nodeCount++;
}

void VORTBDDHashTable::RemoveNode(VORTBDDNode* node) {
  uint64_t h = Hash(node->thenChild, node->elseChild);
  uint64_t key = _FingerprintOf(h) | reinterpret_cast<uint64_t>(node);
  uint64_t mask = static_cast<uint64_t>(_capacity) - 1;
  uint64_t i = h & mask;
  while ((_slots[i] & (kFingerprintMask | kAddressMask)) != key) {
    if (_slots[i] == 0) return;
    i = (i + 1) & mask;
  }
  _nodeCount--;
  // A removed mark before an empty slot ends no probe sequence: it and the marks just before
  // it become empty.
  if (_slots[(i + 1) & mask] != 0) {
    _slots[i] = kRemoved;
    return;
  }
  do {
    _slots[i] = 0;
    _used--;
    i = (i - 1) & mask;
  } while (_slots[i] == kRemoved);
}

void VORTBDDHashTable::_Grow() {
  // When removed marks fill the slots, the same size is enough once they are dropped.
  int capacity = 4 * (static_cast<int64_t>(_nodeCount) + 1) > static_cast<int64_t>(_capacity) ? 2 * _capacity : _capacity;
  _Rehash(capacity < kFirstCapacity ? kFirstCapacity : capacity);
}

void VORTBDDHashTable::_Rehash(int capacity) {
  uint64_t* slots = VORTBDDBucketPool::Take(_pool, capacity);
  uint64_t* old = _slots;
  int oldCapacity = _capacity;
  int shift = 0;
  while ((1 << shift) < capacity) shift++;
  uint64_t oldMask = static_cast<uint64_t>(oldCapacity) - 1;
  uint64_t mask = static_cast<uint64_t>(capacity) - 1;
  // A node near its home finds its new home from its slot word: the same home at the same size,
  // or one more hash bit above it at twice the size. Only these two sizes follow a table's own.
  bool doubled = capacity == 2 * oldCapacity;
  bool fromSlots = doubled || capacity == oldCapacity;
  // A node whose slot word is not enough gives the hash from its children: such nodes a few
  // slots ahead are fetched while this one is placed, since they lie scattered over the store.
  constexpr int kAhead = 8;
  for (int k = 0; k < oldCapacity; k++) {
    if (k + kAhead < oldCapacity) {
      uint64_t ahead = old[k + kAhead];
      if (ahead > kRemoved && (!fromSlots || _NeedsNode(ahead))) __builtin_prefetch(_NodeOf(ahead));
    }
    uint64_t slot = old[k];
    if (slot <= kRemoved) continue;
    uint64_t home;
    uint64_t code;
    if (fromSlots && !(doubled ? _NeedsNode(slot) : (slot & kDistanceMask) == kFar)) {
      home = (static_cast<uint64_t>(k) - (slot & kDistanceMask)) & oldMask;
      code = _NextCodeOf(slot);
      if (doubled) {
        // The lower bit goes into the home; a second one stays.
        uint64_t bits = code >= 3 ? code - 3 : code - 1;
        home |= (bits & 1) << _shift;
        code = code >= 3 ? 1 + (bits >> 1) : 0;
      }
    } else {
      VORTBDDNode* n = _NodeOf(slot);
      unsigned long long h = Hash(n->thenChild, n->elseChild);
      home = h & mask;
      code = 3 + ((h >> shift) & 3);
    }
    uint64_t i = home;
    while (slots[i] != 0) i = (i + 1) & mask;
    slots[i] = _SlotOf(_NodeOf(slot), slot & kFingerprintMask, (i - home) & mask, code);
  }
  _slots = slots;
  _capacity = capacity;
  _shift = shift;
  _used = _nodeCount;
  _GiveSlots(old, oldCapacity);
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
  _currentSize = size;
}

void VORTBDDHashTable::CountChainLengths(int lengths[]) const {
  uint64_t size = static_cast<uint64_t>(_currentSize);
  for (uint64_t b = 0; b < size; b++) lengths[b] = 0;
  for (int k = 0; k < _capacity; k++) {
    VORTBDDNode* n = GetSlotNode(k);
    if (n == nullptr) continue;
    uint64_t h = Hash(n->thenChild, n->elseChild);
    // Sizes are powers of two unless the maximum was set otherwise.
    lengths[(size & (size - 1)) == 0 ? h & (size - 1) : h % size]++;
  }
}
