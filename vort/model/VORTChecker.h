// VORTChecker: checks that a fault-tree model can be assessed: definitions present, no parameter
// or gate defined through itself, and a pre-processed top gate made of flat formulas.
#pragma once

class VORTDeclaration;
class VORTInterpreter;
class VORTModel;
class VORTTerm;
class VORTVariable;

// Every problem is reported through the interpreter without location, named by the
// declaration, and counted once; the checks go on after a problem. The model is changed only by
// the temporary "__LOOP_DETECTION__" marks of CheckModel. Counted as "VORTChecker".
class VORTChecker {
public:
  explicit VORTChecker(VORTInterpreter* interpreter);
  ~VORTChecker();
  VORTChecker(const VORTChecker&) = delete;
  VORTChecker& operator=(const VORTChecker&) = delete;

  VORTInterpreter* GetInterpreter() const { return _interpreter; }

  // Definitions of the top-level declarations, then loop detection.
  void CheckModel(unsigned* errors, VORTModel* model);
  void CheckEvents(unsigned* errors, VORTModel* model);
  void CheckGates(unsigned* errors, VORTModel* model);
  void CheckBasicEvents(unsigned* errors, VORTModel* model);
  void CheckHouseEvents(unsigned* errors, VORTModel* model);
  void CheckParameters(unsigned* errors, VORTModel* model);
  // On the pre-processed model: a constant top gate, else every gate below that is not flat.
  void CheckPreprocessedGate(unsigned* errors, VORTVariable* variable);

  // Depth-first search with three-colour marks (0 not visited, 1 being visited, 2 done): a
  // reference to a declaration being visited closes a loop. Parameters follow parameter
  // references, gates variable references. Iterative, so long definition chains need no stack.
  void DetectLoopsFrom(unsigned* errors, VORTDeclaration* declaration);

private:
  // Reports code for every top-level declaration that test accepts.
  void _CheckDeclarations(unsigned* errors, VORTModel* model, int (*test)(VORTDeclaration*));

  VORTInterpreter* _interpreter;
  VORTModel* _model;
};
