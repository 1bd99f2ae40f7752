// Tests of the stand-in runtime's result object: lines under the observer's name, numbers.
#include "LUMG65JQUMHPW/U4VQ1T37DMQ3.hpp"

#include <cmath>

#include <gtest/gtest.h>

#include "X16IF6C9PG/L40B2A9Z2.hpp"

// Adds a line to a result object and reads it back as text. F0E2P26GMK ties an indicator to an
// observer name, so that AddLine, called afterwards with the same indicator, can put both names
// before the line, parted by tabs.
TEST(U4VQ1T37DMQ3, LinesCarryObserverAndIndicator)
{
  OUY6DWYY9I::IndicatorOf<8> indicator("value");
  U4VQ1T37DMQ3 results;
  results.Y0CQ65ZT4WN("1.4.0");
  results.F0E2P26GMK(&indicator, "P1.flow");
  results.AddLine(&indicator, "mean\t" + U4VQ1T37DMQ3::Number(1.0 / 3.0));
  EXPECT_EQ("1.4.0", results.GetVersion());
  EXPECT_EQ("P1.flow\tvalue\tmean\t0.3333333333\n", results.GetText());
}

TEST(U4VQ1T37DMQ3, NumbersUseTenSignificantDigits)
{
  EXPECT_EQ("1000", U4VQ1T37DMQ3::Number(1000.0));
  EXPECT_EQ("0.8646647168", U4VQ1T37DMQ3::Number(1.0 - std::exp(-2.0)));
  // Ten digits is a ceiling: trailing zeros are dropped and very small numbers take the exponent
  // form.
  EXPECT_EQ("1e-12", U4VQ1T37DMQ3::Number(1e-12));
}
