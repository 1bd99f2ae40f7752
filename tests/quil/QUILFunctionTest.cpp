// Tests of the stock callbacks of QUILFunction.
#include "quil/src/Basics/QUILFunction.h"

#include <gtest/gtest.h>

#include "quil/src/Basics/QUILEnv.h"
#include "tests/quil/QUILScratchDirectory.h"

// Assigning the callbacks to these types is itself a check, since a wrong signature would not
// compile. CompareAddress orders by address, so two neighbours in one array give a known sign, and
// null comes before either.
TEST(QUILFunction, StockCallbacksHaveTheContainerShapes) {
  QUILDeleteFunction doNothing = QUILFunction::DoNothing;
  QUILAccessFunction selfAccess = QUILFunction::SelfAccess;
  QUILCompareFunction compareAddress = QUILFunction::CompareAddress;
  QUILCompareFunction return0 = QUILFunction::Return0;
  int items[2] = {1, 2};
  doNothing(&items[0]);
  EXPECT_EQ(items[0], 1);
  EXPECT_EQ(selfAccess(&items[1], nullptr), &items[1]);
  EXPECT_EQ(compareAddress(&items[0], &items[0]), 0);
  EXPECT_EQ(compareAddress(&items[0], &items[1]), -1);
  EXPECT_EQ(compareAddress(&items[1], &items[0]), 1);
  EXPECT_EQ(compareAddress(nullptr, &items[0]), -1);
  EXPECT_EQ(return0(&items[0], &items[1]), 0);
  EXPECT_EQ(return0(nullptr, nullptr), 0);
}

TEST(QUILFunction, TraceMessageAppendsToTraceFile) {
  QUILScratchDirectory scratch;
  ASSERT_TRUE(scratch.IsReady());
  QUILFunction::TraceMessage("ab");
  QUILFunction::TraceMessage("cd\\n");
  // No line break is added between the two calls, and the backslash and the n stay two characters,
  // where the formatter of QUILMemoryManager::Trace would turn them into a newline.
  EXPECT_EQ(scratch.Read("Trace.txt"), "abcd\\n");
}

#if QUIL_ENGINE_BUILD
TEST(QUILFunction, BinomialCoefficients) {
  struct Case {
    int k;
    int n;
    double value;
  };
  const Case cases[] = {
      {-1, 5, 0}, {6, 5, 0},   {0, 5, 1},   {5, 5, 1},     {1, 5, 5},
      {4, 5, 5},  {2, 5, 10},  {3, 7, 35},  {0, 0, 1},     {25, 50, 126410606437752.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "C(" << c.n << ", " << c.k << ")");
    // Exact equality suits these doubles: even C(50, 25) = 126410606437752 is a whole number below
    // 2^53.
    EXPECT_EQ(QUILFunction::BinomialCoefficient(c.k, c.n), c.value);
  }
}
#endif
