// GTSTimedConstraintInterpretedMachine: offers only the enabled transitions that can fire
// before every other enabled one, given the delays of the events fired so far.
#pragma once

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "gtsengine/GTSAbstractInterpretedMachine.h"

class GTSTimedConstraintContext;
class GTSTransition;

class GTSTimedConstraintInterpretedMachine : public GTSAbstractInterpretedMachine {
public:
  // The machine is set only on success and is not initialised; the caller owns it.
  static int Create(GTSAbstractModel* model, GTSAbstractInterpretedMachine*& machine,
                    bool keepHistory, bool noHistoryForImmediate);

  GTSTimedConstraintInterpretedMachine(GTSAbstractModel* model, GTSInterpretationContext* current,
                                       GTSInterpretationContext* observers,
                                       GTSInterpretationContext* defaults, UTArray* variableTable,
                                       UTArray* observerTable, bool keepHistory,
                                       bool noHistoryForImmediate, int eventNumber,
                                       int transitionNumber);
  ~GTSTimedConstraintInterpretedMachine() override;

  int Initialize() override;
  // 3 for a transition that is not offered (nothing changes).
  int FireTransition(int index) override;
  int GetEnabledTransitions(UTList& enabled) override;
  // Everything offered goes to timed; immediate stays untouched.
  int GetFireableTransitions(UTList& timed, UTList& immediate) override;
  int SetValueOfVariable(int index, UTVariant const& value) override;
  int Backtrack() override;
  // Each backtrack point is a context and a scheduler context: both go together.
  int ForgetOldestHistoryPoint() override;
  void ClearHistory() override;

  // The copy belongs to the caller.
  int CopySchedulerContext(GTSTimedConstraintContext*& context);
  // Restores the scheduling state; the caller restores the values first (ResetOnContext).
  int ResetOnSchedulerContext(GTSTimedConstraintContext& context);

  int GetCurrentStep() const { return m_Step; }
  // The indexes of the offered transitions, in the order GetEnabledTransitions lists them: a
  // caller that only reads them builds no identifiers.
  std::vector<int> const& GetOfferedIds() const { return m_TimedIds; }
  int GetOfferedNumber() const { return static_cast<int>(m_TimedIds.size()); }
  // False for an index out of range.
  bool IsOffered(int index) const {
    return index >= 0 && static_cast<size_t>(index) < m_Offered.size() &&
           m_Offered[static_cast<size_t>(index)] != 0;
  }
  UTArray* GetDelayIntervals() const { return m_Intervals; }
  UTArray* GetFirstFiringSteps() const { return m_FirstSteps; }
  UTArray* GetFiringHistory() const { return m_FiringHistory; }

  static void FreePairWithFirstAsIdentifier(void* pair);

private:
  int ComputeTimedEnabledTransitions();
  int IsEnabled(GTSTransition& t, std::vector<GTSTransition*> const& others, bool& passes);
  // The sets as transition ids; fired is the id of the fired transition (-1: none).
  int UpdateFirstFiringSteps(int step, int fired, std::vector<int> const& oldSet,
                             std::vector<int> const& newSet);
  // The enabled transitions from the guards, in transition order, with their ids; the lists
  // become the enabled list (its membership and token are set from them).
  int FindEnabled(std::vector<GTSTransition*>& enabled, std::vector<int>& ids);
  int RefreshEnabled(int step, GTSTransition* fired);
  // Brings the enabled list to the present state from the guard results that changed since it
  // was read (m_Added and m_Removed get the positions that came and went); false, and nothing
  // changed, when the list must be read again.
  bool ApplyGuardChanges();
  // Inserts the added positions into, and erases the removed ones from, a list in position
  // order with ids equal to positions.
  void ApplyChanges(std::vector<GTSTransition*>& list, std::vector<int>& ids) const;
  // Every enabled transition has a first firing step of 0 or more.
  bool AllEnabledHaveSteps() const;
  void PushHistory();
  // Every change of a first firing step goes here, so that a backtrack point can undo it.
  void SetFirstStep(int transition, class UTIdentifier& first, int step);
  // The first firing step of a transition id, -1 for none (or an id without one).
  int FirstStep(int transition) const {
    return transition >= 0 && transition < static_cast<int>(m_FirstStepOf.size())
               ? m_FirstStepOf[static_cast<size_t>(transition)] : -1;
  }
  void SetOffered(std::vector<GTSTransition*> offered);
  void MarkOffered();
  // Offers the enabled list: by the guard changes when the offered list already was the
  // enabled list and the enabled list was refreshed by changes, else as a copy marked afresh.
  void OfferEnabled(bool byChanges);
  bool HasBoundedEnd(GTSTransition& transition) const;
  bool HasBoundedEnd(int id, GTSTransition& transition) const;

