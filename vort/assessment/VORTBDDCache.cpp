// VORTBDDCache: direct-mapped operation cache.
#include "vort/assessment/VORTBDDCache.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <new>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "vort/assessment/VORTBDDMemory.h"
#include "vort/assessment/VORTBDDNode.h"

VORTBDDCache::VORTBDDCache(int capacity)
    : _records(nullptr),
      _ranges(nullptr),
      _capacity(capacity < 1 ? 1 : capacity),
      _minimum(capacity < 1 ? 1 : capacity),
      _reserve(capacity < 1 ? 1 : capacity) {
  _records = _NewRecords(_capacity);
  QUILMemoryManager::TraceNew(this, "VORTBDDCache");
}

VORTBDDCache::~VORTBDDCache() {
  VORTBDDMemory::Free(_ranges);
  VORTBDDMemory::Free(_records);
  QUILMemoryManager::TraceDelete(this, "VORTBDDCache");
}

VORTBDDCache::Record* VORTBDDCache::_NewRecords(int capacity) {
  // Records are plain data: a zeroed record is an empty one. The memory manager's cells are
  // zero-filled (a large one straight from the system's zero pages), so only the records in use
  // ever become resident.
  return static_cast<Record*>(VORTBDDMemory::Allocate(sizeof(Record) * static_cast<size_t>(capacity)));
}

bool VORTBDDCache::_NewRanges() {
  Range* ranges = static_cast<Range*>(VORTBDDMemory::AllocateOrNull(sizeof(Range) * static_cast<size_t>(_reserve)));
  if (ranges == nullptr) return false;
  VORTBDDMemory::Free(_ranges);
  _ranges = ranges;
  return true;
}

VORTBDDNode* VORTBDDCache::LookUp(int code, double budget, VORTBDDNode* first, VORTBDDNode* second, double* low,
                                   double* high) {
  int key = _Key(budget);
  Record* r = _Slot(code, key, first, second);
  if ((r->code & ~kRanged) != code || r->budget != key || r->first != first || r->second != second) return nullptr;
  // A record without side range holds for every budget, as the range (-inf, inf) would.
  float l = -HUGE_VALF;
  float h = HUGE_VALF;
  if ((r->code & kRanged) != 0) {
    const Range& range = _ranges[r - _records];
    l = range.low;
    h = range.high;
  }
  if (!(l <= budget && budget < h)) return nullptr;
  if (low != nullptr) *low = l;
  if (high != nullptr) *high = h;
  return r->result;
}

void VORTBDDCache::Insert(int code, double budget, VORTBDDNode* first, VORTBDDNode* second, VORTBDDNode* result,
                          double low, double high) {
  int key = _Key(budget);
  Record* r = _Slot(code, key, first, second);
  // Rounded inwards: the stored range lies within the true one.
  float l = static_cast<float>(low);
  if (static_cast<double>(l) < low) l = std::nextafter(l, HUGE_VALF);
  float h = static_cast<float>(high);
  if (static_cast<double>(h) > high) h = std::nextafter(h, -HUGE_VALF);
  bool ranged = !(l == -HUGE_VALF && h == HUGE_VALF);
  // Without room for the side array the result is not recorded (the slot keeps what it held).
  if (ranged && _ranges == nullptr && !_NewRanges()) return;
  r->code = ranged ? code | kRanged : code;
  r->budget = key;
  r->first = first;
  r->second = second;
  r->result = result;
  if (ranged) _ranges[r - _records] = {l, h};
}

void VORTBDDCache::Clear() {
  for (int i = 0; i < _capacity; i++) _records[i] = Record();
}

void VORTBDDCache::Resize(int capacity) {
  if (capacity < 1) capacity = 1;
  Record* records = _NewRecords(capacity);
  VORTBDDMemory::Free(_records);
  VORTBDDMemory::Free(_ranges);
  _records = records;
  _ranges = nullptr;
  _capacity = capacity;
  _minimum = capacity;
  _reserve = capacity;
}

