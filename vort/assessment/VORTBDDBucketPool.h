// VORTBDDBucketPool: the large slot arrays of the per-variable unique tables, cut from huge-page
// blocks (VORTBDDMemory) and reused by size: the buckets of a large diagram are probed at random
// like its nodes, and as separate heap allocations they stayed on small pages.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vort/assessment/VORTBDDMemory.h"

// A bucket is one 64-bit slot word (VORTBDDHashTable). Arrays of fewer than 4096 buckets, or of
// a count that is not a power of two, are plain heap arrays; the others come from the pool: an
// array given back serves a later one of its size, or is split for smaller ones, before fresh
// memory is taken.
// Whether an array came from the pool follows from its count alone, so Give needs nothing but the
// array and its count. Counted as "VORTBDDBucketPool".
class VORTBDDBucketPool {
public:
  VORTBDDBucketPool();
  // Frees every block; arrays still out become invalid.
  ~VORTBDDBucketPool();
  VORTBDDBucketPool(const VORTBDDBucketPool&) = delete;
  VORTBDDBucketPool& operator=(const VORTBDDBucketPool&) = delete;

  // A cleared array of n buckets; raises as a new-expression does when memory is short.
  uint64_t* Take(int n);
  // Takes back an array of n buckets given by Take; nothing for null.
  void Give(uint64_t* buckets, int n);
  // Frees every block once every array has been given back.
  void Release();

  // Take and Give through a pool, or plain heap arrays without one.
  static uint64_t* Take(VORTBDDBucketPool* pool, int n);
  static void Give(VORTBDDBucketPool* pool, uint64_t* buckets, int n);

private:
  // The size class of n buckets, -1 for a plain heap array.
  static int _ClassOf(int n);

  VORTBDDArena _arena;
  // Per size class (log2 of the count), the arrays given back or split off, chained through
  // their first bucket.
  uint64_t* _free[32];
};
