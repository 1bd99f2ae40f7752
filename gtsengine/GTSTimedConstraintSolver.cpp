// GTSTimedConstraintSolver: eliminates the dates from the next-to-last down to the first,
// carrying their bounds onto the last date, until a pair of bounds on one difference decides.
#include "gtsengine/GTSTimedConstraintSolver.h"

#include "gtsengine/GTSTimedConstraint.h"
#include "gtsengine/GTSTimedConstraintSystem.h"
#include "gtsengine/GTSTimedVariable.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTVariant.h"

// Decides whether a set of bounds on differences between dates can hold together. The resolution
// takes the date with the highest identifier as its target and walks down through the others. For
// each one it compares the two bounds the target holds against that date, then adds them to the
// date's own bounds and stores the sums on the target, where later turns of the loop meet them.
// The class has no state of its own: everything is written into the system passed in, whose bounds
// are therefore changed afterwards.
GTSTimedConstraintSolver::GTSTimedConstraintSolver() {}

GTSTimedConstraintSolver::~GTSTimedConstraintSolver() {}

// With constants 3 and 5 there is room between the bounds whatever their types, and with 5 and 3
// there is none. With 5 and 5 only the difference 5 is left, which a strict bound on either side
// excludes.
bool GTSTimedConstraintSolver::AreIncompatible(GTSTimedConstraint& lower,
                                               GTSTimedConstraint& upper) {
  UTVariant cl = lower.GetLeftConstant();
  UTVariant cu = upper.GetLeftConstant();
  int order = cl.Compare(cu);
  if (order < 0) return false;
  if (order > 0 || lower.GetType() == GTSTimedConstraint::Greater) return true;
  return upper.GetType() == GTSTimedConstraint::Less;
}

// Chains two upper bounds through the eliminated date. From last - variable <= 5 and variable -
// left < 3 follows last - left < 8; the sum is strict unless both parts allow equality.
void GTSTimedConstraintSolver::EliminateOnUpperBound(GTSTimedConstraintSystem& system,
                                                     GTSTimedVariable& last,
                                                     GTSTimedVariable& variable,
                                                     GTSTimedConstraint& upper) {
  UTList bounds;
  variable.GetUpperBoundInequalities(bounds);
  int type1 = upper.GetType();
  // Type and constant are read out first because the reset at the end deletes the constraint that
  // upper refers to.
  UTVariant c1 = upper.GetLeftConstant();
  for (UTListCell* cell = bounds.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSTimedConstraint* bound = static_cast<GTSTimedConstraint*>(cell->GetItem());
    UTVariant sum;
    sum.SetAdd(c1, bound->GetLeftConstant());
    int type = (type1 == GTSTimedConstraint::LessOrEqual &&
                bound->GetType() == GTSTimedConstraint::LessOrEqual)
                   ? GTSTimedConstraint::LessOrEqual
                   : GTSTimedConstraint::Less;
    // This writes to the bounds of last only, so the list collected from variable stays valid
    // during the loop.
    system.SetUpperBoundInequality(type, bound->GetLeftVariable(), sum, &last);
  }
  // When variable has no upper bound of its own, no sum was stored and the bound stays on last.
  if (!bounds.IsEmpty()) last.ResetUpperBoundInequality(&variable);
}

// The mirror case for lower bounds: last - variable >= 2 and variable - left >= 4 give last - left
// >= 6. The constraint lower is deleted on return, so the caller must not use it again.
void GTSTimedConstraintSolver::EliminateOnLowerBound(GTSTimedConstraintSystem& system,
                                                     GTSTimedVariable& last,
                                                     GTSTimedVariable& variable,
                                                     GTSTimedConstraint& lower) {
  UTList bounds;
  variable.GetLowerBoundInequalities(bounds);
  int type1 = lower.GetType();
  UTVariant c1 = lower.GetLeftConstant();
  for (UTListCell* cell = bounds.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSTimedConstraint* bound = static_cast<GTSTimedConstraint*>(cell->GetItem());
    UTVariant sum;
    sum.SetAdd(c1, bound->GetLeftConstant());
    int type = (type1 == GTSTimedConstraint::GreaterOrEqual &&
                bound->GetType() == GTSTimedConstraint::GreaterOrEqual)
                   ? GTSTimedConstraint::GreaterOrEqual
                   : GTSTimedConstraint::Greater;
    system.SetLowerBoundInequality(type, bound->GetLeftVariable(), sum, &last);
  }
  last.ResetLowerBoundInequality(&variable);
}

int GTSTimedConstraintSolver::FourierMotkineResolution(GTSTimedConstraintSystem& system,
                                                       bool& consistent) {
  int n = system.GetNumberOfVariables();
  // A single date has no difference to test, so consistent keeps the caller's value.
  if (n < 2) return 0;
  GTSTimedVariable* last = system.GetVariable(n - 1);
  if (!last) return 0;
  // Going downwards matters: a sum stored against a date with a smaller identifier is still ahead
  // of the loop and gets its turn.
  for (int id = n - 2; id >= 0; --id) {
    GTSTimedVariable* variable = system.GetVariable(id);
    if (!variable) continue;
    GTSTimedConstraint* lower = last->LookForLowerBoundInequality(variable);
    GTSTimedConstraint* upper = last->LookForUpperBoundInequality(variable);
    if (!lower) {
      if (upper) EliminateOnUpperBound(system, *last, *variable, *upper);
    } else if (upper) {
      // The pair must be compared before any elimination, which can delete both bounds.
      if (AreIncompatible(*lower, *upper)) {
        consistent = false;
        return 0;
      }
      // A count of 1 means that the lower bound just tested is the only one last holds, and the
      // search stops here.
      if (last->GetNumberOfLowerBoundInequalities() == 1) {
        consistent = true;
        return 0;
      }
      EliminateOnUpperBound(system, *last, *variable, *upper);
      // The upper bound is gone; the lower one of the same pair is still in place.
      lower = last->LookForLowerBoundInequality(variable);
      if (lower) EliminateOnLowerBound(system, *last, *variable, *lower);
    } else if (id != 0) {
      EliminateOnLowerBound(system, *last, *variable, *lower);
    } else {
      // At identifier 0 no date is left to carry the bound to, and there is no upper bound on this
      // pair to contradict it.
      consistent = true;
      return 0;
    }
  }
  return 0;
}
