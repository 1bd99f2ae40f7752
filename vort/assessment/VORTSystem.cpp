// VORTSystem: equation system below one top; occurrences, value codes, bounds and module count.
#include "vort/assessment/VORTSystem.h"

#include <cstring>
#include <vector>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "vort/assessment/VORTModuleRecord.h"
#include "vort/assessment/VORTSystemEquation.h"
#include "vort/assessment/VORTSystemVariable.h"
#include "vort/model/VORTVariable.h"

// Holds threshold equations over variables in two arrays that are never resized, so the pointers
// stored in literals, occurrence arrays and the name index stay valid until destruction. Once a
// caller has filled in the equations, BuildOccurrences inverts them into per-variable lists and
// finds the top. The value code and bound computations then share one post-order walk, WalkBelow,
// and differ only in what they do at leaves and at defined variables. Both walks use the same
// visit marks, so these must be cleared between them. Reset empties the contents but keeps the
// arrays.
VORTSystem::VORTSystem(int m, int e)
    : _name(nullptr),
      _nameIndex(nullptr),
      _variables(nullptr),
      _numberOfVariables(m > 0 ? m : 0),
      _topVariable(nullptr),
      _numberOfEquations(e > 0 ? e : 0),
      _equations(nullptr) {
  _nameIndex = new QUILAVLTree(VORTSystemVariable::CompareByName);
  // The destructor does not run when a constructor throws, so whatever was already allocated is
  // released here. _variables starts null, which makes deleting it harmless if its own allocation
  // failed.
  try {
    if (_numberOfVariables > 0) _variables = new VORTSystemVariable[_numberOfVariables];
    if (_numberOfEquations > 0) _equations = new VORTSystemEquation[_numberOfEquations];
  } catch (...) {
    delete[] _variables;
    delete _nameIndex;
    throw;
  }
  for (int i = 0; i < _numberOfVariables; ++i) {
    _variables[i].SetSystem(this);
    _variables[i].SetIndex(i);
  }
  for (int j = 0; j < _numberOfEquations; ++j) {
    _equations[j].SetSystem(this);
    _equations[j].SetIndex(j);
  }
  QUILMemoryManager::TraceNew(this, "VORTSystem");
}

VORTSystem::~VORTSystem() {
  // Also frees _name, and empties the index while the variables it points to still exist.
  Reset();
  delete _nameIndex;
  delete[] _equations;
  delete[] _variables;
  QUILMemoryManager::TraceDelete(this, "VORTSystem");
}

void VORTSystem::SetName(const char* name) {
  char* copy = nullptr;
  // The copy is made before the old text is freed, so passing the current name works and a failed
  // allocation leaves the old name in place.
  if (name != nullptr) {
    size_t n = strlen(name) + 1;
    copy = new char[n];
    memcpy(copy, name, n);
  }
  delete[] _name;
  _name = copy;
}

VORTSystemVariable* VORTSystem::GetVariable(int i) const {
  return i >= 0 && i < _numberOfVariables ? &_variables[i] : nullptr;
}

VORTSystemEquation* VORTSystem::GetEquation(int j) const {
  return j >= 0 && j < _numberOfEquations ? &_equations[j] : nullptr;
}

