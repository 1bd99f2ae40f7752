// Sample: running mean and squared deviations (Welford), so that the variance stays exact for
// large counts of nearly equal values.
#include "XSW6XBAAJQ/VNAJP34FRSZV.hpp"

#include <cmath>

namespace OUY6DWYY9I
{
void Sample::Add(double value)
{
  ++m_Count;
  const double delta = value - m_Mean;
  m_Mean += delta / static_cast<double>(m_Count);
  m_SquaredDeviations += delta * (value - m_Mean);
  if (m_KeepValues)
    m_Values.push_back(value);
}

double Sample::GetStandardDeviation() const
{
  if (m_Count < 2)
    return 0.0;
  return std::sqrt(m_SquaredDeviations / static_cast<double>(m_Count - 1));
}

void Sample::GetConfidence(double level, double& low, double& high) const
{
  const double half = m_Count > 0 ? NormalQuantile(level) * GetStandardDeviation() /
                                        std::sqrt(static_cast<double>(m_Count))
                                  : 0.0;
  low = m_Mean - half;
  high = m_Mean + half;
}

double Sample::NormalQuantile(double level)
{
  // P(|Z| <= z) = erf(z / sqrt 2) grows with z: bisection to the last bit.
  if (!(level > 0.0))
    return 0.0;
  if (!(level < 1.0))
    return INFINITY;
  double low = 0.0, high = 40.0;
  for (int i = 0; i < 200; ++i)
  {
    const double middle = 0.5 * (low + high);
    if (std::erf(middle / std::sqrt(2.0)) < level)
      low = middle;
    else
      high = middle;
  }
  return 0.5 * (low + high);
}
} // namespace OUY6DWYY9I
