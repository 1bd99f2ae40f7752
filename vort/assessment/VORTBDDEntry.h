// VORTBDDEntry: what the BDD package knows of one variable index: the model variable, its state,
// probability, failure intensity and weight, and the unique table of its nodes.
#pragma once

class VORTBDDEntryTable;
class VORTBDDHashTable;
class VORTVariable;

// Counted as "VORTBDDEntry".
class VORTBDDEntry {
public:
  enum State { FORCED_FALSE = 0, FORCED_TRUE = 1, FREE = 2 };

  // Free, probability 0, failure intensity 0, weight 1.0, no variable, a new hash table.
  explicit VORTBDDEntry(VORTBDDEntryTable* table);
  ~VORTBDDEntry();
  VORTBDDEntry(const VORTBDDEntry&) = delete;
  VORTBDDEntry& operator=(const VORTBDDEntry&) = delete;

  VORTBDDEntryTable* GetEntryTable() const { return _table; }
  // The basic event or module gate of this index (not owned), or null.
  VORTVariable* GetVariable() const { return _variable; }
  void SetVariable(VORTVariable* variable) { _variable = variable; }
  int GetState() const { return _state; }
  void SetState(int state) { _state = state; }
  double GetProbability() const { return _probability; }
  void SetProbability(double p) { _probability = p; }
  double GetFailureIntensity() const { return _failureIntensity; }
  void SetFailureIntensity(double w) { _failureIntensity = w; }
  double GetWeight() const { return _weight; }
  void SetWeight(double weight) { _weight = weight; }
  VORTBDDHashTable* GetHashTable() const { return _hashTable; }

private:
  VORTBDDEntryTable* _table;
  VORTVariable* _variable;
  int _state;
  double _probability;
  double _failureIntensity;
  double _weight;
  VORTBDDHashTable* _hashTable;
};
