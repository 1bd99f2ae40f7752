// Tests of the small numerical tools: timer text, curves and their sojourn time in a band, boxed
// doubles.
#include "quil/extensions/QUILCurve.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "quil/extensions/QUILDouble.h"
#include "quil/extensions/QUILException.h"
#include "quil/extensions/QUILTimer.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"
#include "quil/src/Containers/QUILAVLTree.h"

namespace {

// Copies the text before releasing it, so the result outlives the buffer. Null becomes a visible
// marker, because building a std::string from a null pointer is undefined.
std::string Take(char* text) {
  std::string s = text != nullptr ? text : "<null>";
  QUILRawString::Delete(text);
  return s;
}

}  // namespace

// The elapsed seconds choose the form: 59 still prints processor time, 60 already prints whole
// wall-clock seconds. Hundredths are cut, not rounded, so 12.999 gives 12.99.
TEST(QUILTimer, PrintsProcessorTimeBelowAMinuteAndWallClockAbove) {
  struct Case {
    double seconds;
    double processorSeconds;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {3, 2.5, "2.50"}, {1, 1.05, "1.05"}, {0, 0, "0.00"},
      {59, 12.999, "12.99"}, {61, 0.5, "61"}, {60, 0.5, "60"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    QUILTimer timer;
    // Adding 0.5 rounds to the nearest tick. A plain cast could lose one when a product such as
    // that for 1.05 falls just below a whole number, and the cut to hundredths would then print
    // 1.04.
    long ticks = static_cast<long>(c.processorSeconds * CLOCKS_PER_SEC + 0.5);
    timer.SetElapsedTime(c.seconds, ticks);
    EXPECT_EQ(Take(timer.ToString()), c.expected);
  }
}

TEST(QUILTimer, StartStopPairsAccumulate) {
  QUILTimer timer;
  timer.SetName("build");
  EXPECT_STREQ(timer.GetName(), "build");
  timer.Start();
  timer.Stop();
  double first = timer.GetElapsedSeconds();
  long firstTicks = timer.GetElapsedTicks();
  EXPECT_GE(first, 0);
  EXPECT_GE(firstTicks, 0);
  // The second interval may be too short to register, so the totals are only required not to
  // shrink.
  timer.Start();
  timer.Stop();
  EXPECT_GE(timer.GetElapsedSeconds(), first);
  EXPECT_GE(timer.GetElapsedTicks(), firstTicks);
}

TEST(QUILCurve, SojournTimeInABand) {
  struct Point {
    double x, y;
  };
  struct Case {
    const char* name;
    std::vector<Point> points;
    double low, high, expected;
  };
  // Each segment adds the stretch of x over which its line lies in the band. From (0, 4) to (2, 8)
  // the slope is 2, so y reaches 6 at x = 1 and the time is 1. In the two-segment case the points
  // sort to x = 0, 5, 10, and each side spends 2.5 between 0 and 5.
  const std::vector<Case> cases = {
      {"rising through the band", {{0, 0}, {10, 10}}, 2, 7, 5},
      {"falling through the band", {{0, 10}, {10, 0}}, 2, 7, 5},
      {"flat inside a closed band", {{0, 5}, {4, 5}}, 5, 5, 4},
      {"flat outside", {{0, 5}, {4, 5}}, 6, 9, 0},
      {"starting inside, leaving above", {{0, 4}, {2, 8}}, 3, 6, 1},
      {"starting inside, leaving below", {{0, 4}, {2, 0}}, 3, 6, 0.5},
      {"entering from above", {{0, 8}, {4, 4}}, 3, 6, 2},
      {"entering from below", {{0, 0}, {4, 4}}, 3, 6, 1},
      {"above all the way", {{0, 8}, {4, 9}}, 3, 6, 0},
      {"below all the way", {{0, 0}, {4, 1}}, 3, 6, 0},
      {"inside all the way", {{0, 3}, {4, 6}}, 3, 6, 4},
      {"two segments, points given out of order", {{10, 0}, {0, 0}, {5, 10}}, 0, 5, 5},
      {"one point", {{0, 5}}, 0, 10, 0},
      {"no point", {}, 0, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QUILCurve* curve = new QUILCurve();
    for (const Point& p : c.points) curve->SetPoint(p.x, p.y);
    EXPECT_DOUBLE_EQ(curve->GetSojournTime(c.low, c.high), c.expected);
    QUILCurve::Delete(curve);
  }
}

// A repeated x must return the same point object with its y changed, without adding a second
// point.
TEST(QUILCurve, SetPointReplacesTheOrdinateOfAnExistingAbscissa) {
  long before = QUILMemoryManager::GetAllocationBalance();
  QUILCurve* curve = new QUILCurve();
  QUILCurvePoint* first = curve->SetPoint(1, 2);
  QUILCurvePoint* again = curve->SetPoint(1, 3);
  EXPECT_EQ(first, again);
  EXPECT_EQ(curve->GetNumberOfPoints(), 1);
  EXPECT_EQ(again->GetY(), 3);
  curve->SetPoint(0, 0);
  // The point at x = 0 was added last yet comes first, since the tree is ordered by x and not by
  // insertion.
  EXPECT_EQ(static_cast<QUILCurvePoint*>(curve->GetPoints()->GetFirstItem())->GetX(), 0);
  QUILCurve::Delete(curve);
  QUILCurve::Delete(nullptr);
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before);
}

TEST(QUILDouble, BoxedDoublesOrderByValueAndAreCounted) {
  long before = QUILMemoryManager::GetAllocationBalance();
  // The comparison returns 0 for equal values, but the tree still keeps both boxes holding 1.0.
  QUILAVLTree* times = new QUILAVLTree(QUILDouble::CompareValues);
  for (double t : {10.0, 1.0, 5.0, 1.0}) times->InsertItem(QUILDouble::New(t));
  EXPECT_EQ(times->GetNumberOfItems(), 4) << "a value given twice is held twice";
  EXPECT_EQ(*static_cast<double*>(times->GetFirstItem()), 1.0);
  EXPECT_EQ(*static_cast<double*>(times->GetLastItem()), 10.0);
  double a = 1, b = 2;
  EXPECT_EQ(QUILDouble::CompareValues(&a, &b), -1);
  EXPECT_EQ(QUILDouble::CompareValues(&b, &a), 1);
  EXPECT_EQ(QUILDouble::CompareValues(&a, &a), 0);
  // The boxes came from New, so they are released together with the tree to bring the balance
  // back.
  times->DeleteWithItems(QUILDouble::Delete);
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before);
  // Null is an error here, whereas deleting a null curve is accepted.
  EXPECT_THROW(QUILDouble::Delete(nullptr), QUILException);
}
