// UTListCell: one link of a UTList, and the arena its cells come from.
#include "utility/UTListCell.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

static_assert(sizeof(UTListCell) == 16, "cell numbers assume 16-byte cells");

namespace {

// Slabs are taken from blocks of this size, a whole number of huge pages.
constexpr std::size_t kBlockBytes = std::size_t{8} << 20;
char* g_SpareSlab = nullptr;
std::size_t g_SpareSlabs = 0;

// Sanitizer builds keep released and unused cells poisoned, so that a use after release is
// still caught although cells never go back to the ordinary allocation.
void Poison(void* block, std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
  __asan_poison_memory_region(block, size);
#else
  (void)block;
  (void)size;
#endif
}

void Unpoison(void* block, std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
  __asan_unpoison_memory_region(block, size);
#else
  (void)block;
  (void)size;
#endif
}

}  // namespace

UTListCell::UTListCell() : item(nullptr), nextCell(0), previousCell(0) {}

UTListCell* UTListCell::InsertAfter(void* value) {
  UTListCell* cell = new UTListCell();
  cell->item = value;
  cell->SetPreviousCell(this);
  cell->nextCell = nextCell;
  UTListCell* next = GetNextCell();
  if (next != nullptr) {
    next->SetPreviousCell(cell);
  }
  SetNextCell(cell);
  return cell;
}

void UTListCell::Free(void* cell) { delete static_cast<UTListCell*>(cell); }

void UTListCell::AddSlab() {
  if (slabNumber == (std::uint32_t{1} << (32 - kSlabBits))) {
    throw std::bad_alloc();
  }
  if (slabNumber == slabCapacity) {
    std::uint32_t capacity = slabCapacity == 0 ? 16 : slabCapacity * 2;
    UTListCell** grown = new UTListCell*[capacity];
    if (slabNumber > 0) {
      std::memcpy(grown, slabs, slabNumber * sizeof(UTListCell*));
    }
    delete[] slabs;
    slabs = grown;
    slabCapacity = capacity;
  }
  // Slabs are cut from blocks of the C allocation, which keeps them visible to the leak checks
  // (items only a cell points to are not lost). A block is not zero-filled (each cell is cleared
  // when handed out) and is marked for huge pages: the first touch of the cells of a large fault
  // tree cost more than all the work done with them.
  if (g_SpareSlabs == 0) {
    g_SpareSlab = static_cast<char*>(std::aligned_alloc(kBlockBytes, kBlockBytes));
    if (g_SpareSlab == nullptr) {
      throw std::bad_alloc();
    }
    madvise(g_SpareSlab, kBlockBytes, MADV_HUGEPAGE);
    g_SpareSlabs = kBlockBytes / kSlabBytes;
  }
  UTListCell* slab = reinterpret_cast<UTListCell*>(g_SpareSlab);
  g_SpareSlab += kSlabBytes;
  --g_SpareSlabs;
  *reinterpret_cast<std::uint32_t*>(slab) = slabNumber;
  slabs[slabNumber++] = slab;
  fresh = slab + 1;
  freshEnd = slab + kSlabCells;
  Poison(fresh, (kSlabCells - 1) * sizeof(UTListCell));
}

void* UTListCell::operator new(std::size_t size) {
  if (size != sizeof(UTListCell)) {
    return ::operator new(size);
  }
  UTListCell* cell = released;
  if (cell != nullptr) {
    Unpoison(cell, sizeof(UTListCell));
    released = static_cast<UTListCell*>(cell->item);
  } else {
    if (fresh == freshEnd) {
      AddSlab();
    }
    cell = fresh++;
    Unpoison(cell, sizeof(UTListCell));
  }
  std::memset(static_cast<void*>(cell), 0, sizeof(UTListCell));
  return cell;
}

void UTListCell::operator delete(void* cell, std::size_t size) {
  if (cell == nullptr) {
    return;
  }
  if (size != sizeof(UTListCell)) {
    ::operator delete(cell);
    return;
  }
  // Cleared first: a released cell keeps no item reachable for the leak checks.
  UTListCell* block = static_cast<UTListCell*>(cell);
  std::memset(cell, 0, sizeof(UTListCell));
  block->item = released;
  released = block;
  Poison(cell, sizeof(UTListCell));
}
