// VORTMissionProfile: the mission times and curve settings of one compute command.
#pragma once

class QUILAVLTree;

// Made by VORTInterpreter::NewMissionProfile for one compute command, which deletes it. The
// times are QUILDouble items in increasing order (a value given twice is held twice), owned.
// Counted as "VORTMissionProfile".
class VORTMissionProfile {
public:
  VORTMissionProfile(bool addSingularPoints, bool smoothCurve, double smoothingRatio,
                     int quantificationMethod);
  ~VORTMissionProfile();
  VORTMissionProfile(const VORTMissionProfile&) = delete;
  VORTMissionProfile& operator=(const VORTMissionProfile&) = delete;

  bool GetAddSingularPoints() const { return _addSingularPoints; }
  bool GetSmoothCurve() const { return _smoothCurve; }
  double GetSmoothingRatio() const { return _smoothingRatio; }
  int GetQuantificationMethod() const { return _quantificationMethod; }
  QUILAVLTree* GetMissionTimes() const { return _missionTimes; }
  void AddMissionTime(double time);
  // Deletes every time.
  void ClearMissionTimes();

private:
  bool _addSingularPoints;
  bool _smoothCurve;
  double _smoothingRatio;
  int _quantificationMethod;
  QUILAVLTree* _missionTimes;
};
