// UMDVIUR54V: one pending firing of a transition, owned by the schedule; the generated model keeps
// a pointer to it while the firing is pending and cancels it when the guard stops holding.
#pragma once

#include <cstddef>

class ZTJRNFI0LMB;

class UMDVIUR54V
{
public:
  double U7DMQLUSYCS = 0.0; // date of the firing; infinite for a firing that never comes

  // Takes the firing out of the schedule and clears the generated model's pointer to it.
  void Y5G49WVGAPO5T(UMDVIUR54V** slot);

private:
  friend class ZTJRNFI0LMB;
  ZTJRNFI0LMB* m_Schedule = nullptr;
  void (*m_Fire)() = nullptr;
  UMDVIUR54V** m_Slot = nullptr;
  unsigned long long m_Order = 0; // scheduling order: breaks ties between equal dates
  std::size_t m_HeapIndex = 0;
  bool m_AtOnce = false; // due at the date it was scheduled at: an immediate firing
};