// Works in two passes: count the literals per variable, allocate, then fill with the counts
// restarted as write positions. A variable with two positive literals counts to 2, restarts at 0,
// fills slots 0 and 1 and ends at 2 again.
void VORTSystem::BuildOccurrences() {
  for (int i = 0; i < _numberOfVariables; ++i) {
    _variables[i].SetNumberOfPositiveOccurrences(0);
    _variables[i].SetNumberOfNegativeOccurrences(0);
  }
  for (int j = 0; j < _numberOfEquations; ++j) {
    VORTSystemEquation& e = _equations[j];
    for (int l = 0; l < e.GetNumberOfLiterals(); ++l) {
      VORTSystemVariable* v = e.GetLiterals()[l].variable;
      if (v == nullptr) continue;
      if (e.GetLiterals()[l].sign) {
        v->SetNumberOfPositiveOccurrences(v->GetNumberOfPositiveOccurrences() + 1);
      } else {
        v->SetNumberOfNegativeOccurrences(v->GetNumberOfNegativeOccurrences() + 1);
      }
    }
  }
  for (int i = 0; i < _numberOfVariables; ++i) {
    VORTSystemVariable& v = _variables[i];
    // Must be tested before the counts are zeroed below, after which every variable would look
    // like a top. If every variable occurs somewhere, _topVariable keeps its earlier value.
    if (v.GetNumberOfPositiveOccurrences() == 0 && v.GetNumberOfNegativeOccurrences() == 0) {
      _topVariable = &v;
    }
    v.AllocateOccurrences();
    v.SetNumberOfPositiveOccurrences(0);
    v.SetNumberOfNegativeOccurrences(0);
  }
  for (int j = 0; j < _numberOfEquations; ++j) {
    VORTSystemEquation& e = _equations[j];
    for (int l = 0; l < e.GetNumberOfLiterals(); ++l) {
      VORTSystemVariable* v = e.GetLiterals()[l].variable;
      // Skips the same literals as the counting pass; the two must agree or the writes would not
      // match the allocated sizes.
      if (v == nullptr) continue;
      if (e.GetLiterals()[l].sign) {
        int n = v->GetNumberOfPositiveOccurrences();
        v->GetPositiveOccurrences()[n] = &e;
        v->SetNumberOfPositiveOccurrences(n + 1);
      } else {
        int n = v->GetNumberOfNegativeOccurrences();
        v->GetNegativeOccurrences()[n] = &e;
        v->SetNumberOfNegativeOccurrences(n + 1);
      }
    }
  }
}

namespace {

// A variable whose literals are being walked, children before the variable itself.
struct WalkFrame {
  VORTSystemVariable* variable;
  int position;
};

// Needs the value codes of all literal variables, hence the children-first walk. With k = 2, c[3]
// = 1 and c[0] = 2, the first two tests fail (1 < 2) and the third does too (3 >= 2), giving
// FREE_FALSE.
void FinishValueCode(VORTSystemVariable* v) {
  VORTSystemEquation* e = v->GetEquation();
  int c[4] = {0, 0, 0, 0};
  int present = 0;
  for (int l = 0; l < e->GetNumberOfLiterals(); ++l) {
    const VORTSystemLiteral& literal = e->GetLiterals()[l];
    if (literal.variable == nullptr) continue;
    ++c[VORTSystemVariable::LiteralValueCode(literal.variable->GetValueCode(), literal.sign)];
    if (literal.variable->GetPresence() == literal.sign) ++present;
  }
  for (int i = 0; i < 4; ++i) e->SetCounter(i, c[i]);
  int k = e->GetThreshold();
  int state;
  if (c[3] >= k) {
    state = VORTSystemVariable::TRUE_VALUE;
  } else if (c[3] + c[1] >= k) {
    state = VORTSystemVariable::FREE_TRUE;
  } else if (c[3] + c[1] + c[0] < k) {
    state = VORTSystemVariable::FALSE_VALUE;
  } else {
    state = VORTSystemVariable::FREE_FALSE;
  }
  v->SetValueCode(state);
  v->SetQueuedValue(0);
  v->SetQueuedLevel(0);
  e->SetThresholdCopy(k);
  // The number of false literals that puts the threshold out of reach: with 3 literals and k = 2,
  // two false ones leave only one. Literals without a variable still count in the total.
  e->SetFalseThreshold(e->GetNumberOfLiterals() - k + 1);
  // Literals still missing to reach k. A negated literal over an absent variable already matches,
  // so k = 2 with one plain and one negated leaf gives 1. The result can be zero or negative.
  e->SetPresenceCounter(k - present);
}

// Takes the largest bound among the positive literals. This also holds for a conjunction, since
// multiplying by further probabilities cannot raise the product. Bounds of 0.01 and 0.2 give 0.2.
void FinishBound(VORTSystemVariable* v) {
  VORTSystemEquation* e = v->GetEquation();
  double bound = 0.0;
  bool negated = false;
  for (int l = 0; l < e->GetNumberOfLiterals(); ++l) {
    const VORTSystemLiteral& literal = e->GetLiterals()[l];
    if (literal.variable == nullptr) continue;
    if (!literal.sign) {
      negated = true;
    } else if (literal.variable->GetBound() > bound) {
      bound = literal.variable->GetBound();
    }
  }
  // A negated literal or a zero threshold can be satisfied without any event, so nothing below 1
  // would be a valid bound.
  if (negated || e->GetThreshold() == 0) bound = 1.0;
  v->SetBound(bound);
}

// Depth-first post-order walk from v over unmarked variables: a leaf is finished by leaf(),
// a defined variable by inner() once every literal's variable is done.
template <typename Leaf, typename Inner>
void WalkBelow(VORTSystemVariable* v, Leaf leaf, Inner inner) {
  if (v == nullptr || v->GetVisitMark() != 0) return;
  std::vector<WalkFrame> stack;
  v->SetVisitMark(1);
  stack.push_back({v, 0});
  while (!stack.empty()) {
    WalkFrame& f = stack.back();
    VORTSystemEquation* e = f.variable->GetEquation();
    if (e == nullptr) {
      leaf(f.variable);
      stack.pop_back();
      continue;
    }
    if (f.position < e->GetNumberOfLiterals()) {
      // The position advances before the push, because push_back may reallocate the stack and
      // leave f dangling.
      VORTSystemVariable* w = e->GetLiterals()[f.position++].variable;
      if (w != nullptr && w->GetVisitMark() == 0) {
        // Marking on entry rather than on completion keeps a shared variable from being stacked
        // twice and lets the walk end even on a cycle.
        w->SetVisitMark(1);
        stack.push_back({w, 0});
      }
      continue;
    }
    inner(f.variable);
    stack.pop_back();
  }
}

}  // namespace

