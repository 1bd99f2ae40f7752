// VORTBDDBuilder: translation of gate formulas into BDDs on an explicit stack, the weighted form,
// minimal cutsets within a cutoff and the BDD of a BDT.
#include "vort/assessment/VORTBDDBuilder.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/assessment/VORTBDDEntry.h"
#include "vort/assessment/VORTBDDEntryTable.h"
#include "vort/assessment/VORTBDDHandle.h"
#include "vort/assessment/VORTBDDManager.h"
#include "vort/assessment/VORTBDTEntry.h"
#include "vort/assessment/VORTBDTEntryTable.h"
#include "vort/assessment/VORTBDTHandle.h"
#include "vort/assessment/VORTBDTManager.h"
#include "vort/assessment/VORTCalculator.h"
#include "vort/model/VORTGate.h"
#include "vort/model/VORTHandle.h"
#include "vort/model/VORTListWalk.h"
#include "vort/model/VORTVariable.h"
#include "vort/script/VORTCutoff.h"
#include "vort/script/VORTInterpreter.h"

namespace {

const char* const ACTIVE_PARENTS_COUNT = "ACTIVE_PARENTS_COUNT";

bool IsVariable(VORTPort* port) {
  int kind = port->GetKind();
  return kind >= VORT_EVENT && kind <= VORT_HOUSE_EVENT;
}

// Counts one request of the variable down and returns the count before it.
int CountDown(VORTVariable* v) {
  QUILAttributeList* attributes = v->GetAttributes();
  int c = attributes->GetAttributeValueAsInt(ACTIVE_PARENTS_COUNT, 0);
  attributes->SetAttribute(ACTIVE_PARENTS_COUNT, c - 1);
  return c;
}

// How a term combines its children: a fold, a table of counts, or a constant that its children
// do not change (they are still translated, so that the requests they make are counted).
enum Shape { FOLD_AND, FOLD_OR, AT_LEAST, COUNTS, NEGATION, CONSTANT };

}  // namespace

// A variable (term null) waiting for its definition, or a term waiting for its children. The
// children sit in the shared `children` stack from `first` on, the table of partial results in
// the shared `slots` stack from `slot` on; both are popped with the frame.
struct VORTBDDBuilder::Frame {
  VORTVariable* variable;
  VORTTerm* term;
  int shape;
  // A term's kind (-1 until its first visit); a variable's state (1 once its definition is asked).
  int kind;
  size_t first;
  size_t count;
  size_t next;
  size_t slot;
  // Bounds of a k-out-of-n term; the accumulator of a fold, or a constant result.
  int low;
  int high;
  VORTBDDNode* node;
};

VORTBDDBuilder::VORTBDDBuilder(VORTInterpreter* interpreter)
    : _interpreter(interpreter), _bddManager(nullptr), _bdtManager(nullptr), _orderingManager(nullptr), _top(nullptr),
      _keep(1) {
  QUILMemoryManager::TraceNew(this, "VORTBDDBuilder");
}

VORTBDDBuilder::~VORTBDDBuilder() { QUILMemoryManager::TraceDelete(this, "VORTBDDBuilder"); }

void VORTBDDBuilder::SetManagers(VORTBDDManager* bddManager, VORTBDTManager* bdtManager,
                                 VORTOrderingManager* orderingManager) {
  _bddManager = bddManager;
  _bdtManager = bdtManager;
  _orderingManager = orderingManager;
}

void VORTBDDBuilder::CountActiveParents(VORTVariable* top) {
  if (top == nullptr) return;
  top->RemoveAttributeFromPorts(ACTIVE_PARENTS_COUNT);
  // A count made for the first time walks the gate's formula; the terms wait on a stack.
  std::vector<VORTTerm*> stack;
  auto count = [&stack](VORTVariable* v) {
    QUILAttributeList* attributes = v->GetAttributes();
    int c = attributes->GetAttributeValueAsInt(ACTIVE_PARENTS_COUNT, 0);
    attributes->SetAttribute(ACTIVE_PARENTS_COUNT, c + 1);
    if (c == 0 && v->GetKind() == VORT_GATE && v->GetDefinition() != nullptr) stack.push_back(v->GetDefinition());
  };
  count(top);
  while (!stack.empty()) {
    VORTTerm* t = stack.back();
    stack.pop_back();
    if (t->IsReference()) {
      VORTPort* port = t->GetReferredPort();
      if (port != nullptr && IsVariable(port)) count(static_cast<VORTVariable*>(port));
      continue;
    }
    // Children in order: pushed last to first.
    size_t base = stack.size();
    VORTForEachItem(t->GetChildren(), [&stack](void* c) { stack.push_back(static_cast<VORTTerm*>(c)); });
    std::reverse(stack.begin() + static_cast<long>(base), stack.end());
  }
}

