// UTFixedPool: free lists of equal-sized blocks for the small objects made by the million (list
// cells, XML terms and attributes): no allocator header or rounding per block, quick reuse.
// Blocks come zero-filled like every allocation of the toolkit. Sanitizer builds use the
// ordinary allocation, so that every block stays visible to the checks.
#pragma once

#include <cstddef>
#include <cstring>
#include <new>

template <std::size_t Size>
class UTFixedPool {
public:
  static_assert(Size >= sizeof(void*), "a free block holds the link to the next one");

  static void* Allocate() {
#if defined(__SANITIZE_ADDRESS__)
    void* block = ::operator new(Size);
#else
    if (freeBlocks == nullptr) {
      Refill();
    }
    void* block = freeBlocks;
    freeBlocks = *static_cast<void**>(block);
#endif
    std::memset(block, 0, Size);
    return block;
  }

  // Null is ignored.
  static void Release(void* block) {
    if (block == nullptr) {
      return;
    }
#if defined(__SANITIZE_ADDRESS__)
    ::operator delete(block);
#else
    *static_cast<void**>(block) = freeBlocks;
    freeBlocks = block;
#endif
  }

private:
  // Chunks are never given back: their blocks return to the free list for the next objects of
  // the same size. A chunk stays below the size that malloc would map on its own.
  static constexpr std::size_t kBlocksPerChunk = (std::size_t{64} << 10) / Size;

  static void Refill() {
    char* chunk = static_cast<char*>(::operator new(Size * kBlocksPerChunk));
    for (std::size_t i = kBlocksPerChunk; i-- > 0;) {
      void* block = chunk + i * Size;
      *static_cast<void**>(block) = freeBlocks;
      freeBlocks = block;
    }
  }

  inline static void* freeBlocks = nullptr;
};
