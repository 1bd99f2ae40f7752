// VORTSystemVariable: a variable of an equation system: its model variable, its defining
// equation (none for a leaf), the equations it occurs in, and the value code, presence flag and
// bound that the cutset search reads and changes.
#pragma once

class QUILAttributeList;
class VORTSystem;
class VORTSystemEquation;
class VORTVariable;

// The name and both occurrence arrays are owned; the model variable and the equations are not.
// Every walk here uses an explicit stack, so chains of any length keep the call stack flat.
// Counted as "VORTSystemVariable".
class VORTSystemVariable {
public:
  // Value codes: free false by default, free true by default, false, true.
  enum ValueCode { FREE_FALSE = 0, FREE_TRUE = 1, FALSE_VALUE = 2, TRUE_VALUE = 3 };

  VORTSystemVariable();
  ~VORTSystemVariable();
  VORTSystemVariable(const VORTSystemVariable&) = delete;
  VORTSystemVariable& operator=(const VORTSystemVariable&) = delete;

  VORTSystem* GetSystem() const { return _system; }
  void SetSystem(VORTSystem* system) { _system = system; }
  int GetIndex() const { return _index; }
  void SetIndex(int index) { _index = index; }
  const char* GetName() const { return _name; }
  // A copy of the text (null clears it).
  void SetName(const char* name);
  VORTVariable* GetVariable() const { return _variable; }
  void SetVariable(VORTVariable* variable) { _variable = variable; }
  // Null for a leaf.
  VORTSystemEquation* GetEquation() const { return _equation; }
  void SetEquation(VORTSystemEquation* equation) { _equation = equation; }
  int GetNumberOfPositiveOccurrences() const { return _numberOfPositiveOccurrences; }
  void SetNumberOfPositiveOccurrences(int n) { _numberOfPositiveOccurrences = n; }
  VORTSystemEquation** GetPositiveOccurrences() const { return _positiveOccurrences; }
  int GetNumberOfNegativeOccurrences() const { return _numberOfNegativeOccurrences; }
  void SetNumberOfNegativeOccurrences(int n) { _numberOfNegativeOccurrences = n; }
  VORTSystemEquation** GetNegativeOccurrences() const { return _negativeOccurrences; }
  double GetProbability() const { return _probability; }
  void SetProbability(double p) { _probability = p; }
  double GetGreatestProductProbability() const { return _greatestProductProbability; }
  void SetGreatestProductProbability(double p) { _greatestProductProbability = p; }
  int GetVisitMark() const { return _visitMark; }
  void SetVisitMark(int mark) { _visitMark = mark; }
  int GetValueCode() const { return _valueCode; }
  void SetValueCode(int code) { _valueCode = code; }
  int GetQueuedValue() const { return _queuedValue; }
  void SetQueuedValue(int value) { _queuedValue = value; }
  // The working int after the queued value.
  int GetQueuedLevel() const { return _queuedLevel; }
  void SetQueuedLevel(int level) { _queuedLevel = level; }
  unsigned char GetPresence() const { return _presence; }
  void SetPresence(unsigned char presence) { _presence = presence; }
  int GetBDTIndex() const { return _bdtIndex; }
  void SetBDTIndex(int index) { _bdtIndex = index; }
  // Working field of the cutset search.
  int GetSearchIndex() const { return _searchIndex; }
  void SetSearchIndex(int index) { _searchIndex = index; }
  QUILAttributeList* GetAttributes() const { return _attributes; }
  int GetActivity() const { return _activity; }
  void SetActivity(int activity) { _activity = activity; }
  double GetBound() const { return _bound; }
  void SetBound(double bound) { _bound = bound; }

  // Frees both occurrence arrays and makes zero-filled ones of the current counts (none for 0).
  void AllocateOccurrences();
  // Frees both occurrence arrays; the counts become 0.
  void FreeOccurrences();
  // Presence propagation through the occurrences: a defined variable is made present when its
  // equation's counter reaches 0 and absent when it rises from 0 to 1. A variable's flag is
  // written after its occurrences are processed. Nothing when the flag already has the value.
  void MakePresent();
  void MakeAbsent();
  // Clears the mark of this variable and of every variable below it reached through marked
  // variables.
  void ClearVisitMarks();

  // The order of the system's name index: strcmp of the names, a missing name first.
  static int CompareByName(void* a, void* b);
  // The value code of a literal of sign s over a variable of code c.
  static int LiteralValueCode(int c, unsigned char sign) { return sign ? c : (c ^ 1); }

private:
  VORTSystem* _system;
  int _index;
  char* _name;
  VORTVariable* _variable;
  VORTSystemEquation* _equation;
  int _numberOfPositiveOccurrences;
  VORTSystemEquation** _positiveOccurrences;
  int _numberOfNegativeOccurrences;
  VORTSystemEquation** _negativeOccurrences;
  double _probability;
  double _greatestProductProbability;
  int _visitMark;
  int _valueCode;
  int _queuedValue;
  int _queuedLevel;
  unsigned char _presence;
  int _bdtIndex;
  int _searchIndex;
  QUILAttributeList* _attributes;
  int _activity;
  double _bound;
};
