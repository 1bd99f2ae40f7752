// GTSChoicePoint: one state of the current search path: the transitions fired to reach it,
// its saved values and scheduler state, and the enabled transitions still to be tried.
#pragma once

class GTSExecutionContext;
class GTSTimedConstraintContext;
class UTList;

class GTSChoicePoint {
public:
  // Takes over the identifiers of incoming (the caller's list keeps the pointers but no longer
  // owns them), both contexts and the enabled list with its identifiers. The contexts and the
  // list may be null: a point's state is saved only once the search goes on from it (SetState).
  GTSChoicePoint(UTList& incoming, GTSExecutionContext* values,
                 GTSTimedConstraintContext* scheduler, UTList* enabled);
  ~GTSChoicePoint();

  // Appends the incoming identifiers (not copies) to the list.
  void GetIncomingTransitions(UTList& list) const;
  UTList& GetIncoming() { return *m_Incoming; }
  int GetIncomingTransitionsNumber() const;
  // Consumed from the front by the search.
  UTList* GetEnabledTransitions() const { return m_Enabled; }
  GTSExecutionContext* GetExecutionContext() const { return m_Values; }
  GTSTimedConstraintContext* GetTimedConstraintContext() const { return m_Scheduler; }
  bool HasState() const { return m_HasState; }
  // Takes over both contexts and the enabled list (with its identifiers), replacing the empty
  // ones of a point made without its state.
  void SetState(GTSExecutionContext* values, GTSTimedConstraintContext* scheduler, UTList* enabled);

  // Free callback of choice-point lists; null is ignored.
  static void Free(void* point);

private:
  GTSChoicePoint(GTSChoicePoint const&) = delete;
  GTSChoicePoint& operator=(GTSChoicePoint const&) = delete;

  UTList* m_Incoming;
  GTSExecutionContext* m_Values;
  GTSTimedConstraintContext* m_Scheduler;
  UTList* m_Enabled;
  bool m_HasState;
};
