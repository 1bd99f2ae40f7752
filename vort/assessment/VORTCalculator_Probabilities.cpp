// VORTCalculator_Probabilities: values of parameters, probabilities of basic events and of the
// top of a handle at a mission time, the caches they live in, and two term walks for statistics.
#include "vort/assessment/VORTCalculator.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/extensions/QUILManagedValue.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/assessment/VORTBDDHandle.h"
#include "vort/assessment/VORTBDTEntry.h"
#include "vort/assessment/VORTBDTEntryTable.h"
#include "vort/assessment/VORTBDTHandle.h"
#include "vort/assessment/VORTBDTManager.h"
#include "vort/model/VORTHandle.h"
#include "vort/model/VORTListWalk.h"
#include "vort/model/VORTObject.h"
#include "vort/model/VORTParameter.h"
#include "vort/model/VORTTerm.h"
#include "vort/model/VORTVariable.h"

namespace {

// Attribute under which a gate keeps the depth of its formula. A stored value is returned without
// walking the formula again.
const char* const DEPTH = "__DEPTH__";

// False for the -1.0 that marks a value as not computed, and for NaN, which fails both
// comparisons.
bool InUnitRange(double p) { return p >= 0.0 && p <= 1.0; }

bool IsConnective(int kind) { return kind >= 2 && kind <= 9; }

// -1.0 lies outside [0, 1], so the next reader finds no cached value and computes it afresh.
void ResetMeasures(VORTVariable* v) {
  v->SetProbability(-1.0);
  v->SetFailureIntensity(-1.0);
  v->SetProbabilityIfFalse(-1.0);
  v->SetProbabilityIfTrue(-1.0);
  v->SetMarginalImportance(-1.0);
}

void ResetMeasuresOfList(QUILList* events) {
  if (events == nullptr) return;
  VORTForEachItem(events, [](void* item) { ResetMeasures(static_cast<VORTVariable*>(item)); });
}

std::vector<VORTTerm*> ChildrenOf(VORTTerm* term) {
  std::vector<VORTTerm*> out;
  if (term->GetChildren() == nullptr) return out;
  VORTForEachItem(term->GetChildren(), [&out](void* c) { out.push_back(static_cast<VORTTerm*>(c)); });
  return out;
}

// Needed before StoredDepth, which reads the attribute list without a null test and whose default
// of 0 looks the same as a real depth of 0.
bool HasStoredDepth(VORTVariable* v) {
  return v->GetAttributes() != nullptr && v->GetAttributes()->GetAttribute(DEPTH) != nullptr;
}

int StoredDepth(VORTVariable* v) { return v->GetAttributes()->GetAttributeValueAsInt(DEPTH, 0); }

// The depth of root, the formula of rootOwner when that is not null (then stored on it).
int TermDepth(VORTTerm* root, VORTVariable* rootOwner) {
  if (root == nullptr) return 0;
  // A frame is a connective collecting its children's depths, or a reference waiting for the
  // depth of its gate's formula; owner is the gate whose formula the frame's term is.
  struct Frame {
    VORTTerm* term;
    VORTVariable* owner;
    std::vector<VORTTerm*> children;
    // Index of the next child to push; the connective is finished once it reaches the number of
    // children.
    size_t next;
    // Largest depth handed up so far by the finished frames above this one.
    int best;
    // Set once a reference has pushed its gate's formula, so that its second visit takes best
    // instead of pushing the formula again.
    bool waiting;
  };
  std::vector<Frame> stack;
  // Gates whose formula is being walked: a gate met again through its own formula (a loop the
  // checker reports) counts 0 instead of walking forever.
  std::unordered_set<VORTVariable*> open;
  if (rootOwner != nullptr) open.insert(rootOwner);
  stack.push_back({root, rootOwner, {}, 0, 0, false});
  int result = 0;
  while (!stack.empty()) {
    // Pushing may reallocate the stack and leave f dangling, so f is updated before each push and
    // the loop restarts right after it.
    Frame& f = stack.back();
    int kind = f.term->GetKind();
    int value = 0;
    if (IsConnective(kind)) {
      if (f.next == 0 && f.children.empty()) f.children = ChildrenOf(f.term);
      if (f.next < f.children.size()) {
        VORTTerm* child = f.children[f.next++];
        stack.push_back({child, nullptr, {}, 0, 0, false});
        continue;
      }
      // Each connective adds one level: in a connective over x and a connective over y and z, the
      // inner one gives 1 + 0 = 1 and the outer one 1 + 1 = 2. A connective without children gives
      // 1.
      value = 1 + f.best;
    } else if (kind == 0) {
      VORTPort* port = f.term->GetReferredPort();
      VORTVariable* v = port != nullptr && port->GetKind() == VORT_GATE ? static_cast<VORTVariable*>(port) : nullptr;
      if (f.waiting) {
        value = f.best;
      } else if (v == nullptr || open.count(v) != 0) {
        value = 0;
      } else if (HasStoredDepth(v)) {
        // A gate shared by several branches is walked once if it has an attribute list to hold its
        // depth; otherwise each reference walks it again.
        value = StoredDepth(v);
      } else if (v->GetDefinition() == nullptr) {
        value = 0;
      } else {
        f.waiting = true;
        open.insert(v);
        VORTTerm* definition = v->GetDefinition();
        stack.push_back({definition, v, {}, 0, 0, false});
        continue;
      }
    }
    // Copied out because pop_back destroys the frame f refers to.
    VORTVariable* owner = f.owner;
    stack.pop_back();
    if (owner != nullptr) {
      if (owner->GetAttributes() != nullptr) owner->GetAttributes()->SetAttribute(DEPTH, value);
      // Only gates on the current path stay open, so a gate met again in a sibling branch is not
      // taken for a loop.
      open.erase(owner);
    }
    // The bottom frame gives the result. Other values go to the parent's best, and a reference
    // passes its gate's depth on without adding a level.
    if (stack.empty())
      result = value;
    else
      stack.back().best = std::max(stack.back().best, value);
  }
  return result;
}

}  // namespace

