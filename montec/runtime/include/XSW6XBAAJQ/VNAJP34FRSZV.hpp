// Sample: the per-history values of one indicator and their exact statistics (mean, sample
// standard deviation, normal confidence interval, distribution in bins).
#pragma once

#include <cstddef>
#include <vector>

namespace OUY6DWYY9I
{
class Sample
{
public:
  // keepValues: remember every value, which the distribution in bins needs.
  explicit Sample(bool keepValues = false) : m_KeepValues(keepValues) {}

  std::size_t GetCount() const { return m_Count; }
  double GetMean() const { return m_Mean; }
  // Sample standard deviation (divisor n - 1); 0 below two values.
  double GetStandardDeviation() const;
  const std::vector<double>& GetValues() const { return m_Values; }
  void SetKeepValues(bool keep) { m_KeepValues = keep; }

  void Add(double value);
  // Mean -/+ z s / sqrt(n), z the two-sided standard normal quantile of the level.
  void GetConfidence(double level, double& low, double& high) const;

  // z such that P(|Z| <= z) = level for a standard normal Z; level in (0, 1).
  static double NormalQuantile(double level);

private:
  bool m_KeepValues;
  std::size_t m_Count = 0;
  double m_Mean = 0.0;
  double m_SquaredDeviations = 0.0; // Welford's running sum of squared deviations
  std::vector<double> m_Values;
};
} // namespace OUY6DWYY9I
