// VORTBDTEntry: what the BDT package knows of one BDT index: the model variable, the system
// variable standing for it in the search, its state and probability, and a module's BDT while it
// is substituted.
#pragma once

class VORTBDTEntryTable;
struct VORTBDTNode;
class VORTSystemVariable;
class VORTVariable;

// Counted as "VORTBDTEntry".
class VORTBDTEntry {
public:
  enum State { FORCED_FALSE = 0, FORCED_TRUE = 1, FREE = 2 };

  // Free, probability 1.0, no variable, no system variable, no module root.
  explicit VORTBDTEntry(VORTBDTEntryTable* table);
  ~VORTBDTEntry();
  VORTBDTEntry(const VORTBDTEntry&) = delete;
  VORTBDTEntry& operator=(const VORTBDTEntry&) = delete;

  VORTBDTEntryTable* GetEntryTable() const { return _table; }
  // The basic event or module gate of this index (not owned), or null.
  VORTVariable* GetVariable() const { return _variable; }
  void SetVariable(VORTVariable* variable) { _variable = variable; }
  VORTSystemVariable* GetSystemVariable() const { return _systemVariable; }
  void SetSystemVariable(VORTSystemVariable* variable) { _systemVariable = variable; }
  int GetState() const { return _state; }
  void SetState(int state) { _state = state; }
  double GetProbability() const { return _probability; }
  void SetProbability(double p) { _probability = p; }
  // Copied from the variable before a listing with failure intensities; 0 at creation.
  double GetFailureIntensity() const { return _failureIntensity; }
  void SetFailureIntensity(double w) { _failureIntensity = w; }
  // Not owned: the module's handle keeps its nodes.
  VORTBDTNode* GetModuleRoot() const { return _moduleRoot; }
  void SetModuleRoot(VORTBDTNode* root) { _moduleRoot = root; }

private:
  VORTBDTEntryTable* _table;
  VORTVariable* _variable;
  VORTSystemVariable* _systemVariable;
  int _state;
  double _probability;
  VORTBDTNode* _moduleRoot;
  double _failureIntensity;
};
