// Tests of measures: running statistics, the one-pass quantilizer with its collapses, and the
// self-rebinning bin table.
#include "quil/extensions/QUILMeasure.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

#include "quil/extensions/QUILBinTable.h"
#include "quil/extensions/QUILQuantilizer.h"
#include "quil/src/Basics/QUILMemoryManager.h"

namespace {

// The wanted quantiles of a measure as the engine reads them: sort the partial table, collapse
// every filled table into a table of n values in slot 0, then put the spare back.
std::vector<double> ReadQuantiles(QUILQuantilizer* q, int n) {
  // The index may run one past the last table: after 1600 samples in eight tables of 200 it is 9.
  // Clamping it keeps the sort and the collapse on tables that exist.
  int current = q->GetCurrentIndex();
  int last = current > q->GetLastIndex() ? q->GetLastIndex() : current;
  q->GetTable(last)->Sort();
  // SetTable hands back the table it displaces, so the spare must be held here while the result
  // table sits in slot 0, where the collapse writes.
  QUILQuantileTable* spare = q->SetTable(0, new QUILQuantileTable(n));
  q->Collapse(1, last);
  // Putting the spare back returns the result table to this function, which has to delete it. The
  // quantilizer keeps its slot 0 for later collapses.
  QUILQuantileTable* result = q->SetTable(0, spare);
  std::vector<double> values;
  for (int i = 0; i < result->GetNumberOfValues(); ++i) values.push_back(result->GetValue(i));
  delete result;
  return values;
}

}  // namespace

// The extremes start at opposite ends of the double range, so the first sample replaces both. For
// 3, 1, 2 the squares add up to 9 + 1 + 4 = 14.
TEST(QUILMeasure, RunningStatistics) {
  QUILMeasure measure("m");
  EXPECT_STREQ(measure.GetName(), "m");
  EXPECT_EQ(measure.GetMinimum(), DBL_MAX);
  EXPECT_EQ(measure.GetMaximum(), -DBL_MAX);
  for (double x : {3.0, 1.0, 2.0}) measure.AddValue(x);
  EXPECT_EQ(measure.GetNumberOfValues(), 3);
  EXPECT_EQ(measure.GetSum(), 6);
  EXPECT_EQ(measure.GetSumOfSquares(), 14);
  EXPECT_EQ(measure.GetMinimum(), 1);
  EXPECT_EQ(measure.GetMaximum(), 3);
  EXPECT_EQ(measure.GetLastValue(), 2);

  int object = 0;
  measure.SetObject(&object);
  measure.Reset();
  EXPECT_EQ(measure.GetNumberOfValues(), 0);
  EXPECT_EQ(measure.GetSum(), 0);
  EXPECT_EQ(measure.GetMinimum(), DBL_MAX);
  EXPECT_EQ(measure.GetLastValue(), 2) << "the last sample stays";
  EXPECT_EQ(measure.GetObject(), &object) << "the object stays";

  // Zeros check the starting maximum: had it been a tiny positive number such as DBL_MIN, no zero
  // would exceed it and the maximum would stay wrong.
  QUILMeasure zeros(nullptr);
  EXPECT_EQ(zeros.GetName(), nullptr);
  for (int i = 0; i < 3; ++i) zeros.AddValue(0);
  EXPECT_EQ(zeros.GetMaximum(), 0);
  EXPECT_EQ(zeros.GetMinimum(), 0);
}

// Ten quantiles need only 4 * 10 = 40 places, so the floor of 200 applies. Eight tables of 200
// then hold 1600 samples at weight 1 before anything has to be merged.
TEST(QUILMeasure, QuantileTablesCollapseWhenAllAreFull) {
  QUILMeasure measure("q");
  measure.SetNumberOfQuantiles(10);
  QUILQuantilizer* q = measure.GetQuantilizer();
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->GetTableSize(), 200) << "max(200, 4n)";
  for (int i = 1; i <= 1600; ++i) measure.AddValue(i);
  EXPECT_EQ(q->GetCurrentIndex(), 9) << "the 1600th sample fills table 8";
  for (int t = 1; t <= 8; ++t) EXPECT_EQ(q->GetTable(t)->GetLevel(), 0);
  // The collapse waits for the sample that finds no room. Eight tables of weight 1 become one of
  // weight 8 in slot 1, and sample 1601 goes into table 2.
  measure.AddValue(1601);
  EXPECT_EQ(q->GetCurrentIndex(), 2);
  EXPECT_EQ(q->GetTable(1)->GetLevel(), 1);
  EXPECT_EQ(q->GetTable(1)->GetWeight(), 8);
  EXPECT_EQ(q->GetTable(1)->GetNumberOfValues(), 200);
  EXPECT_EQ(q->GetTable(2)->GetNumberOfValues(), 1);
  // Every 8th sample stands for its group of eight: 8, 16, ..., 1600.
  EXPECT_EQ(q->GetTable(1)->GetValue(0), 8);
  EXPECT_EQ(q->GetTable(1)->GetValue(199), 1600);
  EXPECT_EQ(q->GetTable(0)->GetLevel(), 0) << "the old table 1 became the spare";

  // The size now follows 4 * 100 = 400. The quantilizer is asked for again from here on instead of
  // relying on the earlier pointer q.
  measure.SetNumberOfQuantiles(100);
  EXPECT_EQ(measure.GetQuantilizer()->GetTableSize(), 400);
  measure.Reset();
  // Filling starts at table 1, as slot 0 is reserved for the spare.
  EXPECT_EQ(measure.GetQuantilizer()->GetCurrentIndex(), 1);
}

