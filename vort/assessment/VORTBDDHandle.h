// VORTBDDHandle: names the root of one BDD or ZBDD of the package, with the measures and the
// probability methods a handle's commands ask for.
#pragma once

#include "vort/assessment/VORTBDDNode.h"

class QUILList;
class VORTBDDManager;
class VORTVariable;

// Stands for one reference on its root, which the model handle owning it releases. Counted as
// "VORTBDDHandle".
class VORTBDDHandle {
public:
  enum Method { EXACT = 1, RARE_EVENT = 2, MINCUT_UPPER_BOUND = 3, PIVOTAL_UPPER_BOUND = 4 };

  VORTBDDHandle(VORTBDDManager* manager, VORTBDDNode* root);
  ~VORTBDDHandle();
  VORTBDDHandle(const VORTBDDHandle&) = delete;
  VORTBDDHandle& operator=(const VORTBDDHandle&) = delete;

  VORTBDDManager* GetManager() const { return _manager; }
  VORTBDDNode* GetRoot() const { return _root; }

  // Nodes of the diagram, terminals included.
  int ComputeSize();
  // 1 exact, 2 rare-event approximation, 3 mincut upper bound, 4 pivotal upper bound; others 0.0.
  double ComputeProbability(int method);
  // The probability with the variable's BDD entry forced true or false (created when absent); the
  // entry's state is put back afterwards.
  double ComputeConditionalProbability(VORTVariable* variable, bool value, int method);
  // The probability with every listed variable forced; each is left free (state 2) afterwards.
  double ComputeGroupConditionalProbability(QUILList* variables, bool value, int method);
  // The product of the entry probabilities of the listed variables (0 without entry, 1.0 for an
  // empty list).
  double ComputeGroupProbability(QUILList* variables);

private:
  VORTBDDManager* _manager;
  VORTBDDNode* _root;
};
