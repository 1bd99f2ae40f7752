// VORTCalculator: evaluates the stochastic expressions that give parameters their values and basic
// events their probabilities at a mission time, and draws the random deviates of the sensitivity
// analysis from the generator it owns.
#pragma once

class QUILList;
class QUILManagedValue;
class QUILMersenneTwisterRandomizer;
class VORTTerm;
class VORTVariable;

// Every node of an expression keeps the value of its last evaluation (the expression's own
// managed value); evaluation overwrites it. Evaluation walks with an explicit stack, so a deep
// expression never deepens the call stack. Deviates (kinds 57 to 64) keep their value across
// evaluations: only the deviate operations set it. Counted as "VORTCalculator".
class VORTCalculator {
public:
  // Creates the randomizer and reseeds it with 12345.
  VORTCalculator();
  ~VORTCalculator();
  VORTCalculator(const VORTCalculator&) = delete;
  VORTCalculator& operator=(const VORTCalculator&) = delete;

  // Owned.
  QUILMersenneTwisterRandomizer* GetRandomizer() const { return _randomizer; }

  // The expression's value after evaluating it at mission time t; null for a null expression.
  QUILManagedValue* Evaluate(VORTTerm* expression, double t);
  // The numeric value of the evaluated expression, a non-number counting as 0 and a NaN as low;
  // clamped to [low, high]. When a replacement happens the node's value becomes that real;
  // otherwise the node is left as it is (an integer stays an integer). 0 for a null expression.
  double EvaluateReal(VORTTerm* expression, double t, double low, double high);
  // EvaluateReal with the bounds 0 and 1.
  double EvaluateProbability(VORTTerm* expression, double t);
  // EvaluateReal of child n (from 1); low for a missing child.
  double EvaluateRealArgument(VORTTerm* expression, int n, double t, double low, double high);
  // The integer value of child n clamped to [0, high] (the node rewritten when clamped); 0 when
  // the child is missing or its value is not an integer.
  int EvaluateIntegerArgument(VORTTerm* expression, int n, double t, int high);

  // Deviates: every deviate of the tree gets its central value (InitializeDeviatesOfExpression)
  // or a new draw (DrawDeviates), children first, in child order. Parameter references are not
  // followed: parameters are reached through their own lists.
  void InitializeDeviatesOfExpression(VORTTerm* expression);
  // Over each parameter's definition; items without one are skipped.
  void InitializeDeviatesOfParameters(QUILList* parameters);
  // Over each basic event's probability expression; items without one are skipped.
  void InitializeDeviatesOfBasicEvents(QUILList* events);
  // Over the parameters used below the gate (VORTVariable::CollectParameters).
  void InitializeDeviates(VORTVariable* gate);
  void DrawDeviates(VORTTerm* expression);
  // The lognormal draw of one deviate (children already evaluated or not: they are evaluated).
  void DrawLognormalDeviate(VORTTerm* expression);

private:
  struct Frame;
  // Computes the value of a node of a "children" functor whose children hold their values.
  void _Compute(VORTTerm* expression, double t);
  // The clamping of EvaluateReal on a node that holds its value.
  static double _Clamp(VORTTerm* expression, double low, double high);
  // Child n's value read and clamped, without evaluating it again.
  static double _Argument(VORTTerm* expression, int n, double low, double high);
  static int _IntegerArgument(VORTTerm* expression, int n, int high);
  double _EvaluateStandby(VORTTerm* expression);
  double _EvaluatePeriodicTest(VORTTerm* expression, double t);
  // Sets the deviate's value: its central value, or a draw.
  void _SetDeviate(VORTTerm* expression, bool draw);
  void _WalkDeviates(VORTTerm* expression, bool draw);

  QUILMersenneTwisterRandomizer* _randomizer;
};

// The unavailability at t of a periodically tested component (lambda in operation, lambdaTest
// during a test, mu repair rate, tau test interval, theta first test, gamma failure caused by a
// test, pi test duration, x available during a test, sigma detection, omega failure to restart).
// Steps test by test; a fixed point (within a relative 1e-12) jumps to the last interval.
double ComputePeriodicTestUnavailability(double lambda, double lambdaTest, double mu, double tau,
                                         double theta, double gamma, double pi, bool x,
                                         double sigma, double omega, double t);
