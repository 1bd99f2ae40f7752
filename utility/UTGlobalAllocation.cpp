// Replaced global allocation operators of every console program: memory comes zero-filled,
// allocation never throws, and releasing null is harmless. Objects rely on being zeroed at birth.
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// calloc(0, 1) may give null; a zero-byte request still gets a distinct pointer.
void* ZeroedBlock(std::size_t size) { return std::calloc(size == 0 ? 1 : size, 1); }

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

void Release(void* block) {
  if (block != nullptr) {
    std::free(block);
  }
}

}  // namespace

void* operator new(std::size_t size) { return ZeroedBlock(size); }
void* operator new[](std::size_t size) { return ZeroedBlock(size); }
void* operator new(std::size_t size, std::nothrow_t const&) noexcept { return ZeroedBlock(size); }
void* operator new[](std::size_t size, std::nothrow_t const&) noexcept {
  return ZeroedBlock(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return ZeroedAlignedBlock(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return ZeroedAlignedBlock(size, alignment);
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
