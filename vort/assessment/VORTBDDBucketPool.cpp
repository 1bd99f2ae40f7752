// VORTBDDBucketPool: bucket arrays on huge pages, reused by size.
#include "vort/assessment/VORTBDDBucketPool.h"

#include <cstdint>
#include <cstring>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "vort/assessment/VORTBDDMemory.h"

namespace {

// Smaller arrays fit the pages of the heap well enough.
constexpr int kLeastPooled = 4096;

}  // namespace

VORTBDDBucketPool::VORTBDDBucketPool() : _free() {
  QUILMemoryManager::TraceNew(this, "VORTBDDBucketPool");
}

VORTBDDBucketPool::~VORTBDDBucketPool() {
  Release();
  QUILMemoryManager::TraceDelete(this, "VORTBDDBucketPool");
}

int VORTBDDBucketPool::_ClassOf(int n) {
  if (n < kLeastPooled || (n & (n - 1)) != 0) return -1;
  int c = 0;
  while ((1 << c) < n) c++;
  return c;
}

uint64_t* VORTBDDBucketPool::Take(int n) {
  int c = _ClassOf(n);
  if (c < 0) return new uint64_t[n]();
  size_t bytes = sizeof(uint64_t) * static_cast<size_t>(n);
  if (_free[c] == nullptr) {
    // A larger array given back is split rather than fresh memory taken: the first touch of a
    // fresh page costs more than clearing a used one (a table that doubles gives back an array
    // that only tables of that very size could use, and the largest ones never were). Its
    // halves from the largest down go to the free lists, down to two of the size wanted.
    int d = c + 1;
    while (d < 32 && _free[d] == nullptr) d++;
    if (d == 32) {
      // A piece never handed out before is still zero-filled: clearing it would only touch
      // pages that the table's insertions fault in anyway.
      return static_cast<uint64_t*>(_arena.Take(bytes));
    }
    uint64_t* large = _free[d];
    _free[d] = reinterpret_cast<uint64_t*>(static_cast<uintptr_t>(large[0]));
    for (int k = d - 1; k >= c; k--) {
      uint64_t* half = large + (size_t{1} << k);
      half[0] = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(_free[k]));
      _free[k] = half;
    }
    large[0] = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(_free[c]));
    _free[c] = large;
  }
  uint64_t* buckets = _free[c];
  _free[c] = reinterpret_cast<uint64_t*>(static_cast<uintptr_t>(buckets[0]));
  std::memset(static_cast<void*>(buckets), 0, bytes);
  return buckets;
}

void VORTBDDBucketPool::Give(uint64_t* buckets, int n) {
  if (buckets == nullptr) return;
  int c = _ClassOf(n);
  if (c < 0) {
    delete[] buckets;
    return;
  }
  buckets[0] = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(_free[c]));
  _free[c] = buckets;
}

void VORTBDDBucketPool::Release() {
  _arena.Release();
  for (uint64_t*& list : _free) list = nullptr;
}

uint64_t* VORTBDDBucketPool::Take(VORTBDDBucketPool* pool, int n) {
  return pool != nullptr ? pool->Take(n) : new uint64_t[n]();
}

void VORTBDDBucketPool::Give(VORTBDDBucketPool* pool, uint64_t* buckets, int n) {
  if (pool != nullptr)
    pool->Give(buckets, n);
  else
    delete[] buckets;
}