VORTBDDNode* VORTBDDBuilder::BuildBDD(VORTVariable* variable, const char* name) {
  if (variable == nullptr) return nullptr;
  return _Translate(variable, nullptr, false, 0.0, name);
}

VORTBDDNode* VORTBDDBuilder::TranslateTerm(VORTTerm* term, const char* name) {
  if (term == nullptr) return nullptr;
  return _Translate(nullptr, term, false, 0.0, name);
}

VORTBDDNode* VORTBDDBuilder::BuildWBDD(VORTVariable* variable, double budget, const char* name) {
  if (variable == nullptr) return nullptr;
  return _Translate(variable, nullptr, true, budget, name);
}

VORTBDDNode* VORTBDDBuilder::TranslateWeightedTerm(VORTTerm* term, double budget, const char* name) {
  if (term == nullptr) return nullptr;
  return _Translate(nullptr, term, true, budget, name);
}

VORTBDDNode* VORTBDDBuilder::_Translate(VORTVariable* variable, VORTTerm* term, bool weighted, double budget,
                                        const char* name) {
  VORTBDDManager* const m = _bddManager;
  if (m == nullptr) return nullptr;
  VORTBDDNode* const zero = m->GetZero();
  VORTBDDNode* const one = m->GetOne();

  // The connectives of the translation: the weighted ones pass the budget to every operation but
  // the disjunction, which cannot make a path heavier.
  auto conjoin = [&](VORTBDDNode* f, VORTBDDNode* g) { return weighted ? m->WeightedAnd(f, g, budget) : m->And(f, g); };
  auto negate = [&](VORTBDDNode* f) { return weighted ? m->WeightedNot(f, budget) : m->Not(f); };
  auto choose = [&](VORTBDDNode* k, VORTBDDNode* t, VORTBDDNode* e) {
    return weighted ? m->WeightedIfThenElse(k, t, e, budget) : m->IfThenElse(k, t, e);
  };

  std::vector<Frame> stack;
  std::vector<VORTTerm*> children;
  std::vector<VORTBDDNode*> slots;
  // Gates whose definition is being translated: met again, they would never end.
  std::unordered_set<VORTVariable*> open;
  // The diagrams of the variables that will be asked for again and that no handle is to keep
  // after the translation (not the top, keep flag clear), each with one reference: a model
  // handle would collect the parameters and basic events below its variable when made, which
  // for every shared gate of a large tree costs more than its translation.
  std::unordered_map<VORTVariable*, VORTBDDNode*> pending;
  struct PendingRelease {
    std::unordered_map<VORTVariable*, VORTBDDNode*>& nodes;
    ~PendingRelease() {
      for (auto& p : nodes) VORTBDDManager::Release(p.second);
    }
  } pendingRelease{pending};
  VORTBDDNode* ret = nullptr;

  // A frame starts where the shared stacks stand, and leaves them there when it finishes.
  auto pushVariable = [&](VORTVariable* v) {
    stack.push_back({v, nullptr, CONSTANT, 0, children.size(), 0, 0, slots.size(), 0, 0, nullptr});
  };
  auto pushTerm = [&](VORTTerm* t) {
    stack.push_back({nullptr, t, CONSTANT, -1, children.size(), 0, 0, slots.size(), 0, 0, nullptr});
  };
  auto finish = [&](VORTBDDNode* r) {
    Frame& fr = stack.back();
    children.resize(fr.first);
    slots.resize(fr.slot);
    stack.pop_back();
    ret = r;
  };
  // A variable's node is ready: the request is counted, and the handle kept when the variable is
  // the top, will be asked for again, or the script keeps every handle.
  auto finishVariable = [&](VORTVariable* v, VORTBDDNode* node) {
    int c = CountDown(v);
    if (v != _top && c > 1 && _keep == 0) {
      pending[v] = node;
      VORTBDDManager::Reference(node);
    } else if (v == _top || c > 1 || _keep != 0) {
      VORTBDDHandle* diagram = new VORTBDDHandle(m, node);
      try {
        v->NewBDDHandle(name, diagram);
      } catch (...) {
        delete diagram;
        throw;
      }
      VORTBDDManager::Reference(node);
    }
    open.erase(v);
    finish(node);
  };

  if (variable != nullptr)
    pushVariable(variable);
  else
    pushTerm(term);

  while (!stack.empty()) {
    Frame& fr = stack.back();

    if (fr.term == nullptr) {
      VORTVariable* v = fr.variable;
      if (fr.kind == 1) {
        finishVariable(v, ret);
        continue;
      }
      auto held = pending.find(v);
      if (held != pending.end()) {
        VORTBDDNode* root = held->second;
        int c = CountDown(v);
        VORTBDDManager::Reference(root);
        // The last request takes the shared diagram over.
        if (c <= 1) {
          pending.erase(held);
          VORTBDDManager::Release(root);
        }
        finish(root);
        continue;
      }
      VORTHandle* handle = v->FindHandle(name);
      if (handle != nullptr && handle->GetType() == VORTHandle::BDD) {
        VORTBDDHandle* diagram = handle->GetBDDHandle();
        VORTBDDNode* root = diagram != nullptr ? diagram->GetRoot() : nullptr;
        int c = CountDown(v);
        VORTBDDManager::Reference(root);
        // The last request takes the shared diagram over from the handle.
        if (v != _top && c <= 1 && _keep == 0) {
          v->GetHandles()->RemoveItem(handle);
          delete handle;
        }
        finish(root);
        continue;
      }
      if (handle != nullptr) {
        v->GetHandles()->RemoveItem(handle);
        delete handle;
      }
      if (v->GetKind() == VORT_BASIC_EVENT) {
        int index = v->GetBDDIndex();
        VORTBDDNode* node;
        if (weighted) {
          VORTBDDEntry* entry = m->GetEntryTable()->LookForEntry(index);
          double w = entry != nullptr ? entry->GetWeight() : 0.0;
          node = budget - w < 0 ? zero : m->MakeVariable(index);
        } else {
          node = m->MakeVariable(index);
        }
        finishVariable(v, node);
        continue;
      }
      if (v->GetDefinition() == nullptr || !open.insert(v).second) {
        finish(nullptr);
        continue;
      }
      fr.kind = 1;
      pushTerm(v->GetDefinition());
      continue;
    }

    VORTTerm* t = fr.term;
    if (fr.kind < 0) {
      // First visit: terminal kinds end here, the others gather their children and set up.
      fr.kind = t->GetKind();
      if (fr.kind == VORTGate::REFERENCE) {
        VORTPort* port = t->GetReferredPort();
        if (port == nullptr || !IsVariable(port)) {
          finish(nullptr);
          continue;
        }
        // The variable replaces the reference on the stack.
        VORTVariable* referred = static_cast<VORTVariable*>(port);
        stack.pop_back();
        pushVariable(referred);
        continue;
      }
      if (fr.kind == VORTGate::CONSTANT) {
        finish(static_cast<VORTGate*>(t)->GetValue() ? one : zero);
        continue;
      }
      if (fr.kind < VORTGate::AND || fr.kind > VORTGate::NOT) {
        finish(nullptr);
        continue;
      }
      VORTForEachItem(t->GetChildren(), [&children](void* c) { children.push_back(static_cast<VORTTerm*>(c)); });
      fr.count = children.size() - fr.first;
      fr.next = 0;
      int n = static_cast<int>(fr.count);
      VORTGate* gate = static_cast<VORTGate*>(t);
      switch (fr.kind) {
      case VORTGate::AND:
      case VORTGate::NAND:
        fr.shape = FOLD_AND;
        fr.node = one;
        break;
      case VORTGate::OR:
      case VORTGate::NOR:
        fr.shape = FOLD_OR;
        fr.node = zero;
        break;
      case VORTGate::NOT:
        if (n == 0) {
          finish(nullptr);
          continue;
        }
        fr.shape = NEGATION;
        fr.count = 1;
        break;
      case VORTGate::ATLEAST: {
        // Slot i: at least i of the children seen so far are true. A minimum of 0 or less always
        // holds and one above the children never does; neither needs a table.
        int k = gate->GetMinimum();
        fr.shape = AT_LEAST;
        fr.low = k;
        if (k <= 0 || k > n) {
          fr.shape = CONSTANT;
          fr.node = k <= 0 ? one : zero;
        }
        break;
      }
      default: {
        // atmost and cardinality. Slot i: exactly i of the children seen so far are true; the
        // result is the disjunction of the slots from the minimum to the maximum. A maximum
        // below 0 or below the minimum never holds; bounds beyond the children are clamped.
        int k = fr.kind == VORTGate::ATMOST ? 0 : std::max(gate->GetMinimum(), 0);
        int h = std::min(gate->GetMaximum(), n);
        fr.shape = COUNTS;
        fr.low = k;
        fr.high = h;
        if (h < 0 || k > h) {
          fr.shape = CONSTANT;
          fr.node = zero;
        } else if (k == 0 && h == n) {
          fr.shape = CONSTANT;
          fr.node = one;
        }
        break;
      }
      }
      if (fr.shape == AT_LEAST || fr.shape == COUNTS) {
        int size = (fr.shape == AT_LEAST ? fr.low : fr.high) + 1;
        slots.push_back(one);
        slots.insert(slots.end(), static_cast<size_t>(size - 1), zero);
      }
      ret = nullptr;
    } else {
      // A child's node is in `ret`: combine it.
      VORTBDDNode* x = ret;
      VORTBDDNode** slot = slots.data() + fr.slot;
      switch (fr.shape) {
      case FOLD_AND:
      case FOLD_OR: {
        VORTBDDNode* r = fr.shape == FOLD_AND ? conjoin(x, fr.node) : m->Or(x, fr.node);
        VORTBDDManager::Release(fr.node);
        fr.node = r;
        break;
      }
      case AT_LEAST:
        for (int i = fr.low; i >= 1; i--) {
          VORTBDDNode* both = conjoin(x, slot[i - 1]);
          VORTBDDNode* r = m->Or(both, slot[i]);
          VORTBDDManager::Release(both);
          VORTBDDManager::Release(slot[i]);
          slot[i] = r;
        }
        break;
      case COUNTS: {
        for (int i = fr.high; i >= 1; i--) {
          VORTBDDNode* r = choose(x, slot[i - 1], slot[i]);
          VORTBDDManager::Release(slot[i]);
          slot[i] = r;
        }
        VORTBDDNode* r = choose(x, zero, slot[0]);
        VORTBDDManager::Release(slot[0]);
        slot[0] = r;
        break;
      }
      case NEGATION:
        fr.node = negate(x);
        break;
      default: break;
      }
      VORTBDDManager::Release(x);
    }

    // Children are taken from the last to the first. Every connective is symmetric, and the
    // orderings sort the children so that the first holds the smallest indexes: added from the
    // first on, each child would lie below the accumulator, whose every node the conjunction or
    // disjunction would then rebuild, step after step; from the last on, the accumulator stays
    // below and is shared.
    if (fr.next < fr.count) {
      VORTTerm* child = children[fr.first + fr.count - 1 - fr.next];
      fr.next++;
      pushTerm(child);
      continue;
    }

    // Every child is in: the term's node.
    VORTBDDNode* r = nullptr;
    VORTBDDNode** slot = slots.data() + fr.slot;
    switch (fr.shape) {
    case FOLD_AND:
    case FOLD_OR:
      if (fr.kind == VORTGate::NAND || fr.kind == VORTGate::NOR) {
        r = negate(fr.node);
        VORTBDDManager::Release(fr.node);
      } else {
        r = fr.node;
      }
      break;
    case AT_LEAST:
      r = slot[fr.low];
      for (int i = 0; i < fr.low; i++) VORTBDDManager::Release(slot[i]);
      break;
    case COUNTS:
      r = slot[fr.low];
      VORTBDDManager::Reference(r);
      for (int i = fr.low + 1; i <= fr.high; i++) {
        VORTBDDNode* s = m->Or(r, slot[i]);
        VORTBDDManager::Release(r);
        r = s;
      }
      for (int i = 0; i <= fr.high; i++) VORTBDDManager::Release(slot[i]);
      break;
    default: r = fr.node; break;
    }
    finish(r);
  }
  // Diagrams still waiting for a request (a translation that ended early) stay with their
  // variables as handles, as the requests counted for them expected.
  for (auto it = pending.begin(); it != pending.end(); it = pending.erase(it)) {
    VORTBDDHandle* diagram = new VORTBDDHandle(m, it->second);
    try {
      it->first->NewBDDHandle(name, diagram);
    } catch (...) {
      delete diagram;
      throw;
    }
  }
  return ret;
}

