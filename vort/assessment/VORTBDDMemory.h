// VORTBDDMemory: the large blocks of the BDD package (node pages, cache records), laid on huge
// pages where the system offers them: a large diagram probes hundreds of megabytes at random,
// and with small pages most of each probe went into address translation and first-touch faults.
#pragma once

#include <cstddef>

class VORTBDDMemory {
public:
  // A block of at least `bytes` bytes, zero-filled when `clear` is set. One allocation of the
  // memory manager (so its failure seam counts it once); exhaustion raises as a plain
  // new-expression does. Freed with Free.
  static void* Allocate(size_t bytes, bool clear);
  // The same, giving null when memory is short.
  static void* AllocateOrNull(size_t bytes, bool clear) noexcept;
  // Nothing for null.
  static void Free(void* block) noexcept;
};
