// VORTCalculator: evaluates the stochastic expressions that give parameters their values and basic
// events their probabilities at a mission time, and draws the random deviates of the sensitivity
// analysis from the generator it owns.
#pragma once

class QUILList;
class QUILManagedValue;
class QUILMersenneTwisterRandomizer;
class VORTHandle;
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

  // Probabilities at a mission time. Cached measures read -1.0 when not computed; a cached
  // probability is reused only when it lies in [0, 1].
  // The cached measures of the handle's basic events and top back to -1.0, and its group caches.
  void ClearCachedValues(VORTHandle* handle);
  // In list order, so a parameter sees the values of those listed before it; a parameter without
  // definition gets the real 0.0.
  void ComputeValuesOfParameters(QUILList* parameters, double t);
  // EvaluateProbability of each event's probability expression; 1.0 without one.
  void ComputeProbabilitiesOfBasicEvents(QUILList* events, double t);
  // Parameters below the gate, then the probabilities of the basic events below it (kinds 301
  // and 302), their cached measures and the gate's own reset first. Null is ignored.
  void ComputeProbabilities(VORTVariable* gate, double t);
  // The probability of the handle's top at t (parameters, basic events, entries of the diagram,
  // then the diagram), cached on the top; -1.0 for a system handle or a null handle.
  double ComputeProbability(VORTHandle* handle, double t);
  // The handle's cached group probability when in [0, 1]; otherwise the product of the entry
  // probabilities of the listed variables (0.0 without entry, 1.0 for an empty or null list),
  // then cached. A system handle gives its cache unchanged.
  double ComputeProbabilityOfGroup(VORTHandle* handle, QUILList* variables);

  // Term statistics. counts has a slot for every kind that can occur below the term (the
  // connectives 2 to 9 are followed; references and constants are counted, not followed).
  static void CountTermKinds(VORTTerm* term, int* counts);
  // 0 unless a gate (303); else its integer attribute "__DEPTH__", computed and stored when
  // absent. Null gives 0.
  static int ComputeDepth(VORTVariable* variable);
  // A reference: the depth of the referred variable (0 when unresolved); a connective: 1 plus the
  // greatest depth of its children (1 without children); 0 otherwise. Walks with an explicit
  // stack, storing "__DEPTH__" on every gate it reaches.
  static int ComputeTermDepth(VORTTerm* term);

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
