// GTSTimedConstraintGenerator: the date of step k is the variable "F" k. Only the firings
// since the earliest first firing step concerned (the window) enter a system.
#include "gtsengine/GTSTimedConstraintGenerator.h"

#include <initializer_list>

#include "gtscore/GTSEvent.h"
#include "gtscore/GTSTransition.h"
#include "gtsengine/GTSInterval.h"
#include "gtsengine/GTSTimedConstraint.h"
#include "gtsengine/GTSTimedConstraintSystem.h"
#include "utility/UTArray.h"
#include "utility/UTIdentifier.h"
#include "utility/UTPair.h"
#include "utility/UTString.h"
#include "utility/UTVariant.h"

namespace {

// Turns a firing history and one candidate transition into a system of bounds on differences
// between step dates. Generate first finds the window, then adds for each firing in it the bounds
// of its interval and its order after the preceding step, and last does the same for the candidate
// as step n + 1. History entry i pairs a first firing step with the transition fired, whose date
// is step i + 1. Dates are looked up by name before being added, so constraints that share a step
// share its variable.
GTSTimedVariable* Date(GTSTimedConstraintSystem& system, int step) {
  UTString name("F");
  name.Append(UTString::ToString(step));
  GTSTimedVariable* variable = system.LookForVariable(name);
  return variable ? variable : system.AddVariable(name);
}

// Intervals are indexed by event id, not by transition id; a transition without event has none.
GTSInterval* IntervalOf(UTArray& intervals, GTSTransition* transition) {
  if (!transition || !transition->GetEvent()) return nullptr;
  return static_cast<GTSInterval*>(intervals.GetCell(transition->GetEvent()->GetId()));
}

// Null outside the history, which lets callers ask for entry n - 1 of an empty one.
UTPair* Entry(UTArray& history, int i) {
  if (i < 0 || i >= history.GetItemNumber()) return nullptr;
  return static_cast<UTPair*>(history.GetCell(i));
}

}  // namespace

GTSTimedConstraintGenerator::GTSTimedConstraintGenerator() {}

GTSTimedConstraintGenerator::~GTSTimedConstraintGenerator() {}

// Bounds date b minus date a by the interval. Returns 2 when a date variable cannot be had, and 1
// for an interval infinite on both sides.
int GTSTimedConstraintGenerator::GenerateTimedVariables(int a, int b, GTSInterval& interval,
                                                        GTSTimedConstraintSystem& system) {
  GTSTimedVariable* left = Date(system, a);
  GTSTimedVariable* right = Date(system, b);
  if (!left || !right) return 2;
  double point = 0.0;
  // A fixed delay needs two closed bounds: with point 3, the difference is >= 3 and <= 3, hence
  // exactly 3.
  if (interval.IsSingleton(point)) {
    system.SetLowerBoundInequality(GTSTimedConstraint::GreaterOrEqual, left, UTVariant(point),
                                   right);
    system.SetUpperBoundInequality(GTSTimedConstraint::LessOrEqual, left, UTVariant(point),
                                   right);
    return 0;
  }
  if (interval.IsPositive()) {
    system.SetLowerBoundInequality(GTSTimedConstraint::Greater, left,
                                   UTVariant(interval.GetStartTime()), right);
    return 0;
  }
  if (interval.IsInfinity()) return 1;
  // The remaining bounds are strict and an infinite end adds none: from 2 to 5 gives 2 <
  // difference < 5.
  if (!interval.GetStartInfinity()) {
    system.SetLowerBoundInequality(GTSTimedConstraint::Greater, left,
                                   UTVariant(interval.GetStartTime()), right);
  }
  if (!interval.GetEndInfinity()) {
    system.SetUpperBoundInequality(GTSTimedConstraint::Less, left,
                                   UTVariant(interval.GetEndTime()), right);
  }
  return 0;
}

// Walks back from both steps through first firing steps. If every delay met is a single point, the
// dates are sums of fixed delays and may coincide, so strict stays false; one wider interval makes
// it true.
int GTSTimedConstraintGenerator::IsStrictInequality(UTArray& history, UTArray& intervals,
                                                    int window, int b, int e, bool& strict) {
  strict = false;
  for (int start : {b, e}) {
    // Each firing goes back to a strictly earlier first firing step, so the walk ends.
    int step = start;
    while (step > window) {
      // The firing dated step is entry step - 1. With window 0 and entry 2 starting from step 1,
      // the walk from 3 reads entry 2, then entry 0.
      UTPair* entry = Entry(history, step - 1);
      if (!entry || !entry->GetFirst() || !entry->GetSecond()) return 1;
      GTSInterval* interval =
          IntervalOf(intervals, static_cast<GTSTransition*>(entry->GetSecond()));
      if (!interval) return 1;
      if (!interval->IsSingleton()) {
        strict = true;
        return 0;
      }
      int first = static_cast<UTIdentifier*>(entry->GetFirst())->GetId();
      // Ends the walk on an entry that does not go back, which would otherwise loop forever.
      if (first >= step) break;
      step = first;
    }
  }
  return 0;
}

