// VORTBDTBuilder: the operations around the search: BDT entries below a gate, substitution of
// the modules' cutsets, and the BDT of the minimal products of a BDD or ZBDD.
#include "vort/assessment/VORTBDTBuilder.h"

#include <vector>

#include "quil/src/Containers/QUILList.h"
#include "vort/assessment/VORTBDDEntry.h"
#include "vort/assessment/VORTBDDEntryTable.h"
#include "vort/assessment/VORTBDDManager.h"
#include "vort/assessment/VORTBDDNode.h"
#include "vort/assessment/VORTBDTEntry.h"
#include "vort/assessment/VORTBDTEntryTable.h"
#include "vort/assessment/VORTBDTHandle.h"
#include "vort/assessment/VORTBDTManager.h"
#include "vort/assessment/VORTMinimalCutset.h"
#include "vort/assessment/VORTModuleRecord.h"
#include "vort/assessment/VORTSystem.h"
#include "vort/assessment/VORTSystemVariable.h"
#include "vort/model/VORTHandle.h"
#include "vort/model/VORTListWalk.h"
#include "vort/model/VORTVariable.h"
#include "vort/script/VORTCutoff.h"
#include "vort/script/VORTInterpreter.h"

void VORTBDTBuilder::InitializeEntries(VORTVariable* gate) {
  if (gate == nullptr) return;
  if (_interpreter != nullptr) _bdtManager = _interpreter->GetBDTManager();
  if (_bdtManager == nullptr) return;
  QUILList list;
  gate->CollectPorts(VORTVariable::IsNotBasicEventOrModule, &list);
  list.RemoveItem(gate);
  std::vector<VORTVariable*> variables;
  int greatest = 0;
  VORTForEachItem(&list, [&](void* item) {
    VORTVariable* w = static_cast<VORTVariable*>(item);
    variables.push_back(w);
    if (w->GetBDTIndex() > greatest) greatest = w->GetBDTIndex();
  });
  VORTBDTEntryTable* entries = _bdtManager->GetEntryTable();
  // Doubling until the capacity exceeds the greatest index.
  entries->Reserve(greatest + 1);
  for (VORTVariable* w : variables) {
    VORTBDTEntry* entry = entries->GetEntry(w->GetBDTIndex());
    if (entry == nullptr) continue;
    entry->SetVariable(w);
    entry->SetSystemVariable(nullptr);
    entry->SetState(VORTBDTEntry::FREE);
    entry->SetModuleRoot(nullptr);
    entry->SetProbability(w->GetProbability());
  }
}

void VORTBDTBuilder::ExpandModules(VORTVariable* v, VORTSystem* system, const char* t, VORTCutoff* cutoff) {
  if (v == nullptr || system == nullptr || _bdtManager == nullptr) return;
  VORTHandle* top = v->FindHandle(t);
  VORTBDTHandle* target = top != nullptr ? top->GetBDTHandle() : nullptr;
  if (target == nullptr) return;
  VORTBDTEntryTable* entries = _bdtManager->GetEntryTable();
  std::vector<VORTVariable*> modules;
  int counted = 0;
  for (int i = 0; i < system->GetNumberOfVariables(); ++i) {
    VORTVariable* w = system->GetVariable(i)->GetVariable();
    if (w == nullptr || w == v || !VORTModuleRecord::IsModuleGate(w)) continue;
    modules.push_back(w);
    VORTHandle* h = w->FindHandle(t);
    VORTBDTHandle* bdt = h != nullptr ? h->GetBDTHandle() : nullptr;
    VORTBDTEntry* entry = bdt != nullptr ? entries->GetEntry(w->GetBDTIndex()) : nullptr;
    if (entry == nullptr) continue;
    entry->SetModuleRoot(bdt->GetRoot());
    ++counted;
  }
  if (counted == 0) return;
  target->SubstituteModules(cutoff);
  for (VORTVariable* w : modules) {
    VORTBDTEntry* entry = entries->LookForEntry(w->GetBDTIndex());
    if (entry != nullptr) entry->SetModuleRoot(nullptr);
  }
}

bool VORTBDTBuilder::_IsZero(VORTBDDNode* node) const {
  return node == nullptr || static_cast<uint32_t>(node->GetIndex()) == VORT_BDD_ZERO_INDEX;
}

bool VORTBDTBuilder::_IsOne(VORTBDDNode* node) const {
  return node != nullptr && static_cast<uint32_t>(node->GetIndex()) == VORT_BDD_ONE_INDEX;
}

int VORTBDTBuilder::_BDTIndexOfBDDIndex(int index) const {
  VORTBDDEntry* entry = _bddManager != nullptr ? _bddManager->GetEntryTable()->LookForEntry(index) : nullptr;
  VORTVariable* variable = entry != nullptr ? entry->GetVariable() : nullptr;
  return variable != nullptr ? variable->GetBDTIndex() : 0;
}

double VORTBDTBuilder::_BDTProbabilityOfBDDIndex(int index) const {
  int bdtIndex = _BDTIndexOfBDDIndex(index);
  VORTBDTEntry* entry = _bdtManager != nullptr ? _bdtManager->GetEntryTable()->LookForEntry(bdtIndex) : nullptr;
  return entry != nullptr ? entry->GetProbability() : 0.0;
}

