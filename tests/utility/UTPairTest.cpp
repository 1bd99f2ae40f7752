// Tests of UTPair: members and the null ordering of each compare callback.
#include "utility/UTPair.h"

#include <vector>

#include <gtest/gtest.h>

#include "utility/UTString.h"
#include "utility/UTVariant.h"

namespace {

// Only the sign of a comparison matters, so any negative result becomes -1 and any positive one 1.
int SignOf(int x) { return (x > 0) - (x < 0); }

}  // namespace

TEST(UTPair, MembersAreNotOwned) {
  int a = 0, b = 0;
  UTPair pair(&a, &b);
  EXPECT_EQ(pair.GetFirst(), &a);
  // Both members may hold the same address. They point to locals, so a pair that deleted them
  // would fail here.
  pair.SetSecond(&a);
  EXPECT_EQ(pair.GetSecond(), &a);
  UTPair::Free(nullptr);
  UTPair::FreeWithFirstAsString(nullptr);
  // The string is freed along with the pair, but the second member is a local and must be left
  // alone.
  UTPair::FreeWithFirstAsString(new UTPair(new UTString("name"), &b));
  // A null name is allowed; the pair itself is still freed.
  UTPair::FreeWithFirstAsString(new UTPair(nullptr, &b));
}

TEST(UTPair, CallbacksOrderNullsFirst) {
  // Elements of one array have a known address order, so low sorts before high.
  int cells[2] = {0, 0};
  UTString apple("apple"), pear("pear");
  UTVariant one(1), two(2);
  UTPair low(&cells[0], nullptr), high(&cells[1], nullptr);
  UTPair sa(&apple, nullptr), sp(&pear, nullptr), sNull(nullptr, nullptr);
  UTPair v1(&one, nullptr), v2(&two, nullptr), vNull(nullptr, nullptr);
  struct Case {
    char const* name;
    // The second argument is another pair for the ordering callbacks and a bare key for the "To"
    // callbacks. Passing the wrong kind would misread memory.
    int (*callback)(void*, void*);
    void* a;
    void* b;
    int expected;
  };
  // A null pair comes before any other, and two nulls are equal. A null first member depends on
  // its type: as a string it sorts after a text, as a constant before a value. A null pointer key
  // counts as address 0, so low compares above it.
  std::vector<Case> cases = {
      {"pointer order nulls", UTPair::CompareFirstAsPointer, nullptr, nullptr, 0},
      {"pointer order null pair first", UTPair::CompareFirstAsPointer, nullptr, &low, -1},
      {"pointer order null second", UTPair::CompareFirstAsPointer, &low, nullptr, 1},
      {"pointer order values", UTPair::CompareFirstAsPointer, &high, &low, 1},
      {"pointer key null pair null key", UTPair::CompareFirstToPointer, nullptr, nullptr, 0},
      {"pointer key null pair", UTPair::CompareFirstToPointer, nullptr, &cells[0], -1},
      {"pointer key null key counts 0", UTPair::CompareFirstToPointer, &low, nullptr, 1},
      {"pointer key equal", UTPair::CompareFirstToPointer, &low, &cells[0], 0},
      {"pointer key lower", UTPair::CompareFirstToPointer, &low, &cells[1], -1},
      {"string order null pair", UTPair::CompareFirstByString, nullptr, &sa, -1},
      {"string order values", UTPair::CompareFirstByString, &sa, &sp, -1},
      // Inside a pair, a null string sorts after a text, as UTString::Compare says.
      {"string order null first member", UTPair::CompareFirstByString, &sNull, &sa, 1},
      {"string key null key", UTPair::CompareFirstToString, &sa, nullptr, 1},
      {"string key equal", UTPair::CompareFirstToString, &sp, &pear, 0},
      {"constant order null pair", UTPair::CompareFirstByConstant, nullptr, &v1, -1},
      {"constant order values", UTPair::CompareFirstByConstant, &v2, &v1, 1},
      {"constant order null first member", UTPair::CompareFirstByConstant, &vNull, &v1, -1},
      {"constant key", UTPair::CompareFirstToConstant, &v1, &one, 0},
      {"constant key null pair", UTPair::CompareFirstToConstant, nullptr, &one, -1},
  };
  for (Case const& c : cases) {
    // Names the failing row, since all the rows share one expectation.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SignOf(c.callback(c.a, c.b)), c.expected);
  }
}