// Has to run before each new time point: a top probability left in [0, 1] would be returned as
// already computed.
void VORTCalculator::ClearCachedValues(VORTHandle* handle) {
  if (handle == nullptr) return;
  ResetMeasuresOfList(handle->GetBasicEvents());
  if (handle->GetVariable() != nullptr) ResetMeasures(handle->GetVariable());
  handle->ClearGroupCaches();
}

void VORTCalculator::ComputeValuesOfParameters(QUILList* parameters, double t) {
  if (parameters == nullptr) return;
  VORTForEachItem(parameters, [this, t](void* item) {
    VORTParameter* p = static_cast<VORTParameter*>(item);
    if (p->GetDefinition() != nullptr)
      p->GetValue()->Set(Evaluate(p->GetDefinition(), t));
    else
      p->GetValue()->Set(0.0);
  });
}

void VORTCalculator::ComputeProbabilitiesOfBasicEvents(QUILList* events, double t) {
  if (events == nullptr) return;
  VORTForEachItem(events, [this, t](void* item) {
    VORTVariable* e = static_cast<VORTVariable*>(item);
    VORTTerm* expression = e->GetProbabilityExpression();
    e->SetProbability(expression != nullptr ? EvaluateProbability(expression, t) : 1.0);
  });
}

// Prepares only the inputs at time t: the gate's own probability is left at -1.0, as no diagram is
// evaluated here.
void VORTCalculator::ComputeProbabilities(VORTVariable* gate, double t) {
  if (gate == nullptr) return;
  QUILList parameters;
  gate->CollectParameters(&parameters);
  ComputeValuesOfParameters(&parameters, t);
  QUILList events;
  gate->CollectPorts(VORTPort::IsNotBasicEvent, &events);
  ResetMeasuresOfList(&events);
  ResetMeasures(gate);
  ComputeProbabilitiesOfBasicEvents(&events, t);
}

