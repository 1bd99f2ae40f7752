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
  // Immediate firings in a row at one date after which the schedule stops: transitions that
  // keep enabling each other at one date would otherwise hold the simulation at that date for
  // ever. Ten times the interactive simulator's bound, since a whole plant may react at once.
  static constexpr unsigned long long kImmediateFiringBound = 100000;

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
  // schedule, the date moves to it, then its function runs. False when there is none, and when
  // the firing would be one more immediate firing at its date than the bound allows (the
  // schedule is then stalled and fires nothing more until Clear).
  bool FireNext(double limit);
  // True once FireNext refused an immediate firing over the bound.
  bool IsStalled() const { return m_Stalled; }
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
  // Immediate firings in a row at the current date; taken back to 0 when the date moves.
  unsigned long long m_ImmediateRun = 0;
  bool m_Stalled = false;
};
