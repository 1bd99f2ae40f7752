// ZTJRNFI0LMB: the schedule of pending firings, a binary heap ordered by date and then by
// scheduling order; each firing knows its heap slot, so a cancellation costs a logarithm too.
// The heap's entries carry their keys, so that sifting reads no firing object.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "X16IF6C9PG/UMDVIUR54V.hpp"

class ZTJRNFI0LMB
{
public:
  ZTJRNFI0LMB() = default;
  ZTJRNFI0LMB(const ZTJRNFI0LMB&) = delete;
  ZTJRNFI0LMB& operator=(const ZTJRNFI0LMB&) = delete;

  double IM54Q6ZI5RLAN = 0.0; // the current date

  // Schedules fire at the current date plus delay and stores the pending firing in *slot. A
  // negative delay counts as 0; an infinite or undefined one gives a firing that never comes.
  void V2ORMGW5RW(double delay, UMDVIUR54V** slot, void (*fire)(), double expectation);
  // A firing that never comes but can be cancelled.
  void SSNS9ZELYHG7(UMDVIUR54V** slot, void (*fire)());

  std::size_t GetPendingCount() const { return m_Heap.size(); }
  unsigned long long GetFiringCount() const { return m_Firings; }

  // Forgets every pending firing (the generated reset clears its own pointers) and sets date 0.
  void Clear();
  // Fires the earliest pending firing when its date is at most the limit: the firing leaves the
  // schedule, the date moves to it, then its function runs. False when there is none.
  bool FireNext(double limit);
  // Removes a pending firing; called through UMDVIUR54V::Y5G49WVGAPO5T.
  void Cancel(UMDVIUR54V* firing);

private:
  UMDVIUR54V* Allocate();
  void Release(UMDVIUR54V* firing);
  struct Entry
  {
    double date;
    unsigned long long order;
    UMDVIUR54V* firing;
  };
  static bool Before(const Entry& a, const Entry& b)
  {
    return a.date < b.date || (a.date == b.date && a.order < b.order);
  }
  void Place(std::size_t index, const Entry& entry);
  void SiftUp(std::size_t index);
  void SiftDown(std::size_t index);
  void RemoveAt(std::size_t index);

  std::vector<Entry> m_Heap;
  std::vector<std::unique_ptr<UMDVIUR54V>> m_Pool; // every firing object ever made
  std::vector<UMDVIUR54V*> m_Free;
  unsigned long long m_NextOrder = 0;
  unsigned long long m_Firings = 0;
};
