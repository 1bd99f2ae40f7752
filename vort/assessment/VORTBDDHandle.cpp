// VORTBDDHandle: probability methods and conditional probabilities on a diagram root.
#include "vort/assessment/VORTBDDHandle.h"

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/assessment/VORTBDDEntry.h"
#include "vort/assessment/VORTBDDEntryTable.h"
#include "vort/assessment/VORTBDDManager.h"
#include "vort/model/VORTListWalk.h"
#include "vort/model/VORTVariable.h"

// Turns questions about one diagram root into calls on the manager. A conditional probability is
// found without building another diagram: the states of the variables' entries are forced, the
// ordinary computation runs on the same root, and the states are then reset. Those entries are
// shared by the whole package, so while a computation runs the forcing applies to every diagram
// that uses the variable.
VORTBDDHandle::VORTBDDHandle(VORTBDDManager* manager, VORTBDDNode* root) : _manager(manager), _root(root) {
  QUILMemoryManager::TraceNew(this, "VORTBDDHandle");
}

VORTBDDHandle::~VORTBDDHandle() { QUILMemoryManager::TraceDelete(this, "VORTBDDHandle"); }

int VORTBDDHandle::ComputeSize() { return _manager->ComputeSize(_root); }

double VORTBDDHandle::ComputeProbability(int method) {
  switch (method) {
  case EXACT: return _manager->ComputeExactProbability(_root);
  case RARE_EVENT: return _manager->ComputeRareEventApproximation(_root);
  case MINCUT_UPPER_BOUND: return _manager->ComputeMincutUpperBound(_root);
  case PIVOTAL_UPPER_BOUND: return _manager->ComputePivotalUpperBound(_root);
  default: return 0.0;
  }
}

double VORTBDDHandle::ComputeConditionalProbability(VORTVariable* variable, bool value, int method) {
  // An entry is missing here only when the index is out of range; the unconditional probability is
  // then returned.
  VORTBDDEntry* entry = _manager->GetEntryTable()->GetEntry(variable->GetBDDIndex());
  if (entry == nullptr) return ComputeProbability(method);
  int state = entry->GetState();
  entry->SetState(value ? VORTBDDEntry::FORCED_TRUE : VORTBDDEntry::FORCED_FALSE);
  double p = ComputeProbability(method);
  entry->SetState(state);
  return p;
}

double VORTBDDHandle::ComputeGroupConditionalProbability(QUILList* variables, bool value, int method) {
  VORTBDDEntryTable* entries = _manager->GetEntryTable();
  int state = value ? VORTBDDEntry::FORCED_TRUE : VORTBDDEntry::FORCED_FALSE;
  VORTForEachItem(variables, [&](void* item) {
    VORTBDDEntry* entry = entries->GetEntry(static_cast<VORTVariable*>(item)->GetBDDIndex());
    if (entry != nullptr) entry->SetState(state);
  });
  double p = ComputeProbability(method);
  VORTForEachItem(variables, [&](void* item) {
    // The first pass has created the entries it could, so looking them up is enough. Earlier
    // states are not saved: a variable forced before the call comes back free.
    VORTBDDEntry* entry = entries->LookForEntry(static_cast<VORTVariable*>(item)->GetBDDIndex());
    if (entry != nullptr) entry->SetState(VORTBDDEntry::FREE);
  });
  return p;
}

// Only the entries are read, not the diagram. Probabilities 0.1 and 0.2 give 0.02, and a variable
// listed twice is multiplied in twice.
double VORTBDDHandle::ComputeGroupProbability(QUILList* variables) {
  double p = 1.0;
  VORTForEachItem(variables, [&](void* item) {
    p *= _manager->GetEntryProbability(static_cast<VORTVariable*>(item)->GetBDDIndex());
  });
  return p;
}
