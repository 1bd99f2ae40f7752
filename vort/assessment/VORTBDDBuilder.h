// VORTBDDBuilder: turns the formula below a variable of the target model into a BDD (plain or
// weighted), the ZBDD of the minimal cutsets of a diagram within a cutoff, or the BDD of a BDT.
#pragma once

#include "vort/assessment/VORTBDDNode.h"

class VORTBDDManager;
class VORTBDTManager;
class VORTCutoff;
class VORTHandle;
class VORTInterpreter;
class VORTOrderingManager;
class VORTTerm;
class VORTVariable;
struct VORTBDTNode;

// Every node returned carries one reference for the caller. A gate asked for more than once in
// one translation (its "ACTIVE_PARENTS_COUNT", set by CountActiveParents, is above 1) keeps its
// diagram as a BDD handle of the translation's name until its last request, which deletes that
// handle unless the keep flag is set; the top always keeps its handle. Translations walk the
// formulas with an explicit stack, so deep chains of gates never deepen the call stack. Nothing
// is reported here; a failed allocation raises QUILException. Counted as "VORTBDDBuilder".
class VORTBDDBuilder {
public:
  // No managers, no top, keep flag set.
  explicit VORTBDDBuilder(VORTInterpreter* interpreter);
  ~VORTBDDBuilder();
  VORTBDDBuilder(const VORTBDDBuilder&) = delete;
  VORTBDDBuilder& operator=(const VORTBDDBuilder&) = delete;

  VORTInterpreter* GetInterpreter() const { return _interpreter; }
  // Copied from the interpreter by the build command before each translation (not owned).
  void SetManagers(VORTBDDManager* bddManager, VORTBDTManager* bdtManager, VORTOrderingManager* orderingManager);
  VORTBDDManager* GetBDDManager() const { return _bddManager; }
  VORTBDTManager* GetBDTManager() const { return _bdtManager; }
  VORTOrderingManager* GetOrderingManager() const { return _orderingManager; }
  // Set for the length of one translation, null otherwise.
  VORTVariable* GetTopVariable() const { return _top; }
  void SetTopVariable(VORTVariable* top) { _top = top; }
  bool GetKeepIntermediateHandles() const { return _keep != 0; }
  void SetKeepIntermediateHandles(bool keep) { _keep = keep ? 1 : 0; }

  // Sets "ACTIVE_PARENTS_COUNT" on every variable below the top: the number of references to it
  // in the formulas of the distinct gates reachable from the top, plus 1 for the top.
  void CountActiveParents(VORTVariable* top);
  // The BDD of the variable: its handle of that name when it has a BDD one, else the variable of
  // its BDD index (basic event) or the translation of its definition. Null when a formula holds
  // a term kind outside 0 to 9, a not without child, or a gate met again inside its own formula.
  VORTBDDNode* BuildBDD(VORTVariable* variable, const char* name);
  VORTBDDNode* TranslateTerm(VORTTerm* term, const char* name);
  // The same with the weighted operations under the budget: a basic event heavier than the
  // budget gives the 0 terminal. An existing BDD handle of that name is returned as it is.
  VORTBDDNode* BuildWBDD(VORTVariable* variable, double budget, const char* name);
  VORTBDDNode* TranslateWeightedTerm(VORTTerm* term, double budget, const char* name);
  // The probabilities at time t of the basic events below the variable (calculator of the
  // interpreter) copied into their BDD entries, created when absent.
  void SetProbabilities(VORTVariable* variable, double t);
  // The ZBDD of the minimal cutsets of the source handle (BDD or ZBDD) within the cutoff,
  // registered as the variable's ZBDD handle of that name (which is returned). A minimum
  // contribution raises the cutoff's minimum probability to the contribution times the top's
  // probability when that is larger.
  VORTHandle* BuildWZBDDFromBDD(VORTVariable* variable, VORTHandle* source, VORTCutoff* cutoff, const char* name);
  // The BDD of the products of a BDT: 0 for null, an empty leaf or a free node, 1 for a product
  // leaf; an internal node tests the BDD index of its BDT entry's variable.
  VORTBDDNode* BuildBDDFromBDT(VORTBDTNode* node);

private:
  struct Frame;
  // One translation from a variable (term null) or from a term.
  VORTBDDNode* _Translate(VORTVariable* variable, VORTTerm* term, bool weighted, double budget, const char* name);

  VORTInterpreter* _interpreter;
  VORTBDDManager* _bddManager;
  VORTBDTManager* _bdtManager;
  VORTOrderingManager* _orderingManager;
  VORTVariable* _top;
  unsigned char _keep;
};
