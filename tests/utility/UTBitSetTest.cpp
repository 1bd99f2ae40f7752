// Tests of UTBitSet: refused operations leave the set unchanged, whole-word operations and
// the order that puts larger sets first and null sets last.
#include "utility/UTBitSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {
// Creates bit sets through a factory that reports success as 0, and checks that refused calls
// return 1 and change nothing. Sets are heap objects owned by the test, which releases each one by
// delete or by the static free call. Operations between two sets need equal sizes, whereas the
// domination test and the sort comparison also accept different ones.
UTBitSet* Make(int bits, std::vector<int> const& set = {}) {
  UTBitSet* result = nullptr;
  EXPECT_EQ(UTBitSet::Create(bits, result), 0);
  for (int i : set) EXPECT_EQ(result->Set(i, true), 0);
  return result;
}
}  // namespace

TEST(UTBitSet, CreateRefusesNonPositiveSizes) {
  for (int n : {0, -3}) {
    SCOPED_TRACE(n);
    // Starts as null so that the check below shows a refused creation leaves no object behind.
    UTBitSet* set = nullptr;
    EXPECT_EQ(UTBitSet::Create(n, set), 1);
    EXPECT_EQ(set, nullptr);
  }
}

TEST(UTBitSet, IndexesOutsideTheSetAreRefused) {
  UTBitSet* set = Make(32);
  // Valid indexes run from 0 to 31 here, so 32 is the first one refused.
  EXPECT_EQ(set->Set(32, true), 1);
  EXPECT_EQ(set->Set(-1, true), 1);
  EXPECT_TRUE(set->IsZero());
  EXPECT_FALSE(set->Test(32));
  EXPECT_EQ(set->Set(31, true), 0);
  EXPECT_TRUE(set->Test(31));
  EXPECT_EQ(set->Set(31, false), 0);
  EXPECT_TRUE(set->IsZero());
  EXPECT_EQ(set->GetBitNumber(), 32);
  UTBitSet::Free(set);
  UTBitSet::Free(nullptr);
}

TEST(UTBitSet, SizeMismatchLeavesTheSetUnchanged) {
  UTBitSet* small = Make(10, {1});
  UTBitSet* large = Make(40, {2, 35});
  EXPECT_EQ(small->Or(*large), 1);
  EXPECT_EQ(small->And(*large), 1);
  EXPECT_EQ(small->AndNot(*large), 1);
  EXPECT_EQ(small->Copy(*large), 1);
  // Bit 1 would be lost if And or Copy had gone ahead, and bit 2 would appear if Or or Copy had.
  EXPECT_TRUE(small->Test(1));
  EXPECT_FALSE(small->Test(2));
  delete small;
  delete large;
}

TEST(UTBitSet, WordOperations) {
  UTBitSet* x = Make(40, {1, 2, 33});
  UTBitSet* y = Make(40, {2, 3});
  // The union is 1, 2, 3, 33; removing 2 and 3 leaves 1 and 33, which share nothing with y, so And
  // then empties the set.
  EXPECT_EQ(x->Or(*y), 0);
  EXPECT_TRUE(x->Test(3));
  EXPECT_EQ(x->AndNot(*y), 0);
  EXPECT_FALSE(x->Test(2));
  EXPECT_TRUE(x->Test(1));
  EXPECT_EQ(x->And(*y), 0);
  EXPECT_TRUE(x->IsZero());
  EXPECT_EQ(x->Copy(*y), 0);
  EXPECT_TRUE(UTBitSet::AreEqual(*x, *y));
  UTBitSet* clone = nullptr;
  EXPECT_EQ(y->Clone(clone), 0);
  EXPECT_TRUE(UTBitSet::AreEqual(*clone, *y));
  delete clone;
  delete x;
  delete y;
}

TEST(UTBitSet, WholeWordOperationsTouchBitsPastTheSize) {
  UTBitSet* full = Make(10);
  full->Reset(true);
  UTBitSet* oneByOne = Make(10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  // Reset also fills the storage bits beyond the ten, and the comparison sees them, so the sets
  // differ although bits 0 to 9 agree.
  EXPECT_FALSE(UTBitSet::AreEqual(*full, *oneByOne));
  EXPECT_EQ(full->Not(), 0);
  EXPECT_TRUE(full->IsZero());
  delete full;
  delete oneByOne;
}

TEST(UTBitSet, Dominates) {
  UTBitSet* big = Make(40, {1, 5, 39});
  UTBitSet* part = Make(40, {1, 39});
  UTBitSet* shortSet = Make(8, {1, 5});
  EXPECT_TRUE(big->Dominates(*part));
  EXPECT_FALSE(part->Dominates(*big));
  EXPECT_TRUE(big->Dominates(*shortSet));
  // Bit 39 of the larger set lies beyond the 8 bits of the short one and is ignored, so sets of
  // different sizes can dominate each other without being equal.
  EXPECT_TRUE(shortSet->Dominates(*big));  // only bits below both sizes count
  delete big;
  delete part;
  delete shortSet;
}

TEST(UTBitSet, SortingPutsLargerSetsFirstAndNullsLast) {
  UTBitSet* small = Make(8, {0});
  UTBitSet* largeLow = Make(64, {0});
  UTBitSet* largeHigh = Make(64, {9});  // bit 9 lies in the second byte
  std::vector<void*> sets{small, nullptr, largeHigh, largeLow};
  std::stable_sort(sets.begin(), sets.end(),
                   [](void* p, void* q) { return UTBitSet::Compare(p, q) < 0; });
  // Size decides first, so both 64-bit sets precede the 8-bit one. Between equal sizes, the set
  // holding bit 9 comes before the one holding bit 0.
  EXPECT_EQ(sets, (std::vector<void*>{largeHigh, largeLow, small, nullptr}));
  EXPECT_EQ(UTBitSet::Compare(nullptr, nullptr), 0);
  EXPECT_EQ(UTBitSet::Compare(small, nullptr), -1);
  EXPECT_EQ(UTBitSet::Compare(nullptr, small), 1);
  delete small;
  delete largeLow;
  delete largeHigh;
}
