// QUILMemoryManager pooled cells: the engine's small model objects in huge-page blocks, since a
// first touch of each 4 KiB page of a heap that grows by millions of cells cost more than the
// work on the objects (perf: a third of an assessment of a 5,000-event tree in page faults).
#include "quil/src/Basics/QUILMemoryManager.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>

// Sanitizers keep the plain cells, so that they still see every cell's life.
#if QUIL_ENGINE_BUILD && !defined(__SANITIZE_ADDRESS__)
#define QUIL_POOLED_CELLS 1
#else
#define QUIL_POOLED_CELLS 0
#endif

#if QUIL_POOLED_CELLS

namespace {

// Invariant: a free cell of class c (cells of 8 * (c + 1) bytes) is on the free list of c and
// holds the address of the next one in its first bytes; the cells in use are g_LiveCells; the
// bump pointer runs through the last block, and every block is on the block chain until all
// of them go back together.
// Steps of 8 bytes: the pooled objects hold pointers, integers and doubles, none aligned beyond
// 8, and many of their sizes (list cells of 24 bytes, attributes with their names) fall between
// steps of 16, which cost a model of 100,000 events 4% more memory, every byte touched once.
constexpr size_t kGranule = 8;
constexpr size_t kClasses = QUILMemoryManager::kPooledCellLimit / kGranule;
constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kBlockBytes = size_t{4} << 20;

struct Block {
  Block* next;
  void* mapping;
  size_t mappingBytes;
};

void* g_FreeCells[kClasses];
Block* g_Blocks = nullptr;
char* g_Next = nullptr;
char* g_End = nullptr;
long g_LiveCells = 0;

// A new block at a huge-page boundary, advised as huge-page memory; false when the system has
// no memory left.
bool AddBlock() {
  size_t bytes = kBlockBytes + kHugePage;
  void* mapping = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) return false;
  uintptr_t start = (reinterpret_cast<uintptr_t>(mapping) + kHugePage - 1) & ~(kHugePage - 1);
  // A hint only: without transparent huge pages the block stays on small pages.
  madvise(reinterpret_cast<void*>(start), kBlockBytes, MADV_HUGEPAGE);
  Block* block = reinterpret_cast<Block*>(start);
  block->next = g_Blocks;
  block->mapping = mapping;
  block->mappingBytes = bytes;
  g_Blocks = block;
  g_Next = reinterpret_cast<char*>(start) + kGranule * ((sizeof(Block) + kGranule - 1) / kGranule);
  g_End = reinterpret_cast<char*>(start) + kBlockBytes;
  return true;
}

void ReleaseBlocks() {
  while (g_Blocks != nullptr) {
    Block* block = g_Blocks;
    g_Blocks = block->next;
    munmap(block->mapping, block->mappingBytes);
  }
  std::memset(g_FreeCells, 0, sizeof g_FreeCells);
  g_Next = nullptr;
  g_End = nullptr;
}

}  // namespace

void* QUILMemoryManager::NewPooledCell(size_t size) {
  if (size == 0 || size > kPooledCellLimit) return NewCell(size);
  if (_IsAllocationFailing()) {
    _ReportMemoryOverflow();
    return nullptr;
  }
  size_t c = (size - 1) / kGranule;
  size_t bytes = kGranule * (c + 1);
  void* cell = g_FreeCells[c];
  if (cell != nullptr) {
    std::memcpy(&g_FreeCells[c], cell, sizeof(void*));
  } else {
    if (static_cast<size_t>(g_End - g_Next) < bytes && !AddBlock()) {
      _ReportMemoryOverflow();
      return nullptr;
    }
    cell = g_Next;
    g_Next += bytes;
  }
  std::memset(cell, 0, bytes);
  ++g_LiveCells;
  return cell;
}

void QUILMemoryManager::DeletePooledCell(void* cell, size_t size) {
  if (cell == nullptr) return;
  if (size == 0 || size > kPooledCellLimit) {
    DeleteCell(cell);
    return;
  }
  size_t c = (size - 1) / kGranule;
  std::memcpy(cell, &g_FreeCells[c], sizeof(void*));
  g_FreeCells[c] = cell;
  if (--g_LiveCells == 0) ReleaseBlocks();
}

#else

void* QUILMemoryManager::NewPooledCell(size_t size) { return NewCell(size); }

void QUILMemoryManager::DeletePooledCell(void* cell, size_t) {
  if (cell != nullptr) DeleteCell(cell);
}

#endif
