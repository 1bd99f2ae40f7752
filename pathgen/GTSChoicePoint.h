// GTSChoicePoint: one state of the current search path: the transitions fired to reach it,
// where the machine's history stood in it, and the offered transitions still to be tried.
#pragma once

#include <cstddef>
#include <vector>

class UTList;

class GTSChoicePoint {
public:
  // Takes over the identifiers of incoming (the caller's list keeps the pointers but no longer
  // owns them). historyLength is the machine's number of backtrack points in the point's
  // state: going back to the point undoes every point above it.
  GTSChoicePoint(UTList& incoming, int historyLength);
  ~GTSChoicePoint();

  // Appends the incoming identifiers (not copies) to the list.
  void GetIncomingTransitions(UTList& list) const;
  UTList& GetIncoming() { return *m_Incoming; }
  int GetIncomingTransitionsNumber() const;
  int GetHistoryLength() const { return m_HistoryLength; }
  // True once the search went on from the point: its offered transitions are listed.
  bool IsExpanded() const { return m_Expanded; }
  // Lists the offered transitions (by index, in the machine's order), once.
  void SetOffered(std::vector<int> offered);
  bool HasNext() const { return m_Next < m_Offered.size(); }
  // The next transition to try, taken from the front; HasNext must hold.
  int TakeNext() { return m_Offered[m_Next++]; }

  // Free callback of choice-point lists; null is ignored.
  static void Free(void* point);

private:
  GTSChoicePoint(GTSChoicePoint const&) = delete;
  GTSChoicePoint& operator=(GTSChoicePoint const&) = delete;

  UTList* m_Incoming;
  int m_HistoryLength;
  bool m_Expanded;
  std::vector<int> m_Offered;
  size_t m_Next;
};
