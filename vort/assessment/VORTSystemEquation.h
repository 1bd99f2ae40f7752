// VORTSystemEquation: one threshold equation of an equation system: its variable is true when at
// least k of its literals are true; with the counters the cutset search keeps on it.
#pragma once

class QUILAttributeList;
class VORTSystem;
class VORTSystemVariable;

// A literal: a system variable and a sign (1 the variable itself, 0 its negation). An empty
// literal has no variable and sign 0.
struct VORTSystemLiteral {
  VORTSystemVariable* variable;
  unsigned char sign;
};

// The literal array is owned. Counted as "VORTSystemEquation".
class VORTSystemEquation {
public:
  VORTSystemEquation();
  ~VORTSystemEquation();
  VORTSystemEquation(const VORTSystemEquation&) = delete;
  VORTSystemEquation& operator=(const VORTSystemEquation&) = delete;

  VORTSystem* GetSystem() const { return _system; }
  void SetSystem(VORTSystem* system) { _system = system; }
  int GetIndex() const { return _index; }
  void SetIndex(int index) { _index = index; }
  VORTSystemVariable* GetDefinedVariable() const { return _definedVariable; }
  void SetDefinedVariable(VORTSystemVariable* v) { _definedVariable = v; }
  int GetNumberOfLiterals() const { return _numberOfLiterals; }
  // Null when the equation has no literal.
  VORTSystemLiteral* GetLiterals() const { return _literals; }
  VORTSystemLiteral* GetFirstLiteral() const { return _firstLiteral; }
  VORTSystemLiteral* GetLastLiteral() const { return _lastLiteral; }
  int GetThreshold() const { return _threshold; }
  void SetThreshold(int k) { _threshold = k; }
  // Counter of the literals of value code c (0 to 3).
  int GetCounter(int c) const { return _counters[c]; }
  void SetCounter(int c, int n) { _counters[c] = n; }
  int GetThresholdCopy() const { return _thresholdCopy; }
  void SetThresholdCopy(int k) { _thresholdCopy = k; }
  // n - k + 1.
  int GetFalseThreshold() const { return _falseThreshold; }
  void SetFalseThreshold(int n) { _falseThreshold = n; }
  int GetPresenceCounter() const { return _presenceCounter; }
  void SetPresenceCounter(int n) { _presenceCounter = n; }
  QUILAttributeList* GetAttributes() const { return _attributes; }

  // Frees the literal array and makes one of n empty literals (none for n <= 0).
  void ResizeLiterals(int n);
  // Frees the literals; the number and the first and last pointers become 0 and null.
  void FreeLiterals();
  // The counter goes down by one; at 0 the defined variable is made present.
  void DecrementPresenceCounter();

private:
  VORTSystem* _system;
  int _index;
  VORTSystemVariable* _definedVariable;
  int _numberOfLiterals;
  VORTSystemLiteral* _literals;
  VORTSystemLiteral* _firstLiteral;
  VORTSystemLiteral* _lastLiteral;
  int _threshold;
  int _counters[4];
  int _thresholdCopy;
  int _falseThreshold;
  int _presenceCounter;
  QUILAttributeList* _attributes;
};
