// VORTWalkObserver: what one minimal-cutset search did (choices, branches, cutsets, assignments)
// with the model figures and running time the build command adds, for the walk statistics.
#pragma once

class VORTSystem;

// Both texts are owned copies; the system is not owned. Counted as "VORTWalkObserver".
class VORTWalkObserver {
public:
  // Reset state.
  VORTWalkObserver();
  ~VORTWalkObserver();
  VORTWalkObserver(const VORTWalkObserver&) = delete;
  VORTWalkObserver& operator=(const VORTWalkObserver&) = delete;

  int GetNumberOfGates() const { return _numberOfGates; }
  void SetNumberOfGates(int n) { _numberOfGates = n; }
  int GetNumberOfBasicEvents() const { return _numberOfBasicEvents; }
  void SetNumberOfBasicEvents(int n) { _numberOfBasicEvents = n; }
  int GetNumberOfModules() const { return _numberOfModules; }
  void SetNumberOfModules(int n) { _numberOfModules = n; }
  int GetMaximumOrder() const { return _maximumOrder; }
  void SetMaximumOrder(int order) { _maximumOrder = order; }
  double GetMinimumProbability() const { return _minimumProbability; }
  void SetMinimumProbability(double p) { _minimumProbability = p; }
  int GetUnitChoices() const { return _unitChoices; }
  int GetBranchingChoices() const { return _branchingChoices; }
  int GetCutoffChoices() const { return _cutoffChoices; }
  int GetDeadEnds() const { return _deadEnds; }
  int GetCutoffs() const { return _cutoffs; }
  int GetNonMinimalCutsets() const { return _nonMinimalCutsets; }
  int GetMinimalCutsets() const { return _minimalCutsets; }
  int GetRefusedCutsets() const { return _refusedCutsets; }
  int GetAssignments() const { return _assignments; }
  // Null until set.
  const char* GetTopEventName() const { return _topEventName; }
  void SetTopEventName(const char* name);
  const char* GetRunningTime() const { return _runningTime; }
  void SetRunningTime(const char* text);
  VORTSystem* GetSystem() const { return _system; }
  void SetSystem(VORTSystem* system) { _system = system; }

  // The counts of the search.
  void CountUnitChoice() { ++_unitChoices; }
  void CountBranchingChoice() { ++_branchingChoices; }
  void CountCutoffChoice() { ++_cutoffChoices; }
  void CountDeadEnd() { ++_deadEnds; }
  void CountCutoff() { ++_cutoffs; }
  void CountNonMinimalCutset() { ++_nonMinimalCutsets; }
  void CountMinimalCutset() { ++_minimalCutsets; }
  void CountRefusedCutset() { ++_refusedCutsets; }
  void CountAssignment() { ++_assignments; }

  // Every count 0, maximum order INT_MAX, minimum probability 0, both texts released, no system.
  void Reset();

private:
  int _numberOfGates;
  int _numberOfBasicEvents;
  int _numberOfModules;
  int _maximumOrder;
  double _minimumProbability;
  int _unitChoices;
  int _branchingChoices;
  int _cutoffChoices;
  int _deadEnds;
  int _cutoffs;
  int _nonMinimalCutsets;
  int _minimalCutsets;
  int _refusedCutsets;
  int _assignments;
  char* _topEventName;
  char* _runningTime;
  VORTSystem* _system;
};
