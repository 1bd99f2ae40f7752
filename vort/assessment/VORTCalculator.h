// VORTCalculator: evaluates the stochastic expressions that give parameters their values and basic
// events their probabilities at a mission time, and draws the random deviates of the sensitivity
// analysis from the generator it owns.
#pragma once

class QUILCurve;
class QUILList;
class QUILManagedValue;
class QUILMersenneTwisterRandomizer;
class VORTFailureIntensityCurve;
class VORTHandle;
class VORTMissionProfile;
class VORTTerm;
class VORTTimeToProbabilityProfile;
class VORTVariable;

// Every node of an expression keeps the value of its last evaluation (the expression's own
// managed value); evaluation overwrites it. Evaluation walks with an explicit stack, so a deep
// expression never deepens the call stack. Deviates (kinds 57 to 64) keep their value across
// evaluations: only the deviate operations set it. Counted as "VORTCalculator".
class VORTCalculator {
public:
  // Importance measures, in the column order of the importance tables.
  enum ImportanceMeasure {
    PR = 0, CPR1, CPR0, MIF, CIF, DIF, RAW, RRW, FVF, DIM, BPF, NUMBER_OF_IMPORTANCE_MEASURES
  };
  // Every measure selected, for ComputeImportanceMeasures.
  static const unsigned ALL_IMPORTANCE_MEASURES = (1u << NUMBER_OF_IMPORTANCE_MEASURES) - 1;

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

  // Importance measures at the time the basic events were last computed for (their probabilities,
  // and their failure intensities when BPF is asked for, then SetBasicEventProbabilities). A
  // quotient whose denominator is exactly 0 gives 0.0.
  // The title of a measure ("Pr", "CPr1", ... "BPF"); null outside the table.
  static const char* GetImportanceMeasureTitle(int measure);
  // The top's cached probability when in [0, 1], else the diagram's with the handle's method,
  // then cached on the top; -1.0 for a system handle or a null handle.
  double ComputeTopProbability(VORTHandle* handle);
  // measures[m] for every m whose bit (1 << m) is set in selection, 0.0 for the others;
  // measures has NUMBER_OF_IMPORTANCE_MEASURES slots. The conditional probabilities and MIF are
  // cached on the event, the sum of MIF and W on the top, so a table over n events costs 2n
  // conditional computations of the diagram.
  void ComputeImportanceMeasures(VORTHandle* handle, VORTVariable* event, double* measures,
                                 unsigned selection = ALL_IMPORTANCE_MEASURES);
  // The same for the group of listed basic events taken together (forced all true, all false).
  // The group caches of the handle do not remember the group: clear them between groups.
  void ComputeGroupImportanceMeasures(VORTHandle* handle, QUILList* group, double* measures,
                                      unsigned selection = ALL_IMPORTANCE_MEASURES);

  // Failure intensities and curves.
  // The failure rate of an expression just evaluated at t, read from the values its evaluation
  // left in the nodes (parameter definitions included).
  double ComputeFailureRate(VORTTerm* expression, double t);
  // Each event's cached probability Q and failure intensity w at max(0, t).
  void ComputeFailureIntensitiesOfBasicEvents(QUILList* events, double t);
  // Points at every mission time, then at the singular times of periodic tests and where
  // smoothing asks, as the profile says.
  void ComputeProbabilityCurve(VORTHandle* handle, VORTMissionProfile* profile, QUILCurve* curve);
  // Computes and adds the point at that time unless the curve has one at exactly that time.
  void AddProbabilityPoint(VORTHandle* handle, double time, QUILCurve* curve);
  // Points around every test of the periodic tests of the expression that lie in [start, end].
  void AddProbabilitySingularPoints(VORTHandle* handle, VORTTerm* expression, double start,
                                    double end, QUILCurve* curve);
  // Adds midpoints between points more than 0.1 apart where linear interpolation misses the
  // probability by more than the ratio (relative).
  void SmoothProbabilityCurve(VORTHandle* handle, double ratio, QUILCurve* curve);
  void AddFailureIntensityPoint(VORTHandle* handle, double time, VORTFailureIntensityCurve* curve);
  // As AddProbabilitySingularPoints over [0, end].
  void AddFailureIntensitySingularPoints(VORTHandle* handle, VORTTerm* expression, double end,
                                         VORTFailureIntensityCurve* curve);
  // As SmoothProbabilityCurve; the test compares probabilities.
  void SmoothFailureIntensityCurve(VORTHandle* handle, double ratio, VORTFailureIntensityCurve* curve);
  // Bisection between the times lower and upper, whose probabilities the caller has found to lie
  // on either side of the profile's accepted band, down to the profile's time grain or until the
  // midpoint no longer differs from a bound; stores the time and probability found.
  void ComputeTimeToProbability(VORTHandle* handle, VORTTimeToProbabilityProfile* profile,
                                double lower, double upper);

  // Sensitivity: tries draws of every deviate of the handle's parameters and basic events, each
  // followed by the top probability at t. The top's measure receives the probabilities (with
  // quantiles and 20 x bins bins, none for 0); when their flags are set, each parameter's
  // measure its values and each basic event's its probabilities (sums only). The deviates keep
  // the last draw. The generator is not reseeded: analyses continue its sequence.
  void ComputeSensitivity(VORTHandle* handle, double t, int tries, int quantiles, int bins,
                          bool parameterSensitivity, bool basicEventSensitivity);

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
  // The point of a failure-intensity curve at a time: failure intensities of the basic events,
  // then the top probability and failure intensity.
  void _ComputeFailureIntensityAt(VORTHandle* handle, double t, double* probability,
                                  double* failureIntensity);

  QUILMersenneTwisterRandomizer* _randomizer;
};

// The unavailability at t of a periodically tested component (lambda in operation, lambdaTest
// during a test, mu repair rate, tau test interval, theta first test, gamma failure caused by a
// test, pi test duration, x available during a test, sigma detection, omega failure to restart).
// Steps test by test; a fixed point (within a relative 1e-12) jumps to the last interval.
double ComputePeriodicTestUnavailability(double lambda, double lambdaTest, double mu, double tau,
                                         double theta, double gamma, double pi, bool x,
                                         double sigma, double omega, double t);
