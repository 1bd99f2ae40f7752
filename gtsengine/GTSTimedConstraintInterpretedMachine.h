// GTSTimedConstraintInterpretedMachine: offers only the enabled transitions that can fire
// before every other enabled one, given the delays of the events fired so far.
#pragma once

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
  // The offered transitions (GTSTransition items, not owned), in the order GetEnabledTransitions
  // lists them: a caller that only reads them builds no identifiers.
  UTList* GetOfferedTransitions() const { return m_TimedEnabled; }
  int GetOfferedNumber() const;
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
  int IsEnabled(GTSTransition& t, UTList& others, bool& passes);
  int UpdateFirstFiringSteps(int step, GTSTransition* fired, UTList& oldSet, UTList& newSet);
  int RefreshEnabled(int step, GTSTransition* fired);
  void PushHistory();
  // Every change of a first firing step goes here, so that a backtrack point can undo it.
  void SetFirstStep(int transition, class UTIdentifier& first, int step);
  void MarkOffered();
  bool HasBoundedEnd(GTSTransition& transition) const;

  UTList* m_Enabled;
  UTList* m_TimedEnabled;
  UTArray* m_Intervals;
  UTArray* m_FirstSteps;
  UTArray* m_FiringHistory;
  // The scheduling state at each backtrack point: the step, the offered transitions, and the
  // first firing steps as they were before each one changed after the point (a point then
  // costs the offered list and what the step after it changes).
  struct SchedulerPoint {
    unsigned long long serial;
    int step;
    std::vector<GTSTransition*> offered;
    std::vector<std::pair<int, int>> firstSteps;
  };
  std::deque<SchedulerPoint> m_SchedulerHistory;
  std::vector<unsigned long long> m_FirstStepSavedIn;
  unsigned long long m_PointSerial = 0;
  int m_EventNumber;
  int m_TransitionNumber;
  // Offered transitions by index, kept in step with the offered list.
  std::vector<char> m_Offered;
  // True when every event has a delay interval, so that no constraint system can fail.
  bool m_AllIntervals;
};
