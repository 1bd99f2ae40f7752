// GTSTimedConstraintContext: a saved scheduling state of the timed-constraint machine, for
// going back and for restarting.
#pragma once

class UTArray;
class UTList;

class GTSTimedConstraintContext {
public:
  // Takes ownership of the array (of UTIdentifier) and of the list (not of its transitions).
  GTSTimedConstraintContext(int step, UTArray* firstSteps, UTList* timedEnabled);
  ~GTSTimedConstraintContext();

  int GetCurrentStep() const { return m_Step; }
  UTArray* GetFirstFiringSteps() const { return m_FirstSteps; }
  UTList* GetTimedEnabledTransitions() const { return m_TimedEnabled; }

  static void Free(void* context);

private:
  GTSTimedConstraintContext(GTSTimedConstraintContext const&) = delete;
  GTSTimedConstraintContext& operator=(GTSTimedConstraintContext const&) = delete;

  int m_Step;
  UTArray* m_FirstSteps;
  UTList* m_TimedEnabled;
};
