// GTSInterval: a set of reals between two bounds, each finite or infinite and, when finite,
// included or excluded: the possible delays of an event.
#pragma once

class GTSInterval {
public:
  // [start, end], both included.
  GTSInterval(double start, double end);
  GTSInterval(double start, bool startIncluded, double end, bool endIncluded);
  // From start to plus infinity.
  GTSInterval(double start, bool startIncluded);

  double GetStartTime() const { return m_Start; }
  double GetEndTime() const { return m_End; }
  bool GetStartIncluded() const { return m_StartIncluded; }
  bool GetEndIncluded() const { return m_EndIncluded; }
  bool GetStartInfinity() const { return m_StartInfinite; }
  bool GetEndInfinity() const { return m_EndInfinite; }

  bool IsInfinity() const { return m_StartInfinite && m_EndInfinite; }
  bool IsSingleton() const;
  bool IsSingleton(double& value) const;
  // True for (0, +inf) and [0, +inf).
  bool IsPositive() const;

  static void Free(void* interval);

private:
  double m_Start;
  double m_End;
  bool m_StartInfinite;
  bool m_EndInfinite;
  bool m_StartIncluded;
  bool m_EndIncluded;
};
