// GTSTimedConstraintSolver: tests a system of difference constraints for consistency by a
// Fourier-Motzkin style elimination towards the last date.
#pragma once

class GTSTimedConstraint;
class GTSTimedConstraintSystem;
class GTSTimedVariable;

class GTSTimedConstraintSolver {
public:
  GTSTimedConstraintSolver();
  ~GTSTimedConstraintSolver();

  // consistent: false when found inconsistent, true when found consistent, untouched when no
  // conclusion is reached. Always 0.
  int FourierMotkineResolution(GTSTimedConstraintSystem& system, bool& consistent);

  static bool AreIncompatible(GTSTimedConstraint& lower, GTSTimedConstraint& upper);

private:
  void EliminateOnUpperBound(GTSTimedConstraintSystem& system, GTSTimedVariable& last,
                             GTSTimedVariable& variable, GTSTimedConstraint& upper);
  void EliminateOnLowerBound(GTSTimedConstraintSystem& system, GTSTimedVariable& last,
                             GTSTimedVariable& variable, GTSTimedConstraint& lower);
};
