// ZTJRNFI0LMB: the schedule's heap. Invariant: every pending firing sits at m_Heap[m_HeapIndex],
// whose key is its date and scheduling order, and comes no later than its children.
#include "PZ9A1S5JZ1/ZTJRNFI0LMB.hpp"

#include <cmath>
#include <limits>

void UMDVIUR54V::Y5G49WVGAPO5T(UMDVIUR54V** slot)
{
  if (m_Schedule)
    m_Schedule->Cancel(this);
  if (slot)
    *slot = nullptr;
}

UMDVIUR54V* ZTJRNFI0LMB::Allocate()
{
  if (m_Free.empty())
  {
    m_Pool.push_back(std::make_unique<UMDVIUR54V>());
    return m_Pool.back().get();
  }
  UMDVIUR54V* firing = m_Free.back();
  m_Free.pop_back();
  return firing;
}

void ZTJRNFI0LMB::Release(UMDVIUR54V* firing)
{
  firing->m_Schedule = nullptr;
  firing->m_Slot = nullptr;
  firing->m_Fire = nullptr;
  m_Free.push_back(firing);
}

void ZTJRNFI0LMB::V2ORMGW5RW(double delay, UMDVIUR54V** slot, void (*fire)(), double)
{
  if (slot && *slot)
    (*slot)->Y5G49WVGAPO5T(slot);
  UMDVIUR54V* firing = Allocate();
  firing->m_Schedule = this;
  firing->m_Fire = fire;
  firing->m_Slot = slot;
  firing->m_Order = m_NextOrder++;
  if (std::isnan(delay))
    delay = std::numeric_limits<double>::infinity();
  firing->U7DMQLUSYCS = IM54Q6ZI5RLAN + (delay > 0.0 ? delay : 0.0);
  // A delay too small to move the date is immediate as well.
  firing->m_AtOnce = firing->U7DMQLUSYCS == IM54Q6ZI5RLAN;
  firing->m_HeapIndex = m_Heap.size();
  m_Heap.push_back(Entry{firing->U7DMQLUSYCS, firing->m_Order, firing});
  SiftUp(firing->m_HeapIndex);
  if (slot)
    *slot = firing;
}

void ZTJRNFI0LMB::SSNS9ZELYHG7(UMDVIUR54V** slot, void (*fire)())
{
  V2ORMGW5RW(std::numeric_limits<double>::infinity(), slot, fire, 1.0);
}

void ZTJRNFI0LMB::Clear()
{
  for (const Entry& entry : m_Heap)
    Release(entry.firing);
  m_Heap.clear();
  IM54Q6ZI5RLAN = 0.0;
  m_ImmediateRun = 0;
  m_Stalled = false;
}

bool ZTJRNFI0LMB::FireNext(double limit)
{
  if (m_Stalled || m_Heap.empty() || !(m_Heap.front().date <= limit))
    return false;
  UMDVIUR54V* firing = m_Heap.front().firing;
  if (firing->U7DMQLUSYCS != IM54Q6ZI5RLAN)
    m_ImmediateRun = 0;
  // Timed firings due at one date are finitely many; only immediate ones can go on for ever.
  if (firing->m_AtOnce && ++m_ImmediateRun > kImmediateFiringBound)
  {
    m_Stalled = true;
    return false;
  }
  RemoveAt(0);
  IM54Q6ZI5RLAN = firing->U7DMQLUSYCS;
  ++m_Firings;
  void (*fire)() = firing->m_Fire;
  // The object goes back to the pool only after the function: the generated model still holds
  // the pointer until the function clears it.
  firing->m_Schedule = nullptr;
  if (fire)
    fire();
  Release(firing);
  return true;
}

void ZTJRNFI0LMB::Cancel(UMDVIUR54V* firing)
{
  if (!firing || firing->m_Schedule != this)
    return;
  RemoveAt(firing->m_HeapIndex);
  Release(firing);
}

void ZTJRNFI0LMB::Place(std::size_t index, const Entry& entry)
{
  m_Heap[index] = entry;
  entry.firing->m_HeapIndex = index;
}

void ZTJRNFI0LMB::SiftUp(std::size_t index)
{
  const Entry entry = m_Heap[index];
  while (index > 0)
  {
    const std::size_t parent = (index - 1) / 2;
    if (!Before(entry, m_Heap[parent]))
      break;
    Place(index, m_Heap[parent]);
    index = parent;
  }
  Place(index, entry);
}

void ZTJRNFI0LMB::SiftDown(std::size_t index)
{
  const Entry entry = m_Heap[index];
  const std::size_t size = m_Heap.size();
  for (;;)
  {
    std::size_t child = 2 * index + 1;
    if (child >= size)
      break;
    if (child + 1 < size && Before(m_Heap[child + 1], m_Heap[child]))
      ++child;
    if (!Before(m_Heap[child], entry))
      break;
    Place(index, m_Heap[child]);
    index = child;
  }
  Place(index, entry);
}

void ZTJRNFI0LMB::RemoveAt(std::size_t index)
{
  const Entry last = m_Heap.back();
  m_Heap.pop_back();
  if (index == m_Heap.size())
    return;
  Place(index, last);
  SiftDown(index);
  SiftUp(last.firing->m_HeapIndex);
}
