// VORTChecker: checks that a fault-tree model can be assessed: definitions present, no parameter
// or gate defined through itself, and a pre-processed top gate made of flat formulas.
#pragma once

#include <vector>

class VORTDeclaration;
class VORTInterpreter;
class VORTModel;
class VORTPort;
class VORTTerm;
class VORTVariable;

// Every problem is reported through the interpreter without location, named by the
// declaration, and counted once; the checks go on after a problem. The model is left as it
// was: CheckModel uses the declarations' visit marks and clears them. Counted as "VORTChecker".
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
  // The same over the gates below the variable as already collected (VORTPort::CollectPorts
  // with VORTPort::IsNotGate, in its order); null collects them.
  void CheckPreprocessedGate(unsigned* errors, VORTVariable* variable, const std::vector<VORTPort*>* gates);

  // Depth-first search with three-colour marks (0 not visited, 1 being visited, 2 done): a
  // reference to a declaration being visited closes a loop. Parameters follow parameter
  // references, gates variable references. Iterative, so long definition chains need no stack.
  // The marks are the declarations' visit marks; CheckModel clears every one it set.
  void DetectLoopsFrom(unsigned* errors, VORTDeclaration* declaration);

private:
  // Reports code for every top-level declaration that test accepts.
  void _CheckDeclarations(unsigned* errors, VORTModel* model, int (*test)(VORTDeclaration*));
  // Sets a visit mark, remembering the declaration when it leaves 0.
  void _SetMark(VORTDeclaration* declaration, int mark);
  // Puts every remembered mark back to 0 and forgets the model.
  void _ClearMarks();

  VORTInterpreter* _interpreter;
  VORTModel* _model;
  // The declarations whose marks the loop search set.
  std::vector<VORTDeclaration*> _marked;
};