int GTSTimedConstraintGenerator::GenerateLowerBoundTimedVariables(
    UTArray& history, UTArray& intervals, int window, int b, int e, GTSInterval* previous,
    GTSInterval* current, GTSTimedConstraintSystem& system) {
  GTSTimedVariable* left = Date(system, b);
  GTSTimedVariable* right = Date(system, e);
  if (!left || !right) return 2;
  // Strict unless shown otherwise: equal dates are allowed only when the current interval is a
  // single point and, if there is a previous firing, its interval is one too and the walk finds no
  // other kind.
  bool strict = true;
  if (!previous) {
    strict = !(current && current->IsSingleton());
  } else if (previous->IsSingleton() && current && current->IsSingleton()) {
    int code = IsStrictInequality(history, intervals, window, b, e, strict);
    if (code != 0) return code;
  }
  system.SetLowerBoundInequality(
      strict ? GTSTimedConstraint::Greater : GTSTimedConstraint::GreaterOrEqual, left,
      UTVariant(0), right);
  return 0;
}

// Starts from the smaller of the two first steps and lowers the window to the smallest first step
// scanned. With first steps 2 and 4 and five entries, entries 2 and 3 are read; if entry 3 goes
// back to 1, the window becomes 1.
int GTSTimedConstraintGenerator::ComputeFirstFiringStep(int firstT, int firstO, UTArray& history,
                                                        int& window) {
  int start = firstT < firstO ? firstT : firstO;
  if (start < 0) start = 0;
  window = start;
  int last = history.GetItemNumber() - 1;
  for (int i = start; i < last; ++i) {
    UTPair* entry = Entry(history, i);
    if (!entry || !entry->GetFirst()) return 1;
    int first = static_cast<UTIdentifier*>(entry->GetFirst())->GetId();
    if (first < window) window = first;
  }
  if (window < 0) window = 0;
  return 0;
}

int GTSTimedConstraintGenerator::Generate(GTSTransition* t, GTSTransition& o,
                                          UTArray& intervals, UTArray& firstSteps,
                                          UTArray& history, GTSTimedConstraintSystem*& system) {
  // Assigned before any check, so the caller receives a system to dispose of even when the code is
  // not 0.
  system = new GTSTimedConstraintSystem();
  UTIdentifier* firstOStep = static_cast<UTIdentifier*>(firstSteps.GetCell(o.GetId()));
  if (!firstOStep) return 1;
  int firstO = firstOStep->GetId();
  // Without t, or without a step for it, 0 makes the window start at the beginning of the history.
  int firstT = 0;
  if (t) {
    UTIdentifier* step = static_cast<UTIdentifier*>(firstSteps.GetCell(t->GetId()));
    if (step) firstT = step->GetId();
  }
  int window = 0;
  if (ComputeFirstFiringStep(firstT, firstO, history, window) != 0) return 1;

  int n = history.GetItemNumber();
  for (int i = window; i < n; ++i) {
    UTPair* entry = Entry(history, i);
    if (!entry || !entry->GetFirst() || !entry->GetSecond()) return 1;
    int f = static_cast<UTIdentifier*>(entry->GetFirst())->GetId();
    GTSTransition* fired = static_cast<GTSTransition*>(entry->GetSecond());
    GTSInterval* interval = IntervalOf(intervals, fired);
    if (!interval) return 1;
    // For i = 4 and f = 2, this bounds F5 - F2.
    int code = GenerateTimedVariables(f, i + 1, *interval, *system);
    if (code != 0) return code;
    // When i equals f, the interval has already bounded this same pair of consecutive dates.
    if (i != f) {
      GTSInterval* previous = nullptr;
      if (i > 0) {
        UTPair* before = Entry(history, i - 1);
        if (!before || !before->GetSecond()) return 1;
        previous = IntervalOf(intervals, static_cast<GTSTransition*>(before->GetSecond()));
      }
      code = GenerateLowerBoundTimedVariables(history, intervals, window, i, i + 1, previous,
                                              interval, *system);
      if (code != 0) return code;
    }
  }

  GTSInterval* intervalO = IntervalOf(intervals, &o);
  if (!intervalO) return 1;
  int code = GenerateTimedVariables(firstO, n + 1, *intervalO, *system);
  if (code != 0) return code;

  UTPair* lastEntry = Entry(history, n - 1);
  GTSInterval* intervalT =
      lastEntry ? IntervalOf(intervals, static_cast<GTSTransition*>(lastEntry->GetSecond()))
                : nullptr;
  // The candidate is entered as entry n for a moment, because the strictness walk from step n + 1
  // reads that entry. Both objects are locals, so the entry must be removed before any return; the
  // code is therefore kept and returned after the removal.
  UTIdentifier firstOCopy(firstO);
  UTPair pending(&firstOCopy, &o);
  history.SetCell(n, &pending);
  code = GenerateLowerBoundTimedVariables(history, intervals, window, n, n + 1, intervalT,
                                          intervalO, *system);
  history.RemoveItem(n);
  return code;
}
