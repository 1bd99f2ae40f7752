// GTSChoicePoint: a state of the search path; it owns its incoming identifiers.
#include "pathgen/GTSChoicePoint.h"

#include <utility>

#include "utility/UTIdentifier.h"
#include "utility/UTList.h"

// Stores what the search needs to return to one state: the identifiers that led there, freed with
// their list by the destructor, and the offered indices, walked by m_Next.
GTSChoicePoint::GTSChoicePoint(UTList& incoming, int historyLength)
    : m_Incoming(new UTList()), m_HistoryLength(historyLength), m_Expanded(false), m_Next(0) {
  m_Incoming->Append(incoming);
}

GTSChoicePoint::~GTSChoicePoint() { m_Incoming->DeleteWithItems(UTIdentifier::Free); }

// A point with an empty offer still counts as expanded, and HasNext is then false at once.
void GTSChoicePoint::SetOffered(std::vector<int> offered) {
  m_Offered = std::move(offered);
  m_Next = 0;
  m_Expanded = true;
}

void GTSChoicePoint::GetIncomingTransitions(UTList& list) const { list.Append(*m_Incoming); }

int GTSChoicePoint::GetIncomingTransitionsNumber() const { return m_Incoming->GetItemNumber(); }

void GTSChoicePoint::Free(void* point) { delete static_cast<GTSChoicePoint*>(point); }