TEST(QUILMeasure, QuantilesOfManySamplesStayCloseToTheTrueOnes) {
  QUILMeasure measure("q");
  measure.SetNumberOfQuantiles(4);
  // 0..99999 in a scrambled order (37 is prime to 100000).
  const int n = 100000;
  // Each value from 0 to 99999 comes up exactly once, so the true quartiles are known although the
  // input is not sorted.
  for (int i = 0; i < n; ++i) measure.AddValue(static_cast<double>((i * 37L) % n));
  std::vector<double> quartiles = ReadQuantiles(measure.GetQuantilizer(), 4);
  ASSERT_EQ(quartiles.size(), 4u);
  const double expected[] = {25000, 50000, 75000, 99999};
  for (int j = 0; j < 4; ++j) {
    SCOPED_TRACE(j);
    // Collapsed tables keep only representatives, so the answer is approximate: 2% of n allows an
    // error of 2000 here.
    EXPECT_NEAR(quartiles[j], expected[j], 0.02 * n);
  }
}

TEST(QUILMeasure, MoreQuantilesThanSamplesRepeatTheSampleReached) {
  QUILMeasure measure("few");
  measure.SetNumberOfQuantiles(10);
  for (double x : {5.0, 1.0, 4.0, 2.0, 3.0}) measure.AddValue(x);
  std::vector<double> deciles = ReadQuantiles(measure.GetQuantilizer(), 10);
  // Decile j asks for rank 5j / 10. Ranks 0.5 and 1 are both reached by the first sample, ranks
  // 1.5 and 2 by the second, so each sample appears twice.
  const std::vector<double> expected = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5};
  EXPECT_EQ(deciles, expected);
}

TEST(QUILBinTable, RebinMakesBinsOfEqualWeight) {
  QUILBinTable table(2);
  EXPECT_EQ(table.GetCapacity(), 40);
  for (double x : {3.0, 1.0, 4.0, 2.0}) table.AddValue(x, 1);
  // The total weight 4 gives two bins of weight 2. In sorted order they take 1, 2 and 3, 4, and
  // each bin's value is the weighted mean of its share.
  table.Rebin(2);
  ASSERT_EQ(table.GetNumberOfValues(), 2);
  EXPECT_EQ(table.GetValue(0), 1.5);
  EXPECT_EQ(table.GetValue(1), 3.5);
  EXPECT_EQ(table.GetWeight(0), 2);
  EXPECT_EQ(table.GetWeight(1), 2);
  EXPECT_EQ(table.GetTotalWeight(), 4);

  // A pair split across two bins: 1, 2, 3 into 2 bins of weight 1.5.
  QUILBinTable split(2);
  for (double x : {1.0, 2.0, 3.0}) split.AddValue(x, 1);
  split.Rebin(2);
  ASSERT_EQ(split.GetNumberOfValues(), 2);
  // Half the weight of sample 2 goes to each bin, giving 2 / 1.5 = 1.33 and 4 / 1.5 = 2.67.
  EXPECT_DOUBLE_EQ(split.GetValue(0), (1 + 0.5 * 2) / 1.5);
  EXPECT_DOUBLE_EQ(split.GetValue(1), (0.5 * 2 + 3) / 1.5);

  // Zero and negative counts are refused, and so is 41, one more than the capacity of 40.
  for (int m : {0, -1, 41}) {
    SCOPED_TRACE(m);
    split.Rebin(m);
    EXPECT_EQ(split.GetNumberOfValues(), 2) << "nothing happens";
  }
}

TEST(QUILBinTable, AMeasureRebinsItsFullTableAndKeepsTheTotal) {
  QUILMeasure measure("b");
  measure.SetBinTable(new QUILBinTable(10));
  for (int i = 0; i < 1000; ++i) measure.AddValue(i % 100);
  QUILBinTable* bins = measure.GetBinTable();
  EXPECT_LE(bins->GetNumberOfValues(), bins->GetCapacity());
  EXPECT_EQ(bins->GetTotalWeight(), 1000);
  double weight = 0;
  for (int i = 0; i < bins->GetNumberOfValues(); ++i) weight += bins->GetWeight(i);
  // Rebinning may split weights into fractions, so their sum is compared with a rounding
  // tolerance.
  EXPECT_DOUBLE_EQ(weight, 1000);
  bins->Rebin(10);
  ASSERT_EQ(bins->GetNumberOfValues(), 10);
  for (int i = 1; i < 10; ++i) EXPECT_LE(bins->GetValue(i - 1), bins->GetValue(i));
  measure.Reset();
  EXPECT_EQ(bins->GetNumberOfValues(), 0);
  EXPECT_EQ(bins->GetTotalWeight(), 0);

  QUILBinTable none(0);
  none.AddValue(1, 1);
  EXPECT_EQ(none.GetNumberOfValues(), 0) << "no bins, no room";
}

// The second SetBinTable must release the first table, and 5000 samples exceed the 1600 the tables
// hold, so tables swapped by collapses are covered too.
TEST(QUILMeasure, EverythingItOwnsIsReleased) {
  long before = QUILMemoryManager::GetAllocationBalance();
  QUILMeasure* measure = new QUILMeasure("owned");
  measure->SetNumberOfQuantiles(3);
  measure->SetBinTable(new QUILBinTable(4));
  measure->SetBinTable(new QUILBinTable(5));
  for (int i = 0; i < 5000; ++i) measure->AddValue(i);
  delete measure;
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before);
}
