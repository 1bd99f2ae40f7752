// GTSTimedConstraintGenerator: states, as difference constraints over step dates, that a
// transition t fires next and another enabled transition o only after it.
#pragma once

class GTSInterval;
class GTSTimedConstraintSystem;
class GTSTransition;
class UTArray;

class GTSTimedConstraintGenerator {
public:
  GTSTimedConstraintGenerator();
  ~GTSTimedConstraintGenerator();

  // The system is handed out at once (the caller deletes it), also on failure. The history
  // already holds the firing of t as its last entry; it is restored before returning.
  int Generate(GTSTransition* t, GTSTransition& o, UTArray& intervals, UTArray& firstSteps,
               UTArray& history, GTSTimedConstraintSystem*& system);

  // Bounds of F(b) - F(a) from the delay interval of the event fired at b.
  int GenerateTimedVariables(int a, int b, GTSInterval& interval,
                             GTSTimedConstraintSystem& system);
  // F(e) - F(b) >= 0, or > 0 when a delay on the way is not a single point.
  int GenerateLowerBoundTimedVariables(UTArray& history, UTArray& intervals, int window, int b,
                                       int e, GTSInterval* previous, GTSInterval* current,
                                       GTSTimedConstraintSystem& system);
  int ComputeFirstFiringStep(int firstT, int firstO, UTArray& history, int& window);
  int IsStrictInequality(UTArray& history, UTArray& intervals, int window, int b, int e,
                         bool& strict);
};