void VORTSystem::ComputeValueCodes(VORTSystemVariable* v) {
  WalkBelow(
      v,
      [](VORTSystemVariable* leaf) {
        leaf->SetValueCode(VORTSystemVariable::FREE_FALSE);
        leaf->SetQueuedValue(0);
        leaf->SetQueuedLevel(0);
        leaf->SetPresence(0);
      },
      FinishValueCode);
}

double VORTSystem::ComputeMaximumProbability(VORTSystemVariable* v) {
  if (v == nullptr) return 0.0;
  // A set mark means the stored bound is returned without a walk, so marks left by
  // ComputeValueCodes must be cleared first.
  if (v->GetVisitMark() != 0) return v->GetBound();
  WalkBelow(
      v, [](VORTSystemVariable* leaf) { leaf->SetBound(leaf->GetGreatestProductProbability()); },
      FinishBound);
  return v->GetBound();
}

int VORTSystem::CountModules() {
  int count = 0;
  for (int i = 0; i < _numberOfVariables; ++i) {
    VORTSystemVariable& v = _variables[i];
    // Having no equation is what makes a leaf; a module gate expanded in this system has one and
    // is not counted.
    if (v.GetEquation() == nullptr && VORTModuleRecord::IsModuleGate(v.GetVariable())) ++count;
  }
  return count;
}

void VORTSystem::Reset() {
  // Emptied first, since the index is ordered by the names that the loop below clears.
  _nameIndex->RemoveItems();
  for (int i = 0; i < _numberOfVariables; ++i) {
    VORTSystemVariable& v = _variables[i];
    v.SetSearchIndex(0);
    v.GetAttributes()->DeleteAttributes();
    // The bound itself is not reset; a cleared mark makes the next ComputeMaximumProbability
    // recompute it.
    v.SetVisitMark(0);
    v.SetValueCode(0);
    v.SetQueuedValue(0);
    v.SetQueuedLevel(0);
    v.SetPresence(0);
    v.SetProbability(0.0);
    v.SetGreatestProductProbability(0.0);
    v.SetEquation(nullptr);
    v.FreeOccurrences();
    v.SetVariable(nullptr);
    v.SetName(nullptr);
  }
  for (int j = 0; j < _numberOfEquations; ++j) {
    VORTSystemEquation& e = _equations[j];
    e.FreeLiterals();
    e.SetThreshold(0);
    e.SetDefinedVariable(nullptr);
    e.GetAttributes()->DeleteAttributes();
  }
  SetName(nullptr);
  _topVariable = nullptr;
}