  // The enabled transitions and those offered, in transition order (the offered ones as a
  // scheduler context gives them after a reset on it), each list with the ids of its
  // transitions: the passes of a firing over every enabled transition read only these.
  std::vector<GTSTransition*> m_Enabled;
  std::vector<int> m_EnabledIds;
  std::vector<GTSTransition*> m_TimedEnabled;
  std::vector<int> m_TimedIds;
  // The id of the transition at each position of the model's array.
  std::vector<int> m_IdAt;
  // The first firing steps by transition id, as m_FirstSteps holds them.
  std::vector<int> m_FirstStepOf;
  UTArray* m_Intervals;
  UTArray* m_FirstSteps;
  UTArray* m_FiringHistory;
  // The scheduling state at each backtrack point: the step, the offered transitions, and the
  // first firing steps as they were before each one changed after the point (a point then
  // costs the offered list and what the step after it changes).
  struct SchedulerPoint {
    unsigned long long serial;
    int step;
    // The offered list as a set of transition ids when it holds the transitions of increasing
    // ids at those positions of the model's array (it always does when built here), else as
    // it is.
    std::vector<std::uint64_t> offeredSet;
    std::vector<GTSTransition*> offered;
    std::vector<std::pair<int, int>> firstSteps;
    // Instead of the offered list: it was the enabled list read from the guards of the point's
    // state, which a step back gives again.
    bool offeredIsEnabled = false;
  };
  std::deque<SchedulerPoint> m_SchedulerHistory;
  std::vector<unsigned long long> m_FirstStepSavedIn;
  unsigned long long m_PointSerial = 0;
  int m_EventNumber;
  int m_TransitionNumber;
  // Offered transitions by index, kept in step with the offered list.
  std::vector<char> m_Offered;
  // The indexes marked in m_Offered.
  std::vector<int> m_MarkedIds;
  // Scratch of UpdateFirstFiringSteps: the transitions of the new set by id.
  std::vector<char> m_InNew;
  // By transition id: 1 when the delay interval of its event has a bounded end, 2 when not,
  // 0 not known yet.
  mutable std::vector<char> m_BoundedEnd;
  // True when every event has a delay interval, so that no constraint system can fail.
  bool m_AllIntervals;

  // Upkeep of the enabled list in proportion to what a firing changes, used when the
  // transition at each position has that position as id. The list was read from the stepper's
  // guard results of this token (0: read it again); its membership by position; how many of
  // its transitions have a delay with a bounded end.
  bool m_IdsArePositions = false;
  unsigned long long m_GuardToken = 0;
  std::vector<char> m_EnabledAt;
  int m_BoundedEnabled = 0;
  // Every enabled transition has a first firing step of 0 or more: with no enabled delay of
  // bounded end, every enabled transition is then offered.
  bool m_StepsKnown = false;
  // The offered list is the enabled list, and its marks in m_Offered are exact but may not be
  // listed in m_MarkedIds (m_MarksListed false: a full marking clears every mark).
  bool m_OfferedIsEnabled = false;
  bool m_MarksListed = true;
  // The last refresh of the enabled list went by the changes in m_Added and m_Removed.
  bool m_RefreshedByChanges = false;
  std::vector<int> m_Changes;
  std::vector<int> m_Added;
  std::vector<int> m_Removed;
};