void VORTBDDBuilder::SetProbabilities(VORTVariable* variable, double t) {
  if (variable == nullptr) return;
  // Probabilities at a mission time read the expressions and the deviates' values, never the
  // generator, so a calculator of this call gives what any other would.
  VORTCalculator calculator;
  calculator.ComputeProbabilities(variable, t);
  VORTBDDManager* m = _interpreter->GetBDDManager();
  QUILList events;
  variable->CollectPorts(VORTPort::IsNotBasicEvent, &events);
  VORTForEachItem(&events, [m](void* item) {
    VORTVariable* e = static_cast<VORTVariable*>(item);
    VORTBDDEntry* entry = m->GetEntryTable()->GetEntry(e->GetBDDIndex());
    if (entry != nullptr) entry->SetProbability(e->GetProbability());
  });
}

VORTHandle* VORTBDDBuilder::BuildWZBDDFromBDD(VORTVariable* variable, VORTHandle* source, VORTCutoff* cutoff,
                                              const char* name) {
  if (variable == nullptr || source == nullptr || cutoff == nullptr) return nullptr;
  VORTBDDManager* m = _interpreter->GetBDDManager();
  double budget;
  if (cutoff->GetMinimumProbability() > 0 || cutoff->GetMinimumContribution() > 0) {
    SetProbabilities(variable, cutoff->GetMissionTime());
    if (cutoff->GetMinimumContribution() > 0) {
      double p = variable->GetProbability();
      if (!(p >= 0.0 && p <= 1.0)) {
        int method = source->GetQuantificationMethod();
        if (source->GetBDTHandle() != nullptr)
          p = source->GetBDTHandle()->ComputeProbability(method);
        else if (source->GetBDDHandle() != nullptr)
          p = source->GetBDDHandle()->ComputeProbability(method);
        variable->SetProbability(p);
      }
      double raised = cutoff->GetMinimumContribution() * p;
      if (raised > cutoff->GetMinimumProbability()) cutoff->SetMinimumProbability(raised);
    }
    double scale = std::log(cutoff->GetWeightScaleFactor());
    budget = -std::log(cutoff->GetMinimumProbability()) / scale;
    m->SetWeights(cutoff->GetWeightScaleFactor());
  } else {
    VORTBDDEntryTable* entries = m->GetEntryTable();
    for (int i = entries->GetLowestIndex(); i <= entries->GetHighestIndex(); i++) {
      VORTBDDEntry* entry = entries->LookForEntry(i);
      if (entry != nullptr) entry->SetWeight(1.0);
    }
    budget = cutoff->GetMaximumOrder();
  }
  VORTBDDHandle* diagram = source->GetBDDHandle();
  VORTBDDNode* r = m->BuildWZBDDFromBDD(diagram != nullptr ? diagram->GetRoot() : nullptr, budget);
  VORTBDDHandle* result = new VORTBDDHandle(m, r);
  try {
    return variable->NewZBDDHandle(name, result);
  } catch (...) {
    VORTBDDManager::Release(r);
    delete result;
    throw;
  }
}

