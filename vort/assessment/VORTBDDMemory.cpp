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
// Bytes of an arena's block: 32 MiB, a run of default node pages.
constexpr size_t kBlockBytes = size_t{32} << 20;

size_t Slack(size_t bytes) { return bytes >= kHugePage ? kHugePage + kHeader : kHeader; }

void* Place(void* raw, size_t bytes) {
  uintptr_t start = reinterpret_cast<uintptr_t>(raw) + kHeader;
  if (bytes >= kHugePage) {
    start = (start + kHugePage - 1) & ~(kHugePage - 1);
    // A hint only: without transparent huge pages the block stays on small pages.
    madvise(reinterpret_cast<void*>(start), bytes & ~(size_t{4095}), MADV_HUGEPAGE);
  }
  void* block = reinterpret_cast<void*>(start);
  std::memcpy(static_cast<char*>(block) - sizeof raw, &raw, sizeof raw);
  return block;
}

}  // namespace

void* VORTBDDMemory::Allocate(size_t bytes) {
  return Place(::operator new[](bytes + Slack(bytes)), bytes);
}

void* VORTBDDMemory::AllocateOrNull(size_t bytes) noexcept {
  void* raw = ::operator new[](bytes + Slack(bytes), std::nothrow);
  return raw != nullptr ? Place(raw, bytes) : nullptr;
}

void VORTBDDMemory::Free(void* block) noexcept {
  if (block == nullptr) return;
  void* raw;
  std::memcpy(&raw, static_cast<char*>(block) - sizeof raw, sizeof raw);
  ::operator delete[](raw);
}

void* VORTBDDArena::Take(size_t bytes) {
  if (bytes > _left) {
    size_t size = bytes > kBlockBytes ? bytes : kBlockBytes;
    _blocks.reserve(_blocks.size() + 1);
    void* block = VORTBDDMemory::Allocate(size);
    _blocks.push_back(block);
    _next = static_cast<char*>(block);
    _left = size;
  }
  void* piece = _next;
  _next += bytes;
  _left -= bytes;
  return piece;
}

void VORTBDDArena::Release() noexcept {
  for (void* block : _blocks) VORTBDDMemory::Free(block);
  _blocks.clear();
  _next = nullptr;
  _left = 0;
}
