// UTFixedPool: free lists of equal-sized blocks for the small objects made by the million (heap
// lists, XML terms and attributes, GTS expressions and instructions): no allocator header or
// rounding per block, quick reuse. UTSizedPool serves a class family by object size.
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

  // The bodies of a class's own operator new and delete: blocks of the class's size come from
  // the pool, any other size (a subclass) from the ordinary allocation.
  static void* AllocateFor(std::size_t size) {
    return size == Size ? Allocate() : ::operator new(size);
  }
  static void ReleaseFor(void* block, std::size_t size) {
    if (size == Size) {
      Release(block);
    } else {
      ::operator delete(block);
    }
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

// Class-specific operator new and delete of a polymorphic family (a base and its subclasses):
// one UTFixedPool per object size rounded up to 8 bytes, the ordinary allocation beyond
// kLargest. Release must get the size Allocate got, which a sized operator delete receives from
// the virtual destructor of the most derived class.
class UTSizedPool {
public:
  static void* Allocate(std::size_t size) {
    switch ((size + 7) / 8) {
      case 0:
      case 1: return UTFixedPool<8>::Allocate();
      case 2: return UTFixedPool<16>::Allocate();
      case 3: return UTFixedPool<24>::Allocate();
      case 4: return UTFixedPool<32>::Allocate();
      case 5: return UTFixedPool<40>::Allocate();
      case 6: return UTFixedPool<48>::Allocate();
      case 7: return UTFixedPool<56>::Allocate();
      case 8: return UTFixedPool<64>::Allocate();
      case 9: return UTFixedPool<72>::Allocate();
      case 10: return UTFixedPool<80>::Allocate();
      case 11: return UTFixedPool<88>::Allocate();
      case 12: return UTFixedPool<96>::Allocate();
      default: return ::operator new(size);
    }
  }

  // Null is ignored.
  static void Release(void* block, std::size_t size) {
    switch ((size + 7) / 8) {
      case 0:
      case 1: UTFixedPool<8>::Release(block); return;
      case 2: UTFixedPool<16>::Release(block); return;
      case 3: UTFixedPool<24>::Release(block); return;
      case 4: UTFixedPool<32>::Release(block); return;
      case 5: UTFixedPool<40>::Release(block); return;
      case 6: UTFixedPool<48>::Release(block); return;
      case 7: UTFixedPool<56>::Release(block); return;
      case 8: UTFixedPool<64>::Release(block); return;
      case 9: UTFixedPool<72>::Release(block); return;
      case 10: UTFixedPool<80>::Release(block); return;
      case 11: UTFixedPool<88>::Release(block); return;
      case 12: UTFixedPool<96>::Release(block); return;
      default: ::operator delete(block); return;
    }
  }

  static constexpr std::size_t kLargest = 96;
};
