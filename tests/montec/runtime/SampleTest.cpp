// Tests of the stand-in runtime's statistics of per-history values.
#include "XSW6XBAAJQ/VNAJP34FRSZV.hpp"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

using OUY6DWYY9I::Sample;

// Feeds short lists of numbers to a Sample through Add and compares the count, mean, standard
// deviation and confidence bounds it reports with values worked out by hand. The quantile is also
// checked by itself, because the interval test builds its expected bounds from the same 95% value.
// The last test covers the constructor flag that decides whether added values can be read back.
TEST(Sample, MeanAndSampleStandardDeviation)
{
  struct Case
  {
    const char* name;
    std::vector<double> values;
    double mean;
    // Divides by n - 1: 6 and 10 each lie 2 from their mean 8, so (4 + 4) / 1 gives sqrt(8).
    double sd;
  };
  const Case cases[] = {
    {"empty", {}, 0.0, 0.0},
    {"one value", {4.0}, 4.0, 0.0},
    {"two values", {6.0, 10.0}, 8.0, std::sqrt(8.0)},
    {"Bernoulli", {1, 0, 0, 1, 1}, 0.6, std::sqrt(0.3)},
    {"large offset", {1e9 + 1, 1e9 + 2, 1e9 + 3}, 1e9 + 2, 1.0},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    Sample sample;
    for (double v : c.values)
      sample.Add(v);
    EXPECT_EQ(c.values.size(), sample.GetCount());
    EXPECT_NEAR(c.mean, sample.GetMean(), 1e-12 * std::max(1.0, c.mean));
    EXPECT_NEAR(c.sd, sample.GetStandardDeviation(), 1e-9);
  }
}

TEST(Sample, NormalQuantileIsTwoSided)
{
  EXPECT_NEAR(1.959963984540054, Sample::NormalQuantile(0.95), 1e-12);
  EXPECT_NEAR(3.290526731491926, Sample::NormalQuantile(0.999), 1e-12);
  EXPECT_NEAR(0.6744897501960817, Sample::NormalQuantile(0.5), 1e-12);
  EXPECT_EQ(0.0, Sample::NormalQuantile(0.0));
}

TEST(Sample, ConfidenceIntervalIsMeanPlusMinusZSOverRootN)
{
  Sample sample;
  for (double v : {1.0, 0.0, 0.0, 1.0})
    sample.Add(v);
  double low = 0.0, high = 0.0;
  sample.GetConfidence(0.95, low, high);
  // Four squared deviations of 0.25 add up to 1, so the variance is 1/3; the final 2.0 is the
  // square root of the four values.
  const double half = 1.959963984540054 * std::sqrt(1.0 / 3.0) / 2.0;
  EXPECT_NEAR(0.5 - half, low, 1e-12);
  EXPECT_NEAR(0.5 + half, high, 1e-12);
}

TEST(Sample, KeepsValuesOnlyWhenAsked)
{
  Sample plain;
  plain.Add(1.0);
  EXPECT_TRUE(plain.GetValues().empty());
  Sample kept(true);
  kept.Add(1.0);
  kept.Add(2.0);
  EXPECT_EQ((std::vector<double>{1.0, 2.0}), kept.GetValues());
}