void VORTBDDCache::Grow(int nodes, int limit) {
  // A record for every eighth node slot: on the public benchmark models a record for every
  // second slot cost more in fresh memory than it saved in recomputation (a third of the time
  // of the largest), and one for every 32nd recomputed too much.
  int64_t wanted = static_cast<int64_t>(nodes) / 8;
  if (wanted <= _capacity) return;
  int64_t capacity = 1;
  while (capacity < wanted) capacity *= 2;
  if (capacity > (int64_t{1} << 30)) return;
  bool powerOfTwo = (_capacity & (_capacity - 1)) == 0;
  if (capacity <= _reserve && powerOfTwo) {
    _GrowInPlace(static_cast<int>(capacity));
    return;
  }
  // The reserve: what the store's limit may want, within 2^24 records (512 MiB of address
  // space, none of it resident before use).
  int64_t reserve = 1;
  while (reserve < static_cast<int64_t>(limit) / 8 && reserve < (int64_t{1} << 24)) reserve *= 2;
  if (reserve < capacity) reserve = capacity;
  Record* records = static_cast<Record*>(VORTBDDMemory::AllocateOrNull(sizeof(Record) * static_cast<size_t>(reserve)));
  if (records == nullptr) {
    reserve = capacity;
    records = static_cast<Record*>(VORTBDDMemory::AllocateOrNull(sizeof(Record) * static_cast<size_t>(reserve)));
    if (records == nullptr) return;
  }
  Range* ranges = nullptr;
  if (_ranges != nullptr) {
    ranges = static_cast<Range*>(VORTBDDMemory::AllocateOrNull(sizeof(Range) * static_cast<size_t>(reserve)));
    if (ranges == nullptr) {
      VORTBDDMemory::Free(records);
      return;
    }
  }
  Record* old = _records;
  Range* oldRanges = _ranges;
  int oldCapacity = _capacity;
  _records = records;
  _ranges = ranges;
  _reserve = static_cast<int>(reserve);
  if (powerOfTwo) {
    // The records keep their slots in the new array, then spread in place.
    for (int i = 0; i < oldCapacity; i++) {
      _records[i] = old[i];
      if (_ranges != nullptr && (old[i].code & kRanged) != 0) _ranges[i] = oldRanges[i];
    }
    VORTBDDMemory::Free(oldRanges);
    VORTBDDMemory::Free(old);
    _GrowInPlace(static_cast<int>(capacity));
    return;
  }
  _capacity = static_cast<int>(capacity);
  // Every record moves to its slot in the new array; of two that meet, the later one stays.
  for (int i = 0; i < oldCapacity; i++) {
    const Record& r = old[i];
    if (r.code == 0) continue;
    Record* slot = _Slot(r.code & ~kRanged, r.budget, r.first, r.second);
    *slot = r;
    if ((r.code & kRanged) != 0) _ranges[slot - _records] = oldRanges[i];
  }
  VORTBDDMemory::Free(oldRanges);
  VORTBDDMemory::Free(old);
}

void VORTBDDCache::_GrowInPlace(int capacity) {
  int oldCapacity = _capacity;
  _capacity = capacity;
  // Both counts are powers of two: a record's new slot agrees with its old one in the old
  // count's bits, so it is its old slot or one in the new part, which no other record takes.
  for (int i = 0; i < oldCapacity; i++) {
    Record& r = _records[i];
    if (r.code == 0) continue;
    Record* slot = _Slot(r.code & ~kRanged, r.budget, r.first, r.second);
    if (slot == &r) continue;
    *slot = r;
    if ((r.code & kRanged) != 0) _ranges[slot - _records] = _ranges[i];
    r = Record();
  }
}

int VORTBDDCache::CountRecordedOperations() {
  int n = 0;
  for (int i = 0; i < _capacity; i++)
    if (_records[i].code != 0) n++;
  return n;
}
