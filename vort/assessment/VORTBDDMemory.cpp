// VORTBDDMemory: huge-page blocks of the BDD package.
#include "vort/assessment/VORTBDDMemory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <new>

namespace {

// Blocks from this size on start at a huge-page boundary and are advised as huge-page memory;
// smaller ones would waste more than they gain.
constexpr size_t kHugePage = size_t{2} << 20;
// Room before the block for the address of the allocation it lies in.
constexpr size_t kHeader = 16;

size_t Slack(size_t bytes) { return bytes >= kHugePage ? kHugePage + kHeader : kHeader; }

void* Place(void* raw, size_t bytes, bool clear) {
  uintptr_t start = reinterpret_cast<uintptr_t>(raw) + kHeader;
  if (bytes >= kHugePage) {
    start = (start + kHugePage - 1) & ~(kHugePage - 1);
    // A hint only: without transparent huge pages the block stays on small pages.
    madvise(reinterpret_cast<void*>(start), bytes & ~(size_t{4095}), MADV_HUGEPAGE);
  }
  void* block = reinterpret_cast<void*>(start);
  std::memcpy(static_cast<char*>(block) - sizeof raw, &raw, sizeof raw);
  if (clear) std::memset(block, 0, bytes);
  return block;
}

}  // namespace

void* VORTBDDMemory::Allocate(size_t bytes, bool clear) {
  return Place(::operator new[](bytes + Slack(bytes)), bytes, clear);
}

void* VORTBDDMemory::AllocateOrNull(size_t bytes, bool clear) noexcept {
  void* raw = ::operator new[](bytes + Slack(bytes), std::nothrow);
  return raw != nullptr ? Place(raw, bytes, clear) : nullptr;
}

void VORTBDDMemory::Free(void* block) noexcept {
  if (block == nullptr) return;
  void* raw;
  std::memcpy(&raw, static_cast<char*>(block) - sizeof raw, sizeof raw);
  ::operator delete[](raw);
}
