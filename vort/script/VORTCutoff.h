// VORTCutoff: the bounds of one diagram build, read from the options and the command.
#pragma once

// Made by VORTInterpreter::NewCutoff for one build command, which deletes it. Counted as
// "VORTCutoff".
class VORTCutoff {
public:
  VORTCutoff(int maximumNumber, int maximumOrder, double minimumProbability,
             double minimumContribution, double weightScaleFactor);
  ~VORTCutoff();
  VORTCutoff(const VORTCutoff&) = delete;
  VORTCutoff& operator=(const VORTCutoff&) = delete;

  int GetMaximumNumber() const { return _maximumNumber; }
  int GetMaximumOrder() const { return _maximumOrder; }
  double GetMinimumProbability() const { return _minimumProbability; }
  double GetMinimumContribution() const { return _minimumContribution; }
  double GetMissionTime() const { return _missionTime; }
  void SetMissionTime(double missionTime) { _missionTime = missionTime; }
  double GetWeightScaleFactor() const { return _weightScaleFactor; }

private:
  int _maximumNumber;
  int _maximumOrder;
  double _minimumProbability;
  double _minimumContribution;
  double _missionTime;
  double _weightScaleFactor;
};
