// Tests of the execution timer: the duration in words, with injected start and stop times.
#include "pathgen/UTExecutionTime.h"

#include <gtest/gtest.h>

#include <string>

// Checks the wording of durations from given start and stop times, then the texts of a timer that
// is really started and stopped.
TEST(UTExecutionTime, DurationInWords) {
  struct Case {
    long long seconds;
    char const* text;
  } cases[] = {
      {0, "0 seconds"},
      {1, "1 second"},
      {59, "59 seconds"},
      {60, "1 minute 0 second"},
      {3661, "1 hour 1 minute 1 second"},
      {86401, "1 day 0 hour 0 minute 1 second"},
      {2 * 86400 + 2 * 3600 + 120 + 2, "2 days 2 hours 2 minutes 2 seconds"},
      {31536000, "1 year 0 day 0 hour 0 minute 0 second"},
      {2 * 31536000LL + 5, "2 years 0 day 0 hour 0 minute 5 seconds"},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.seconds);
    UTExecutionTime timer;
    // Units above the largest non-zero one are dropped and the lower ones stay even at zero: 3661
    // is 3600 + 60 + 1, and 60 gives "1 minute 0 second". A zero is singular there, but "0
    // seconds" when it stands alone.
    timer.SetExecutionTimes(1000, 1000 + c.seconds);
    EXPECT_EQ(std::string("Total time: ") + c.text, timer.PrintExecutionTime().ToCString());
  }
}

TEST(UTExecutionTime, StartAndStopTexts) {
  UTExecutionTime timer;
  EXPECT_EQ(0, timer.GetStartExecutionTime());
  long long start = timer.StartExecutionTime();
  EXPECT_EQ(start, timer.GetStartExecutionTime());
  EXPECT_GE(timer.StopExecutionTime(), start);
  std::string text = timer.PrintStartExecutionTime().ToCString();
  EXPECT_EQ(0u, text.find("Start time: "));
  // The clock's value is not fixed, so just the prefix and a minimum length are checked.
  EXPECT_GE(text.size(), std::string("Start time: 2000-01-01 00:00:00").size());
  EXPECT_EQ(0u, std::string(timer.PrintStopExecutionTime().ToCString()).find("Stop time: "));
}
