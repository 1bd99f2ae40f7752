// Tests of the boxed identifier, the 64-bit identifier holder and the unsigned comparison.
#include "utility/UTIdentifier.h"

#include <gtest/gtest.h>

#include "utility/UTUIdentifierFactory.h"

TEST(UTIdentifier, HoldsAndChangesItsValue) {
  UTIdentifier* id = new UTIdentifier(41);
  id->Inc();
  EXPECT_EQ(id->GetId(), 42);
  id->Dec();
  id->Dec();
  EXPECT_EQ(id->GetId(), 40);
  id->SetId(-3);
  EXPECT_EQ(id->GetId(), -3);
  UTIdentifier::Free(id);
}

TEST(UTUIdentifierFactory, SetUpKeepsOneInstance) {
  // This holds only while nothing else in the process has set up the factory, since the instance
  // is shared by all its callers.
  EXPECT_EQ(UTUIdentifierFactory::Get(), nullptr);
  EXPECT_EQ(UTUIdentifierFactory::SetUp(), 0);
  UTUIdentifierFactory* first = UTUIdentifierFactory::Get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(UTUIdentifierFactory::SetUp(), 0);
  EXPECT_EQ(UTUIdentifierFactory::Get(), first);
  EXPECT_EQ(first->GetUId(), 0u);
  // Reading twice gives 0 both times, so GetUId() does not advance the value.
  EXPECT_EQ(first->GetUId(), 0u);
  UTUIdentifierFactory::TearDown();
  EXPECT_EQ(UTUIdentifierFactory::Get(), nullptr);
  // A repeated TearDown() finds no instance and must do nothing.
  UTUIdentifierFactory::TearDown();
}

TEST(UTUIdentifierFactory, CompareIsUnsigned) {
  // With bit 63 set, a signed comparison would take this for a negative number and order {big, 1}
  // as -1 instead of 1.
  unsigned long long const big = 1ULL << 63;
  struct Case {
    unsigned long long a;
    unsigned long long b;
    int expected;
  };
  Case const cases[] = {
      {1, 2, -1}, {2, 1, 1}, {0, 0, 0}, {big, 1, 1}, {1, big, -1}, {big + 5, big + 5, 0},
      {~0ULL, big, 1},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
    EXPECT_EQ(Compare(c.a, c.b), c.expected);
  }
}