VORTBDDNode* VORTBDDBuilder::BuildBDDFromBDT(VORTBDTNode* node) {
  VORTBDDManager* const m = _bddManager;
  if (m == nullptr) return nullptr;
  // A BDT is a tree, as deep as its longest chain of else-children: post-order on a stack, each
  // internal node waiting first for its then-child's BDD, then for its else-child's.
  struct Item {
    VORTBDTNode* node;
    int state;
    VORTBDDNode* high;
  };
  std::vector<Item> stack{{node, 0, nullptr}};
  VORTBDDNode* ret = nullptr;
  while (!stack.empty()) {
    Item& it = stack.back();
    VORTBDTNode* b = it.node;
    if (b == nullptr || !b->IsInternal()) {
      ret = b != nullptr && b->IsProductLeaf() ? m->GetOne() : m->GetZero();
      stack.pop_back();
      continue;
    }
    if (it.state == 0) {
      it.state = 1;
      stack.push_back({b->GetThen(), 0, nullptr});
      continue;
    }
    if (it.state == 1) {
      it.high = ret;
      it.state = 2;
      stack.push_back({b->GetElse(), 0, nullptr});
      continue;
    }
    VORTBDDNode* low = ret;
    VORTBDTEntry* entry = _bdtManager != nullptr ? _bdtManager->GetEntryTable()->LookForEntry(b->GetIndex()) : nullptr;
    VORTVariable* v = entry != nullptr ? entry->GetVariable() : nullptr;
    VORTBDDNode* x = m->MakeVariable(v != nullptr ? v->GetBDDIndex() : 0);
    VORTBDDNode* both = m->And(x, it.high);
    VORTBDDNode* r = m->Or(both, low);
    VORTBDDManager::Release(x);
    VORTBDDManager::Release(both);
    VORTBDDManager::Release(it.high);
    VORTBDDManager::Release(low);
    stack.pop_back();
    ret = r;
  }
  return ret;
}
