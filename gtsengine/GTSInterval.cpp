// GTSInterval: constructors and the shape tests the timed constraints rely on.
#include "gtsengine/GTSInterval.h"

// Describes a time interval by two bounds, each with flags for infinite and included, and tests
// its shape; this constructor includes both bounds.
GTSInterval::GTSInterval(double start, double end)
    : m_Start(start), m_End(end), m_StartInfinite(false), m_EndInfinite(false),
      m_StartIncluded(true), m_EndIncluded(true) {}

GTSInterval::GTSInterval(double start, bool startIncluded, double end, bool endIncluded)
    : m_Start(start), m_End(end), m_StartInfinite(false), m_EndInfinite(false),
      m_StartIncluded(startIncluded), m_EndIncluded(endIncluded) {}

// The end value 0.0 is only a filler, to be read together with m_EndInfinite.
GTSInterval::GTSInterval(double start, bool startIncluded)
    : m_Start(start), m_End(0.0), m_StartInfinite(false), m_EndInfinite(true),
      m_StartIncluded(startIncluded), m_EndIncluded(false) {}

bool GTSInterval::IsSingleton() const {
  double value = 0.0;
  return IsSingleton(value);
}

bool GTSInterval::IsSingleton(double& value) const {
  if (m_StartInfinite || m_EndInfinite) return false;
  // Both bounds must belong to the interval: [2, 2] gives the value 2, while [2, 2) gives false
  // and leaves value untouched.
  if (m_Start == m_End && m_StartIncluded && m_EndIncluded) {
    value = m_Start;
    return true;
  }
  return false;
}

bool GTSInterval::IsPositive() const {
  return !m_StartInfinite && m_Start == 0.0 && m_EndInfinite;
}

void GTSInterval::Free(void* interval) { delete static_cast<GTSInterval*>(interval); }
