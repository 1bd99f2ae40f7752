// Replaced global allocation operators of every console program: memory comes zero-filled, and
// releasing null is harmless. Objects rely on being zeroed at birth. When memory runs out a plain
// new throws std::bad_alloc (callers use its result without looking) and the nothrow forms give
// null; each program's main turns the exception into its "memory exhausted" error.
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Reading a large model builds millions of small objects; with 4 KiB pages the first touch of
// each page and the address translations cost more than the reading itself. The heap therefore
// grows in large steps, each step marked as a candidate for huge pages before it is used.
constexpr std::size_t kHeapStep = std::size_t{32} << 20;
constexpr std::uintptr_t kPage = 4096;
// Blocks from this size on are mapped on their own by malloc and advised one by one.
constexpr std::size_t kHugeBlock = std::size_t{2} << 20;

char* g_AdvisedHeapTop = nullptr;

// Advises the part of the heap added since the last call.
void WatchHeap() {
  char* top = static_cast<char*>(sbrk(0));
  if (top == reinterpret_cast<char*>(-1) || top <= g_AdvisedHeapTop) {
    return;
  }
  if (g_AdvisedHeapTop == nullptr) {
    mallopt(M_TOP_PAD, static_cast<int>(kHeapStep));
  } else {
    std::uintptr_t from = reinterpret_cast<std::uintptr_t>(g_AdvisedHeapTop) & ~(kPage - 1);
    std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(top) + kPage - 1) & ~(kPage - 1);
    madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
  }
  g_AdvisedHeapTop = top;
}

// A large block is still untouched after calloc (fresh mappings are known to be zero).
void AdviseLargeBlock(void* block, std::size_t size) {
  std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(block) + kPage - 1) & ~(kPage - 1);
  std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(block) + size) & ~(kPage - 1);
  if (to > from) {
    madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
  }
}

// Blocks up to this size are taken from malloc's per-thread cache and cleared here; calloc
// bypasses that cache and is several times slower for the small objects that dominate.
constexpr std::size_t kSmallBlock = 1024;

// calloc(0, 1) may give null; a zero-byte request still gets a distinct pointer. Either way the
// block is zero-filled and released with free.
void* ZeroedBlock(std::size_t size) {
  if (size == 0) {
    size = 1;
  }
  if (size <= kSmallBlock) {
    void* block = std::malloc(size);
    if (block == nullptr) {
      return nullptr;
    }
    // Only a block beyond the part already advised can come from a grown heap.
    if (static_cast<char*>(block) + size > g_AdvisedHeapTop) {
      WatchHeap();
    }
    std::memset(block, 0, size);
    return block;
  }
  void* block = std::calloc(size, 1);
  if (block != nullptr && size >= kHugeBlock) {
    AdviseLargeBlock(block, size);
  } else {
    WatchHeap();
  }
  return block;
}

void* ZeroedAlignedBlock(std::size_t size, std::align_val_t alignment) {
  std::size_t align = static_cast<std::size_t>(alignment);
  if (align < sizeof(void*)) {
    align = sizeof(void*);
  }
  // aligned_alloc wants a multiple of the alignment.
  std::size_t rounded = (size == 0 ? 1 : size);
  rounded = (rounded + align - 1) / align * align;
  void* block = std::aligned_alloc(align, rounded);
  if (block != nullptr) {
    std::memset(block, 0, rounded);
  }
  return block;
}

// The plain forms never give null: the compiler constructs into whatever they return.
void* Checked(void* block) {
  if (block == nullptr) {
    throw std::bad_alloc();
  }
  return block;
}

void Release(void* block) {
  if (block != nullptr) {
    std::free(block);
  }
}

}  // namespace

void* operator new(std::size_t size) { return Checked(ZeroedBlock(size)); }
void* operator new[](std::size_t size) { return Checked(ZeroedBlock(size)); }
void* operator new(std::size_t size, std::nothrow_t const&) noexcept { return ZeroedBlock(size); }
void* operator new[](std::size_t size, std::nothrow_t const&) noexcept {
  return ZeroedBlock(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return Checked(ZeroedAlignedBlock(size, alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return Checked(ZeroedAlignedBlock(size, alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, std::nothrow_t const&) noexcept {
  return ZeroedAlignedBlock(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment,
                     std::nothrow_t const&) noexcept {
  return ZeroedAlignedBlock(size, alignment);
}

void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }
void operator delete(void* block, std::nothrow_t const&) noexcept { Release(block); }
void operator delete[](void* block, std::nothrow_t const&) noexcept { Release(block); }
void operator delete(void* block, std::align_val_t) noexcept { Release(block); }
void operator delete[](void* block, std::align_val_t) noexcept { Release(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { Release(block); }
void operator delete(void* block, std::align_val_t, std::nothrow_t const&) noexcept {
  Release(block);
}
void operator delete[](void* block, std::align_val_t, std::nothrow_t const&) noexcept {
  Release(block);
}