void VORTBDTBuilder::_InsertProduct(VORTMinimalCutset* p, VORTMinimalCutset* q) {
  q->SetCount(0);
  for (int i = 0; i < p->GetCount(); ++i) q->Append(_BDTIndexOfBDDIndex(p->GetItem(i)));
  q->Sort();
  q->SetProbability(p->GetProbability());
  if (_handle != nullptr) _handle->InsertProduct(q, _cutoff);
}

void VORTBDTBuilder::BuildFromBDD(VORTBDDNode* node, VORTMinimalCutset* p, VORTMinimalCutset* q,
                                  VORTBDDNode* root) {
  if (p == nullptr || q == nullptr || node == nullptr) return;
  // Every path of a BDD is no product worth a test: their number grows exponentially with the
  // diagram (one of the Aralia trees, 6,411 nodes, has too many to walk). The minimal products
  // are exactly the paths of the ZBDD of the minimal solutions; walked in the same variable
  // order, else-branch first, they come in the order the paths of the BDD would give them, so
  // the handle's bounds on number and probability act alike.
  if (_bddManager == nullptr || node != root) {
    _WalkPaths(node, p, q, root, true);
    return;
  }
  VORTBDDNode* minimal = _bddManager->BuildZBDDFromBDD(root);
  try {
    _WalkPaths(minimal, p, q, root, false);
  } catch (...) {
    VORTBDDManager::Release(minimal);
    throw;
  }
  VORTBDDManager::Release(minimal);
}

void VORTBDTBuilder::_WalkPaths(VORTBDDNode* node, VORTMinimalCutset* p, VORTMinimalCutset* q, VORTBDDNode* root,
                                bool testMinimality) {
  // The paths in the order of the recursion they stand for: else-branch before then-branch. A
  // frame visits its node (stage 0), then enters the then-branch with its variable appended
  // (stage 1), then takes the variable back (stage 2).
  struct Frame {
    VORTBDDNode* node;
    int stage;
    double probability;
  };
  std::vector<Frame> stack;
  stack.push_back({node, 0, 0.0});
  while (!stack.empty()) {
    size_t top = stack.size() - 1;
    VORTBDDNode* n = stack[top].node;
    switch (stack[top].stage) {
    case 0:
      if (_IsZero(n) || (_cutoff != nullptr && (p->GetCount() > _cutoff->GetMaximumOrder() ||
                                                p->GetProbability() < _cutoff->GetMinimumProbability()))) {
        stack.pop_back();
      } else if (_IsOne(n)) {
        if (!testMinimality || IsMinimalProduct(root, p, 0)) _InsertProduct(p, q);
        stack.pop_back();
      } else {
        stack[top].stage = 1;
        stack.push_back({n->GetElse(), 0, 0.0});
      }
      break;
    case 1:
      stack[top].stage = 2;
      stack[top].probability = p->GetProbability();
      p->Append(n->GetIndex());
      p->SetProbability(p->GetProbability() * _BDTProbabilityOfBDDIndex(n->GetIndex()));
      stack.push_back({n->GetThen(), 0, 0.0});
      break;
    default:
      p->SetProbability(stack[top].probability);
      p->SetCount(p->GetCount() - 1);
      stack.pop_back();
      break;
    }
  }
}

bool VORTBDTBuilder::EvaluateProduct(VORTBDDNode* node, VORTMinimalCutset* p, int i) {
  VORTBDDNode* n = node;
  while (!_IsOne(n)) {
    if (_IsZero(n)) return false;
    if (i >= p->GetCount()) {
      n = n->GetElse();
      continue;
    }
    int x = n->GetIndex();
    int y = p->GetItem(i);
    if (x < y) {
      n = n->GetElse();
    } else if (x == y) {
      n = n->GetThen();
      ++i;
    } else {
      ++i;
    }
  }
  return true;
}

bool VORTBDTBuilder::IsMinimalProduct(VORTBDDNode* node, VORTMinimalCutset* p, int i) {
  // The product is minimal when it reaches 1 and, at every tested item, leaving that item out
  // (taking the else-branch with the rest) does not reach 1. Both halves are plain functions of
  // the node and position, so each item's test is made when its node is met and the walk goes
  // on down the then-branch without recursion.
  VORTBDDNode* n = node;
  for (;;) {
    if (_IsOne(n)) return true;
    if (_IsZero(n)) return false;
    if (i >= p->GetCount()) {
      n = n->GetElse();
      continue;
    }
    int x = n->GetIndex();
    int y = p->GetItem(i);
    if (x < y) {
      n = n->GetElse();
      continue;
    }
    // y is not tested on this path: the product without y reaches the same leaf.
    if (x > y) return false;
    VORTBDDNode* e = n->GetElse();
    if (_IsOne(e)) return false;
    if (!_IsZero(e) && EvaluateProduct(e, p, i + 1)) return false;
    n = n->GetThen();
    ++i;
  }
}
