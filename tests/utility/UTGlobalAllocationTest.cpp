// Tests of the zero-filling global allocation operators, the pools of small blocks and the raw
// cells of UTMemoryManager.
#include "utility/UTMemoryManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "utility/UTFixedPool.h"
#include "utility/UTIdentifier.h"
#include "utility/UTListCell.h"

namespace {

// Fields no constructor sets: they must read as zero because the allocation zero-fills.
struct Unset {
  Unset() {}
  int number;
  double real;
  void* pointer;
  bool flag;
  char text[40];
};

bool AllZero(void const* block, std::size_t size) {
  unsigned char const* bytes = static_cast<unsigned char const*>(block);
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

TEST(UTAllocation, NewMemoryIsZeroFilled) {
  // Dirty the heap first so that reused blocks would show old bytes.
  for (int round = 0; round < 4; ++round) {
    char* dirty = new char[sizeof(Unset) * 16];
    std::memset(dirty, 0xAB, sizeof(Unset) * 16);
    delete[] dirty;
    Unset* object = new Unset();
    EXPECT_TRUE(AllZero(object, sizeof(Unset)));
    delete object;
    Unset* array = new Unset[16];
    EXPECT_TRUE(AllZero(array, sizeof(Unset) * 16));
    delete[] array;
    unsigned char* raw = static_cast<unsigned char*>(::operator new(256));
    EXPECT_TRUE(AllZero(raw, 256));
    ::operator delete(raw);
    int* plain = new (std::nothrow) int[64];
    EXPECT_TRUE(AllZero(plain, sizeof(int) * 64));
    delete[] plain;
  }
  void* empty = ::operator new(0);
  EXPECT_NE(empty, nullptr);
  ::operator delete(empty);
}

TEST(UTAllocation, ReleasingNullIsHarmless) {
  int* nothing = nullptr;
  delete nothing;
  delete[] nothing;
  ::operator delete(nullptr);
  UTIdentifier::Free(nullptr);
  UTMemoryManager::DeleteCell(nullptr);
  void* cell = UTMemoryManager::NewCell(64);
  EXPECT_TRUE(AllZero(cell, 64));
  UTMemoryManager::DeleteCell(cell);
}

// Blocks around the size where the allocation changes its way of getting memory, and a block
// large enough to be mapped on its own, read as zero even where the heap held old bytes.
TEST(UTAllocation, BlocksOfEverySizeAreZeroFilled) {
  std::size_t const sizes[] = {1, 24, 1000, 1024, 1025, 4096, 200000, std::size_t{5} << 20};
  for (std::size_t size : sizes) {
    SCOPED_TRACE(size);
    for (int round = 0; round < 3; ++round) {
      char* dirty = new char[size];
      std::memset(dirty, 0xCD, size);
      delete[] dirty;
      char* block = new char[size];
      EXPECT_TRUE(AllZero(block, size));
      delete[] block;
    }
  }
}

// List cells are kept for reuse once released: a reused cell must read as zero as a fresh block
// would, whatever the previous owner left in it.
TEST(UTAllocation, ReusedListCellsAreZeroFilled) {
  std::size_t const size = sizeof(UTListCell);
  void* blocks[100];
  for (void*& block : blocks) {
    block = UTListCell::operator new(size);
    EXPECT_TRUE(AllZero(block, size));
    std::memset(block, 0xEF, size);
  }
  for (void* block : blocks) {
    UTListCell::operator delete(block, size);
  }
  for (void*& block : blocks) {
    block = UTListCell::operator new(size);
    EXPECT_TRUE(AllZero(block, size));
  }
  for (void* block : blocks) {
    UTListCell::operator delete(block, size);
  }
  UTListCell::operator delete(nullptr, size);
}

// The pools by object size behind the GTS nodes: every block comes zero-filled, reused ones
// too, and blocks of neighbouring sizes (pooled or not) never overlap.
TEST(UTAllocation, SizedPoolBlocksAreZeroFilledAndApart) {
  std::size_t const sizes[] = {1, 8, 20, 24, 40, 48, 56, 64, 88, 96, 97, 200};
  constexpr int kPerSize = 50;
  void* blocks[sizeof(sizes) / sizeof(sizes[0])][kPerSize];
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "fresh blocks" : "reused blocks");
    for (std::size_t s = 0; s < sizeof(sizes) / sizeof(sizes[0]); ++s) {
      for (void*& block : blocks[s]) {
        block = UTSizedPool::Allocate(sizes[s]);
        EXPECT_TRUE(AllZero(block, sizes[s]));
        std::memset(block, static_cast<int>(s + 1), sizes[s]);
      }
    }
    for (std::size_t s = 0; s < sizeof(sizes) / sizeof(sizes[0]); ++s) {
      for (void* block : blocks[s]) {
        unsigned char const* bytes = static_cast<unsigned char const*>(block);
        bool intact = true;
        for (std::size_t i = 0; i < sizes[s]; ++i) {
          intact = intact && bytes[i] == s + 1;
        }
        EXPECT_TRUE(intact) << "size " << sizes[s];
        UTSizedPool::Release(block, sizes[s]);
      }
    }
  }
  UTSizedPool::Release(nullptr, 24);
}

// A plain new never hands back null (the caller would construct into it): it throws. The
// nothrow forms give null. The sanitizer's allocator stops the process on such a request
// instead of failing it, so the check runs in the plain build only.
TEST(UTAllocation, ExhaustedMemoryThrowsFromPlainNewAndGivesNullFromNothrowNew) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator aborts instead of failing";
#else
  std::size_t const huge = std::size_t{1} << 62;
  EXPECT_THROW(::operator new(huge), std::bad_alloc);
  EXPECT_THROW(::operator new[](huge), std::bad_alloc);
  EXPECT_THROW(::operator new(huge, std::align_val_t{64}), std::bad_alloc);
  EXPECT_EQ(::operator new(huge, std::nothrow), nullptr);
  EXPECT_EQ(::operator new[](huge, std::nothrow), nullptr);
  EXPECT_EQ(::operator new(huge, std::align_val_t{64}, std::nothrow), nullptr);
#endif
}
