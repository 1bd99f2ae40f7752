// VORTSystem: the flat, indexed form of the gate formulas below one top that the minimal-cutset
// search walks: one system variable per variable of the cone, one threshold equation per gate.
#pragma once

class QUILAVLTree;
class VORTSystemEquation;
class VORTSystemVariable;

// Variables and equations live in two arrays fixed at creation; variable i and equation j know
// the system and their index. The name index orders the variables by name and owns none.
// Counted as "VORTSystem".
class VORTSystem {
public:
  // m variables and e equations in their creation state.
  VORTSystem(int m, int e);
  // Reset, then the index and both arrays are released.
  ~VORTSystem();
  VORTSystem(const VORTSystem&) = delete;
  VORTSystem& operator=(const VORTSystem&) = delete;

  const char* GetName() const { return _name; }
  // A copy of the text (null clears it).
  void SetName(const char* name);
  QUILAVLTree* GetNameIndex() const { return _nameIndex; }
  int GetNumberOfVariables() const { return _numberOfVariables; }
  VORTSystemVariable* GetVariable(int i) const;
  int GetNumberOfEquations() const { return _numberOfEquations; }
  VORTSystemEquation* GetEquation(int j) const;
  // The variable that occurs in no equation; null before BuildOccurrences.
  VORTSystemVariable* GetTopVariable() const { return _topVariable; }
  void SetTopVariable(VORTSystemVariable* v) { _topVariable = v; }

  // Fills every variable's occurrence arrays from the equations (each in equation index order,
  // an equation once per literal) and sets the top variable (the last variable that occurs in
  // none).
  void BuildOccurrences();
  // Value codes, counters and presence counters below v, children first; marks stay set (the
  // caller clears them with ClearVisitMarks).
  void ComputeValueCodes(VORTSystemVariable* v);
  // The bound of the most probable product below v, memoised through the visit marks, which
  // stay set.
  double ComputeMaximumProbability(VORTSystemVariable* v);
  // The leaves whose model variable is a gate marked as a module.
  int CountModules();
  // Clears the working state, the links and the names of every variable and equation.
  void Reset();

private:
  char* _name;
  QUILAVLTree* _nameIndex;
  VORTSystemVariable* _variables;
  int _numberOfVariables;
  VORTSystemVariable* _topVariable;
  int _numberOfEquations;
  VORTSystemEquation* _equations;
};
