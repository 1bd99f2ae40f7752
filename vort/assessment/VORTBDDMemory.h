// VORTBDDMemory: the large blocks of the BDD package (node pages, cache records), laid on huge
// pages where the system offers them: a large diagram probes hundreds of megabytes at random,
// and with small pages most of each probe went into address translation and first-touch faults.
#pragma once

#include <cstddef>
#include <vector>

class VORTBDDMemory {
public:
  // A zero-filled block of at least `bytes` bytes: one cell of the memory manager, whose cells are
  // zero-filled (a large one straight from the system's zero pages, so only what is used becomes
  // resident), and so counted once by its failure seam; exhaustion raises as a plain
  // new-expression does. Freed with Free.
  static void* Allocate(size_t bytes);
  // The same, giving null when memory is short.
  static void* AllocateOrNull(size_t bytes) noexcept;
  // Nothing for null.
  static void Free(void* block) noexcept;
};

// Pieces of 32 MiB blocks (VORTBDDMemory) handed out in order and freed all together: the node
// pages of the unique table and the pooled bucket arrays. A piece is zero-filled unless it was
// handed out before.
class VORTBDDArena {
public:
  VORTBDDArena() = default;
  ~VORTBDDArena() { Release(); }
  VORTBDDArena(const VORTBDDArena&) = delete;
  VORTBDDArena& operator=(const VORTBDDArena&) = delete;

  // A piece of `bytes` bytes; raises as a new-expression does when memory is short.
  void* Take(size_t bytes);
  // Gives back the piece the last Take handed out, for the next Take.
  void GiveBackLast(void* piece, size_t bytes) {
    _next = static_cast<char*>(piece);
    _left += bytes;
  }
  // Frees every block; the pieces handed out become invalid.
  void Release() noexcept;

private:
  std::vector<void*> _blocks;
  char* _next = nullptr;
  size_t _left = 0;
};