double VORTCalculator::ComputeProbability(VORTHandle* handle, double t) {
  if (handle == nullptr) return -1.0;
  // Parameters before basic events (their expressions read parameter values), basic events
  // before the diagram (it reads the probabilities copied into its manager).
  ClearCachedValues(handle);
  ComputeValuesOfParameters(handle->GetParameters(), t);
  ComputeProbabilitiesOfBasicEvents(handle->GetBasicEvents(), t);
  handle->SetBasicEventProbabilities();
  VORTVariable* top = handle->GetVariable();
  // The reset above left -1.0 here, unless the top is itself in the basic event list and has just
  // received its probability; the diagram is then not needed. With neither diagram, the value is
  // stored and returned as it stands.
  double p = top->GetProbability();
  if (!InUnitRange(p)) {
    if (handle->GetBDTHandle() != nullptr)
      p = handle->GetBDTHandle()->ComputeProbability(handle->GetQuantificationMethod());
    else if (handle->GetBDDHandle() != nullptr)
      p = handle->GetBDDHandle()->ComputeProbability(handle->GetQuantificationMethod());
  }
  top->SetProbability(p);
  return p;
}

double VORTCalculator::ComputeProbabilityOfGroup(VORTHandle* handle, QUILList* variables) {
  if (handle == nullptr) return -1.0;
  // The cache belongs to the handle, not to the list: a value in [0, 1] is returned whatever
  // variables holds, so it must be reset before another group is asked for.
  double cached = handle->GetGroupProbability();
  if (InUnitRange(cached)) return cached;
  double p = cached;
  if (handle->GetBDTHandle() != nullptr) {
    VORTBDTEntryTable* entries = handle->GetBDTHandle()->GetManager()->GetEntryTable();
    // Product of the members' probabilities: 0.1 and 0.2 give 0.02. A null or empty list gives
    // 1.0, and one member without an entry makes the whole product 0.
    p = 1.0;
    if (variables != nullptr) VORTForEachItem(variables, [entries, &p](void* item) {
      VORTBDTEntry* entry = entries->LookForEntry(static_cast<VORTVariable*>(item)->GetBDTIndex());
      p *= entry != nullptr ? entry->GetProbability() : 0.0;
    });
  } else if (handle->GetBDDHandle() != nullptr) {
    if (variables != nullptr) {
      p = handle->GetBDDHandle()->ComputeGroupProbability(variables);
    } else {
      p = 1.0;
    }
  } else {
    return cached;  // a system handle has no entries
  }
  handle->SetGroupProbability(p);
  return p;
}

// Adds to counts without clearing it, so the caller zeroes the array and sizes it for the largest
// kind in the term. References are counted but their definitions are not entered.
void VORTCalculator::CountTermKinds(VORTTerm* term, int* counts) {
  if (term == nullptr || counts == nullptr) return;
  std::vector<VORTTerm*> stack{term};
  while (!stack.empty()) {
    VORTTerm* t = stack.back();
    stack.pop_back();
    counts[t->GetKind()]++;
    if (!IsConnective(t->GetKind())) continue;
    std::vector<VORTTerm*> children = ChildrenOf(t);
    // Pushed in reverse so that the leftmost child is popped first.
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }
}

int VORTCalculator::ComputeDepth(VORTVariable* variable) {
  if (variable == nullptr || variable->GetKind() != VORT_GATE) return 0;
  if (HasStoredDepth(variable)) return StoredDepth(variable);
  // Passing the gate as owner marks it open from the start, so a reference back to it counts 0.
  int depth = TermDepth(variable->GetDefinition(), variable);
  // Also covers a gate without a definition, for which TermDepth returns 0 before storing
  // anything.
  if (variable->GetAttributes() != nullptr) variable->GetAttributes()->SetAttribute(DEPTH, depth);
  return depth;
}

// With no owner the term's own depth is not stored, though gates reached through its references
// still get theirs.
int VORTCalculator::ComputeTermDepth(VORTTerm* term) { return TermDepth(term, nullptr); }

