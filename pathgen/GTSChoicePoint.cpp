// GTSChoicePoint: a saved state of the search; it owns everything it holds.
#include "pathgen/GTSChoicePoint.h"

#include "gtsengine/GTSExecutionContext.h"
#include "gtsengine/GTSTimedConstraintContext.h"
#include "utility/UTIdentifier.h"
#include "utility/UTList.h"

GTSChoicePoint::GTSChoicePoint(UTList& incoming, GTSExecutionContext* values,
                               GTSTimedConstraintContext* scheduler, UTList* enabled)
    : m_Incoming(new UTList()), m_Values(values), m_Scheduler(scheduler),
      m_Enabled(enabled ? enabled : new UTList()), m_HasState(values && scheduler) {
  m_Incoming->Append(incoming);
}

void GTSChoicePoint::SetState(GTSExecutionContext* values, GTSTimedConstraintContext* scheduler,
                              UTList* enabled) {
  delete m_Values;
  delete m_Scheduler;
  m_Enabled->DeleteWithItems(UTIdentifier::Free);
  m_Values = values;
  m_Scheduler = scheduler;
  m_Enabled = enabled ? enabled : new UTList();
  m_HasState = values && scheduler;
}

GTSChoicePoint::~GTSChoicePoint() {
  m_Incoming->DeleteWithItems(UTIdentifier::Free);
  m_Enabled->DeleteWithItems(UTIdentifier::Free);
  delete m_Values;
  delete m_Scheduler;
}

void GTSChoicePoint::GetIncomingTransitions(UTList& list) const { list.Append(*m_Incoming); }

int GTSChoicePoint::GetIncomingTransitionsNumber() const { return m_Incoming->GetItemNumber(); }

void GTSChoicePoint::Free(void* point) { delete static_cast<GTSChoicePoint*>(point); }
