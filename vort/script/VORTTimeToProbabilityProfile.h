// VORTTimeToProbabilityProfile: the target of one time-to-probability computation (the accepted
// band of probabilities, the time bounds and grain) and the time and probability found.
#pragma once

// Made by the compute command, read and filled by VORTCalculator::ComputeTimeToProbability,
// deleted by the command. The accepted probabilities and the results are 0 at creation.
// Counted as "VORTTimeToProbabilityProfile".
class VORTTimeToProbabilityProfile {
public:
  VORTTimeToProbabilityProfile(double targetProbability, double probabilityMargin,
                               double timeLowerBound, double timeUpperBound, double timeGrain,
                               int quantificationMethod);
  ~VORTTimeToProbabilityProfile();
  VORTTimeToProbabilityProfile(const VORTTimeToProbabilityProfile&) = delete;
  VORTTimeToProbabilityProfile& operator=(const VORTTimeToProbabilityProfile&) = delete;

  double GetTargetProbability() const { return _targetProbability; }
  double GetProbabilityMargin() const { return _probabilityMargin; }
  double GetLowestAcceptedProbability() const { return _lowestAcceptedProbability; }
  void SetLowestAcceptedProbability(double p) { _lowestAcceptedProbability = p; }
  double GetHighestAcceptedProbability() const { return _highestAcceptedProbability; }
  void SetHighestAcceptedProbability(double p) { _highestAcceptedProbability = p; }
  double GetTimeLowerBound() const { return _timeLowerBound; }
  double GetTimeUpperBound() const { return _timeUpperBound; }
  double GetTimeGrain() const { return _timeGrain; }
  int GetQuantificationMethod() const { return _quantificationMethod; }
  double GetProbabilityFound() const { return _probabilityFound; }
  void SetProbabilityFound(double p) { _probabilityFound = p; }
  double GetTimeFound() const { return _timeFound; }
  void SetTimeFound(double t) { _timeFound = t; }

private:
  double _targetProbability;
  double _probabilityMargin;
  double _lowestAcceptedProbability;
  double _highestAcceptedProbability;
  double _timeLowerBound;
  double _timeUpperBound;
  double _timeGrain;
  int _quantificationMethod;
  double _probabilityFound;
  double _timeFound;
};
