// Tests of the stand-in runtime's indicators: the value of each history, operator by operator,
// on hand-made histories, and the printed statistics.
#include "X16IF6C9PG/L40B2A9Z2.hpp"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LUMG65JQUMHPW/U4VQ1T37DMQ3.hpp"

namespace
{
// Drives an indicator through short histories by hand and compares the value recorded for each,
// then the text of its statistics. A history is opened by SA0IJ58C6UOL3, with an initial value
// where the operator needs one, fed by dated values through N79IV8YMTG or by firings through
// HZP4ZEQR7X8, and closed by P0KS6HXWJW or LVQ0YBSP. NN2ZQBIYK2DY comes last: it closes a history
// left open and writes to the results object. The first test is a table with one fresh indicator
// for each row, so no values pass from one case to the next.
struct Case
{
  const char* name;
  int op;
  const char* indicator;
  // The value the indicator looks for, for operators that compare; the others are given 0.0.
  double value;
  // Drives the indicator through its histories, as a generated model calls it.
  std::function<void(L40B2A9Z2&)> run;
  // One entry for each history that yields a value. It can be shorter than the number of
  // histories, since a first date that does not exist adds nothing.
  std::vector<double> expected;
};

UMDVIUR54V* g_Pending = nullptr;
} // namespace

TEST(L40B2A9Z2, ValueOfEachHistoryByOperator)
{
  const Case cases[] = {
    {"has-value at the chosen date", 0, "h", 1.0,
     [](L40B2A9Z2& i) {
       i.NDTYDKWE(0), i.SA0IJ58C6UOL3(), i.P0KS6HXWJW(1.0);
       i.NDTYDKWE(1), i.SA0IJ58C6UOL3(), i.P0KS6HXWJW(0.0);
     },
     {1.0, 0.0}},
    {"has-value at the end", 0, "h", 2.0,
     [](L40B2A9Z2& i) { i.SA0IJ58C6UOL3(), i.LVQ0YBSP(10.0, 2.0); }, {1.0}},
    {"value", 8, "v", 0.0,
     [](L40B2A9Z2& i) {
       i.SA0IJ58C6UOL3(), i.P0KS6HXWJW(3.5);
       i.SA0IJ58C6UOL3(), i.LVQ0YBSP(10.0, 2.0);
     },
     {3.5, 2.0}},
    {"sojourn-time", 1, "s", 1.0,
     [](L40B2A9Z2& i) {
       // The value is 1 from 2 to 5 and from 7 to the end at 10, so 3 + 3 = 6.
       i.SA0IJ58C6UOL3(0.0), i.N79IV8YMTG(2.0, 1.0), i.N79IV8YMTG(5.0, 0.0),
           i.N79IV8YMTG(7.0, 1.0), i.P0KS6HXWJW(10.0);
       // Repeating the value at 4 does not restart the time: the value is 1 from 0 to 10, which
       // gives 10.
       i.SA0IJ58C6UOL3(1.0), i.N79IV8YMTG(4.0, 1.0), i.LVQ0YBSP(10.0);
     },
     {6.0, 10.0}},
    {"number-of-occurrences", 2, "n", 1.0,
     [](L40B2A9Z2& i) {
       // Counts entries into the value. Starting at 1 is not one, the changes at 2 and 5 are, and
       // the repeat at 3 is not, which gives 2.
       i.SA0IJ58C6UOL3(1.0), i.N79IV8YMTG(1.0, 0.0), i.N79IV8YMTG(2.0, 1.0),
           i.N79IV8YMTG(3.0, 1.0), i.N79IV8YMTG(4.0, 0.0), i.N79IV8YMTG(5.0, 1.0), i.P0KS6HXWJW();
     },
     {2.0}},
    {"first-occurrence-date", 3, "f", 1.0,
     [](L40B2A9Z2& i) {
       i.SA0IJ58C6UOL3(0.0), i.N79IV8YMTG(2.0, 0.0), i.N79IV8YMTG(4.0, 1.0),
           i.N79IV8YMTG(6.0, 1.0), i.P0KS6HXWJW();
       // The value is not reached, so this history adds no entry. The next one starts at the value
       // and records date 0, which is why three histories give two results.
       i.SA0IJ58C6UOL3(0.0), i.P0KS6HXWJW();
       i.SA0IJ58C6UOL3(1.0), i.P0KS6HXWJW();
     },
     {4.0, 0.0}},
    {"had-value", 5, "hv", 1.0,
     [](L40B2A9Z2& i) {
       i.SA0IJ58C6UOL3(0.0), i.N79IV8YMTG(3.0, 1.0), i.N79IV8YMTG(4.0, 0.0), i.P0KS6HXWJW();
       i.SA0IJ58C6UOL3(0.0), i.P0KS6HXWJW();
       i.SA0IJ58C6UOL3(1.0), i.LVQ0YBSP(10.0);
     },
     {1.0, 0.0, 1.0}},
    {"mean-value", 9, "m", 0.0,
     [](L40B2A9Z2& i) {
       // The mean is weighted by time: 2 for 4 units and 6 for 6 units give (8 + 36) / 10 = 4.4.
       i.SA0IJ58C6UOL3(2.0), i.N79IV8YMTG(4.0, 6.0), i.P0KS6HXWJW(10.0);
       i.SA0IJ58C6UOL3(3.0), i.LVQ0YBSP(5.0);
     },
     {4.4, 3.0}},
    {"firings by name", 7, "firings", 0.0,
     [](L40B2A9Z2& i) {
       // Operator 7 is shared by several indicators, and the name given to the constructor selects
       // the result: a count here, 0 or 1 for has-been-fired, a date for first-firing-date. For
       // other names, a firing given with a date yields that date and firings without one are
       // counted.
       i.SA0IJ58C6UOL3(), i.HZP4ZEQR7X8(), i.HZP4ZEQR7X8(), i.HZP4ZEQR7X8(), i.P0KS6HXWJW();
       i.SA0IJ58C6UOL3(), i.P0KS6HXWJW();
     },
     {3.0, 0.0}},
    {"has-been-fired", 7, "has-been-fired", 0.0,
     [](L40B2A9Z2& i) {
       i.SA0IJ58C6UOL3(), i.HZP4ZEQR7X8(), i.HZP4ZEQR7X8(), i.P0KS6HXWJW();
       i.SA0IJ58C6UOL3(), i.LVQ0YBSP(10.0);
     },
     {1.0, 0.0}},
    {"first-firing-date", 7, "first-firing-date", 0.0,
     [](L40B2A9Z2& i) {
       i.SA0IJ58C6UOL3(), i.HZP4ZEQR7X8(2.5), i.HZP4ZEQR7X8(7.0), i.LVQ0YBSP(10.0);
       // No firing, so no date is recorded and the expected list has a single entry.
       i.SA0IJ58C6UOL3(), i.LVQ0YBSP(10.0);
     },
     {2.5}},
    {"firing indicator named otherwise, with dates", 7, "when", 0.0,
     [](L40B2A9Z2& i) { i.SA0IJ58C6UOL3(), i.HZP4ZEQR7X8(1.5), i.P0KS6HXWJW(); }, {1.5}},
    {"firing indicator named otherwise, without dates", 7, "how-often", 0.0,
     [](L40B2A9Z2& i) { i.SA0IJ58C6UOL3(), i.HZP4ZEQR7X8(), i.HZP4ZEQR7X8(), i.P0KS6HXWJW(); },
     {2.0}},
    {"trace counts changes", 7, "t", 0.0,
     [](L40B2A9Z2& i) {
       // The call at 2 repeats the value 1 and is not counted; the changes at 1 and 3 are.
       i.SA0IJ58C6UOL3(0.0), i.N79IV8YMTG(1.0, 1.0), i.N79IV8YMTG(2.0, 1.0),
           i.N79IV8YMTG(3.0, 0.0), i.LVQ0YBSP(10.0);
     },
     {2.0}},
    {"sequence counts calls until the next history", 6, "q", 1.0,
     [](L40B2A9Z2& i) {
       // Both calls count, including the one whose value stays 0.0. Nothing closes this history
       // until the next SA0IJ58C6UOL3, which records its 2.
       i.NDTYDKWE(0), i.SA0IJ58C6UOL3(0.0), i.N79IV8YMTG(1.0, 0.0, &g_Pending),
           i.N79IV8YMTG(2.0, 1.0, &g_Pending);
       i.NDTYDKWE(1), i.SA0IJ58C6UOL3(0.0);
     },
     {2.0, 0.0}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    L40B2A9Z2 indicator(c.op, c.indicator, c.value);
    indicator.B8F7VAFG1W2V(1, 1000); // keeps the values
    c.run(indicator);
    U4VQ1T37DMQ3 results;
    // Must run before the sample is read: the second history of the sequence case is still open
    // and would be missing from the values.
    indicator.NN2ZQBIYK2DY(&results, true); // closes a history left open
    const std::vector<double>& values = indicator.GetSample().GetValues();
    // An ASSERT, because the loop below indexes both lists by the expected size.
    ASSERT_EQ(c.expected.size(), values.size());
    for (std::size_t k = 0; k < values.size(); ++k)
      EXPECT_NEAR(c.expected[k], values[k], 1e-12) << "history " << k;
  }
}

TEST(L40B2A9Z2, PrintsTheStatisticsItIsAskedFor)
{
  OUY6DWYY9I::IndicatorOf<0> indicator("up", 1.0);
  indicator.EI4C7C9YL = true;
  indicator.ZFF9LQMQUQ = true;
  indicator.CM3P37KVI4(0.95);
  indicator.B8F7VAFG1W2V(2, 1000);
  for (double v : {1.0, 1.0, 0.0, 1.0})
  {
    indicator.SA0IJ58C6UOL3();
    // The indicator compares v with 1.0, so the sample is 1, 1, 0, 1.
    indicator.P0KS6HXWJW(v);
  }
  U4VQ1T37DMQ3 results;
  // The label fills the first column of the printed lines. Without this call, as in the last test,
  // that column is empty.
  results.F0E2P26GMK(&indicator, "ok");
  indicator.NN2ZQBIYK2DY(&results, true);
  // Half the width of the confidence interval: the normal factor for 0.95 times the standard
  // deviation 0.5, divided by the square root of the 4 histories. The 0.5 uses n - 1: the squared
  // deviations sum to 0.75, and 0.75 / 3 = 0.25.
  const double half = 1.959963984540054 * 0.5 / 2.0;
  // The two bins split the range from 0 to 1 and print shares, not counts: one value of four
  // below, three above. The maximum 1 belongs to the last bin.
  EXPECT_EQ("ok\tup\tmean\t0.75\n"
            "ok\tup\tstandard-deviation\t0.5\n"
            "ok\tup\tconfidence\t0.95\t" +
                U4VQ1T37DMQ3::Number(0.75 - half) + "\t" + U4VQ1T37DMQ3::Number(0.75 + half) +
                "\n"
                "ok\tup\tbin\t0\t0.5\t0.25\n"
                "ok\tup\tbin\t0.5\t1\t0.75\n",
            results.GetText());
}

TEST(L40B2A9Z2, FirstDatesPrintHowManyHistoriesHaveOne)
{
  OUY6DWYY9I::IndicatorOf<7> indicator("first-firing-date");
  indicator.EI4C7C9YL = true;
  U4VQ1T37DMQ3 results;
  indicator.SA0IJ58C6UOL3();
  indicator.P0KS6HXWJW();
  indicator.NN2ZQBIYK2DY(&results);
  // With no dated history the sample is empty, and the count 0 is printed without a mean line.
  EXPECT_EQ("\tfirst-firing-date\tcount\t0\n", results.GetText());
}
