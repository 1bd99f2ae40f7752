// VORTFlattener: instantiation through queues of actions, then the copy under whole names.
#include "vort/model/VORTFlattener.h"

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILArray.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "quil/src/Containers/QUILList.h"
#include "quil/src/Messengers/QUILMessenger.h"
#include "vort/model/VORTAliasing.h"
#include "vort/model/VORTBlock.h"
#include "vort/model/VORTCCFGroup.h"
#include "vort/model/VORTContainer.h"
#include "vort/model/VORTFormulaCopy.h"
#include "vort/model/VORTGate.h"
#include "vort/model/VORTListWalk.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTParameter.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTVariable.h"

namespace {

// Deeper nesting of instantiations than any real model has: a class that holds an instance of
// itself, directly or not, would otherwise nest without end.
const int MAX_DEPTH = 1000;

std::string TextOf(VORTPath* path, bool owned) {
  std::string text = path != nullptr && path->GetText() != nullptr ? path->GetText() : "";
  if (owned) delete path;
  return text;
}

bool IsLeafKind(int kind) {
  return kind == VORT_PARAMETER || VORTDeclaration::IsVariableKind(kind) || (kind >= VORT_BETA_FACTOR && kind <= VORT_PHI_FACTOR);
}

// Whether a declaration found under a leaf's name has the sort of the leaf.
bool SameSort(int leaf, int found) {
  if (leaf == VORT_PARAMETER) return found == VORT_PARAMETER;
  if (VORTDeclaration::IsVariableKind(leaf)) return VORTDeclaration::IsVariableKind(found);
  return found >= VORT_BETA_FACTOR && found <= VORT_PHI_FACTOR;
}

// The declaration a name stands for in a container: an alias first (the declaration at its
// path), then a declaration of that name.
VORTDeclaration* LookName(VORTContainer* p, const char* name) {
  if (name == nullptr) return nullptr;
  auto* alias = static_cast<VORTAlias*>(p->GetAliases()->LookForItem(VORTAlias::CompareToName, const_cast<char*>(name)));
  if (alias != nullptr) return p->LookForDeclaration(alias->GetPath(), VORTDeclaration::AcceptAll, nullptr);
  return static_cast<VORTDeclaration*>(p->GetNameIndex()->LookForItem(VORTContainer::CompareDeclarationToName, const_cast<char*>(name)));
}

// The formulas of a declaration: (formula, whether made of gate terms), into out (emptied
// first, kept by the caller so that each declaration costs no allocation).
void Formulas(VORTDeclaration* d, std::vector<std::pair<VORTTerm*, bool>>& out) {
  out.clear();
  int kind = d->GetKind();
  if (kind == VORT_PARAMETER) {
    out.push_back({static_cast<VORTParameter*>(d)->GetDefinition(), false});
  } else if (VORTDeclaration::IsVariableKind(kind)) {
    auto* v = static_cast<VORTVariable*>(d);
    out.push_back({v->GetDefinition(), true});
    out.push_back({v->GetProbabilityExpression(), false});
  } else if (kind >= VORT_BETA_FACTOR && kind <= VORT_PHI_FACTOR) {
    auto* g = static_cast<VORTCCFGroup*>(d);
    for (int i = 0; i < g->GetMembers()->GetSize(); i++) out.push_back({static_cast<VORTTerm*>(g->GetMembers()->GetItem(i)), true});
    for (int i = 0; i < g->GetFactors()->GetSize(); i++) out.push_back({static_cast<VORTTerm*>(g->GetFactors()->GetItem(i)), false});
    out.push_back({g->GetTotal(), false});
  }
}

VORTDeclaration* LookReference(VORTContainer* from, VORTTerm* reference, bool gate, bool* mismatch) {
  *mismatch = false;
  VORTPath* path = reference->GetReferredPortPath();
  if (path == nullptr) return nullptr;
  if (gate) {
    int kind = reference->GetAttributes()->GetAttributeValueAsInt("__REFERRED_PORT_TYPE__", VORT_EVENT);
    return from->LookForVariable(kind, path, mismatch);
  }
  return from->LookForDeclaration(path, VORTDeclaration::IsParameter, mismatch);
}

// Replaces the term at index i of a group's array, deleting the former one.
void Replace(QUILArray* array, int i, VORTTerm* term) {
  delete static_cast<VORTTerm*>(array->GetItem(i));
  array->SetItem(i, term);
}

// Gives group h copies of group g's members (as gate formulas), factors and total, made by copy.
template <typename Copy>
void CopyGroupTerms(VORTCCFGroup* g, VORTCCFGroup* h, const Copy& copy) {
  int n = g->GetNumberOfMembers();
  for (int i = 0; i < n; i++) {
    auto* member = static_cast<VORTTerm*>(g->GetMembers()->GetItem(i));
    if (member != nullptr) Replace(h->GetMembers(), i, copy(member, true));
  }
  for (int i = 0; i <= n; i++) {
    auto* factor = static_cast<VORTTerm*>(g->GetFactors()->GetItem(i));
    if (factor != nullptr) Replace(h->GetFactors(), i, copy(factor, false));
  }
  if (g->GetTotal() != nullptr) h->SetTotal(copy(g->GetTotal(), false));
}

}  // namespace

VORTFlattenerAction::VORTFlattenerAction(VORTFlattener* flattener, VORTDeclaration* source, VORTContainer* target)
    : _flattener(flattener), _source(source), _target(target), _previous(nullptr), _next(nullptr) {
  QUILMemoryManager::TraceNew(this, "VORTFlattenerAction");
}

VORTFlattenerAction::~VORTFlattenerAction() { QUILMemoryManager::TraceDelete(this, "VORTFlattenerAction"); }

VORTFlattener::VORTFlattener(QUILMessenger* messenger)
    : _messenger(messenger), _sourceModel(nullptr), _targetModel(nullptr), _firstAction(nullptr),
      _lastAction(nullptr), _stamp(0) {
  QUILMemoryManager::TraceNew(this, "VORTFlattener");
}

VORTFlattener::~VORTFlattener() {
  DeleteActions();
  QUILMemoryManager::TraceDelete(this, "VORTFlattener");
}

void VORTFlattener::DeleteActions() {
  while (_firstAction != nullptr) {
    VORTFlattenerAction* next = _firstAction->GetNext();
    delete _firstAction;
    _firstAction = next;
  }
  _lastAction = nullptr;
}

void VORTFlattener::_Report(unsigned int* errors, int code, const char* text) {
  if (_messenger != nullptr) _messenger->NewMessageFromPattern(code, text);
  (*errors)++;
}

void VORTFlattener::_ReportPath(unsigned int* errors, int code, VORTDeclaration* d, VORTDeclaration* naming) {
  std::string text = TextOf(d->NewFullPath(false), true);
  if (naming != nullptr) {
    VORTPath* named = static_cast<VORTBlock*>(naming)->GetTargetPath();
    if (named != nullptr && named->GetText() != nullptr) text += (text.empty() ? "" : ".") + TextOf(named, false);
  }
  _Report(errors, code, text.c_str());
}

void VORTFlattener::_Append(VORTFlattenerAction* action) {
  action->SetPrevious(_lastAction);
  action->SetNext(nullptr);
  if (_lastAction != nullptr) _lastAction->SetNext(action);
  else _firstAction = action;
  _lastAction = action;
}

size_t VORTFlattener::StampTable::_Home(VORTDeclaration* d) const {
  // Cells are at least 8 bytes apart: the low bits say nothing, the multiplication mixes the rest.
  uint64_t key = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(d) >> 3) * 0x9E3779B97F4A7C15u;
  return static_cast<size_t>(key >> 32) & (_slots.size() - 1);
}

void VORTFlattener::StampTable::_Grow(size_t slots) {
  std::vector<std::pair<VORTDeclaration*, int>> old(slots, {nullptr, 0});
  old.swap(_slots);
  size_t mask = _slots.size() - 1;
  for (const auto& slot : old) {
    if (slot.first == nullptr) continue;
    size_t i = _Home(slot.first);
    while (_slots[i].first != nullptr) i = (i + 1) & mask;
    _slots[i] = slot;
  }
}

void VORTFlattener::StampTable::Reserve(size_t n) {
  // At most half of the slots in use, so that probes stay short and one always ends.
  size_t slots = 64;
  while (slots < 2 * n) slots *= 2;
  if (slots > _slots.size()) _Grow(slots);
}

int VORTFlattener::StampTable::Get(VORTDeclaration* d) const {
  if (_slots.empty()) return 0;
  size_t mask = _slots.size() - 1;
  for (size_t i = _Home(d);; i = (i + 1) & mask) {
    if (_slots[i].first == d) return _slots[i].second;
    if (_slots[i].first == nullptr) return 0;
  }
}

void VORTFlattener::StampTable::Set(VORTDeclaration* d, int stamp) {
  if (2 * (_used + 1) > _slots.size()) Reserve(_used + 1 > 32 ? 2 * (_used + 1) : 64);
  size_t mask = _slots.size() - 1;
  size_t i = _Home(d);
  while (_slots[i].first != nullptr && _slots[i].first != d) i = (i + 1) & mask;
  if (_slots[i].first == nullptr) {
    _slots[i].first = d;
    ++_used;
  }
  _slots[i].second = stamp;
}

void VORTFlattener::StampTable::Clear() {
  std::vector<std::pair<VORTDeclaration*, int>>().swap(_slots);
  _used = 0;
}

int VORTFlattener::_Stamp(VORTDeclaration* d) { return _stamps.Get(d); }

void VORTFlattener::_SetStamp(VORTDeclaration* d, int stamp) { _stamps.Set(d, stamp); }

VORTModel* VORTFlattener::Flatten(unsigned int* errors, VORTModel* source) {
  *errors = 0;
  if (source == nullptr) return nullptr;
  auto* intermediate = new VORTModel(source->IsPure());
  DeleteActions();
  _stamp = 0;
  // Every source declaration and about as many intermediate ones get a stamp: one table size
  // from the start rather than a rehash at each doubling.
  size_t declarations = 0;
  std::vector<VORTContainer*> containers{source};
  while (!containers.empty()) {
    VORTContainer* c = containers.back();
    containers.pop_back();
    VORTForEachItem(c->GetDeclarations(), [&](void* item) {
      ++declarations;
      if (static_cast<VORTDeclaration*>(item)->IsContainer()) containers.push_back(static_cast<VORTContainer*>(item));
    });
  }
  _stamps.Reserve(2 * declarations);
  _sourceModel = source;
  _targetModel = intermediate;
  try {
    ScheduleContainer(errors, source, intermediate);
  } catch (...) {
    DeleteActions();
    _stamps.Clear();
    delete intermediate;
    _sourceModel = _targetModel = nullptr;
    throw;
  }
  _stamps.Clear();
  _sourceModel = _targetModel = nullptr;
  if (*errors != 0) {
    delete intermediate;
    return nullptr;
  }
  auto* pure = new VORTModel(true);
  try {
    _CopyToPure(intermediate, pure);
    delete intermediate;
    intermediate = nullptr;
    VORTForEachItem(pure->GetDeclarations(), [&](void* item) { pure->ResolveReferences(static_cast<VORTDeclaration*>(item)); });
  } catch (...) {
    delete intermediate;
    delete pure;
    throw;
  }
  return pure;
}

void VORTFlattener::_Enqueue(VORTContainer* source, VORTContainer* target) {
  VORTForEachItem(source->GetDeclarations(), [&](void* item) {
    _Append(new VORTFlattenerAction(this, static_cast<VORTDeclaration*>(item), target));
  });
}

bool VORTFlattener::ScheduleContainer(unsigned int* errors, VORTContainer* source, VORTContainer* target) {
  if (*errors != 0) return false;
  VORTFlattenerAction* first = _firstAction;
  VORTFlattenerAction* last = _lastAction;
  _firstAction = _lastAction = nullptr;
  bool done = false;
  try {
    _Enqueue(source, target);
    done = RunActions(errors);
  } catch (...) {
    DeleteActions();
    _firstAction = first;
    _lastAction = last;
    throw;
  }
  _firstAction = first;
  _lastAction = last;
  return done;
}

// A block's declarations are instantiated completely before its parent's queue goes on. The
// queues of the enclosing containers wait on an explicit stack, each with the action that
// opened the nested queue and the schedules still to run for it, so that the nesting of the
// model never deepens the call stack.
bool VORTFlattener::RunActions(unsigned int* errors) {
  struct Saved {
    VORTFlattenerAction* first;
    VORTFlattenerAction* last;
    VORTFlattenerAction* waiting;
    VORTFlattenerAction* owner;
    Schedules rest;
  };
  std::vector<Saved> saved;
  VORTFlattenerAction* waiting = nullptr;  // the first to wait since the last progress
  VORTFlattenerAction* owner = nullptr;    // the action the current queue completes
  Schedules rest;
  bool complete = false;
  try {
    for (;;) {
      if (*errors == 0 && _firstAction != nullptr) {
        VORTFlattenerAction* action = _firstAction;
        _firstAction = action->GetNext();
        if (_firstAction != nullptr) _firstAction->SetPrevious(nullptr);
        else _lastAction = nullptr;
        Schedules schedules;
        int result = -1;
        try {
          result = _Begin(errors, action->GetSource(), action->GetTarget(), schedules);
        } catch (...) {
          delete action;
          throw;
        }
        if (result == 2 && saved.size() >= static_cast<size_t>(MAX_DEPTH)) {
          _ReportPath(errors, 12006, action->GetSource(), nullptr);
          result = -1;
        }
        if (result == 2) {
          saved.push_back({_firstAction, _lastAction, waiting, owner, std::move(rest)});
          _firstAction = _lastAction = nullptr;
          waiting = nullptr;
          owner = action;
          rest.assign(schedules.begin() + 1, schedules.end());
          _Enqueue(schedules.front().first, schedules.front().second);
          continue;
        }
        if (*errors != 0) {
          delete action;
          continue;
        }
        if (result == 1) {
          delete action;
          waiting = nullptr;
          continue;
        }
        _Append(action);
        if (action == waiting && owner != nullptr) {
          // A nested queue that stalls may wait on declarations that only the enclosing queues
          // make (a sibling block declared later, the parent's own events): its waiting actions
          // join the end of the enclosing queue, and the nested container counts as done.
          Saved& s = saved.back();
          _firstAction->SetPrevious(s.last);
          if (s.last != nullptr) s.last->SetNext(_firstAction);
          else s.first = _firstAction;
          s.last = _lastAction;
          _firstAction = _lastAction = nullptr;
          waiting = nullptr;
          continue;
        }
        if (action == waiting) {
          // The outermost queue was tried without progress: a reference to nothing.
          (*errors)++;
          continue;
        }
        if (waiting == nullptr) waiting = action;
        continue;
      }
      // The current queue has run out or stopped.
      bool queueComplete = *errors == 0 && _firstAction == nullptr;
      for (VORTFlattenerAction* a = _firstAction; a != nullptr; a = a->GetNext()) _ReportPath(errors, 12006, a->GetSource(), nullptr);
      DeleteActions();
      if (owner == nullptr) {
        complete = queueComplete;
        break;
      }
      if (*errors == 0 && !rest.empty()) {
        auto next = rest.front();
        rest.erase(rest.begin());
        waiting = nullptr;
        _Enqueue(next.first, next.second);
        continue;
      }
      // The owner is done (or failed with the error counted): back to its queue.
      delete owner;
      Saved& s = saved.back();
      _firstAction = s.first;
      _lastAction = s.last;
      waiting = *errors == 0 ? nullptr : s.waiting;
      owner = s.owner;
      rest = std::move(s.rest);
      saved.pop_back();
    }
  } catch (...) {
    DeleteActions();
    delete owner;
    for (Saved& s : saved) {
      _firstAction = s.first;
      DeleteActions();
      delete s.owner;
    }
    _firstAction = _lastAction = nullptr;
    throw;
  }
  return complete;
}

bool VORTFlattener::Instantiate(unsigned int* errors, VORTDeclaration* d, VORTContainer* target) {
  Schedules schedules;
  int result = _Begin(errors, d, target, schedules);
  if (result != 2) return result == 1;
  for (auto& s : schedules) ScheduleContainer(errors, s.first, s.second);
  return *errors == 0;
}

int VORTFlattener::_Begin(unsigned int* errors, VORTDeclaration* d, VORTContainer* target, Schedules& schedules) {
  if (*errors != 0) return -1;
  if (_Stamp(d) == 0) _SetStamp(d, ++_stamp);
  switch (d->GetKind()) {
  case VORT_CLASS: return 1;
  case VORT_BLOCK:
  case VORT_INSTANCE:
  case VORT_CLONE: return _InstantiateBlock(errors, d, target, schedules);
  case VORT_EXTENSION: return _InstantiateExtension(errors, d, target, schedules);
  case VORT_ALIASING: return _InstantiateAlias(errors, d, target) ? 1 : (*errors != 0 ? -1 : 0);
  default:
    if (IsLeafKind(d->GetKind()) && d->GetKind() != VORT_EVENT)
      return _InstantiateLeaf(errors, d, target) ? 1 : (*errors != 0 ? -1 : 0);
    // Events of unstated kind and nested models have no rule: they never complete.
    return 0;
  }
}

VORTContainer* VORTFlattener::_FindParent(unsigned int* errors, VORTDeclaration* d, VORTContainer* target) {
  VORTPath* path = d->GetPath();
  int n = path != nullptr ? path->GetNumberOfComponents() : 0;
  if (n == 1) return target;
  VORTDeclaration* parent = nullptr;
  bool mismatch = false;
  if (n > 1) {
    VORTPath prefix(nullptr, false);
    for (int i = 1; i < n; i++) prefix.AppendComponent(path->GetComponent(i));
    parent = target->LookForDeclaration(&prefix, VORTDeclaration::IsModelOrBlock, &mismatch);
  }
  if (parent != nullptr && !mismatch) return static_cast<VORTContainer*>(parent);
  if (!mismatch && d->GetKind() == VORT_GATE) {
    std::printf("sp = %s\n", path != nullptr && path->GetText() != nullptr ? path->GetText() : "");
    std::fflush(stdout);
  }
  _ReportPath(errors, 12001, d, nullptr);
  return nullptr;
}

int VORTFlattener::_InstantiateBlock(unsigned int* errors, VORTDeclaration* d, VORTContainer* target, Schedules& schedules) {
  auto* block = static_cast<VORTBlock*>(d);
  VORTContainer* maker = nullptr;
  if (d->GetKind() == VORT_INSTANCE) {
    bool mismatch = false;
    VORTPath* classPath = block->GetTargetPath();
    VORTDeclaration* c = classPath != nullptr ? _sourceModel->LookForDeclaration(classPath, VORTDeclaration::IsClass, &mismatch) : nullptr;
    if (c == nullptr || mismatch) {
      _Report(errors, mismatch ? 12003 : 12005, TextOf(classPath, false).c_str());
      return -1;
    }
    maker = static_cast<VORTContainer*>(c);
  } else if (d->GetKind() == VORT_CLONE) {
    bool mismatch = false;
    VORTPath* clonedPath = block->GetTargetPath();
    VORTDeclaration* c = clonedPath != nullptr ? target->LookForDeclaration(clonedPath, VORTDeclaration::IsModelOrBlock, &mismatch) : nullptr;
    if (c == nullptr || mismatch) {
      _ReportPath(errors, mismatch ? 12003 : 12005, d, d);
      return -1;
    }
    maker = static_cast<VORTContainer*>(c);
  }
  VORTContainer* parent = _FindParent(errors, d, target);
  if (parent == nullptr) return -1;
  const char* name = d->GetPath()->GetComponent(d->GetPath()->GetNumberOfComponents());
  VORTDeclaration* found = LookName(parent, name);
  VORTContainer* b = nullptr;
  if (found != nullptr) {
    if (!VORTDeclaration::IsModelOrBlock(found)) {
      _ReportPath(errors, 12003, d, nullptr);
      return -1;
    }
    b = static_cast<VORTContainer*>(found);
  } else {
    b = parent->NewBlock(new VORTPath(name, true));
    _SetStamp(b, _Stamp(d));
  }
  if (maker != nullptr) schedules.push_back({maker, b});
  schedules.push_back({static_cast<VORTContainer*>(d), b});
  return 2;
}

int VORTFlattener::_InstantiateExtension(unsigned int* errors, VORTDeclaration* d, VORTContainer* target, Schedules& schedules) {
  VORTPath* extended = static_cast<VORTBlock*>(d)->GetTargetPath();
  VORTDeclaration* found = nullptr;
  bool mismatch = false;
  if (extended == nullptr || extended->GetNumberOfComponents() == 0) {
    found = VORTDeclaration::IsModelOrBlock(target) ? target : nullptr;
    mismatch = found == nullptr;
  } else {
    found = target->LookForDeclaration(extended, VORTDeclaration::IsModelOrBlock, &mismatch);
  }
  if (mismatch) {
    _ReportPath(errors, 12003, d, d);
    return -1;
  }
  if (found == nullptr) {
    found = _sourceModel->LookForDeclaration(extended, VORTDeclaration::IsClass, &mismatch);
    if (mismatch) {
      _Report(errors, 12003, TextOf(extended, false).c_str());
      return -1;
    }
    if (found == nullptr) {
      _ReportPath(errors, 12005, d, d);
      return -1;
    }
  }
  schedules.push_back({static_cast<VORTContainer*>(found), target});
  schedules.push_back({static_cast<VORTContainer*>(d), target});
  return 2;
}

bool VORTFlattener::_InstantiateAlias(unsigned int* errors, VORTDeclaration* d, VORTContainer* target) {
  VORTPath* embedded = static_cast<VORTAliasing*>(d)->GetTargetPath();
  VORTDeclaration* found = embedded != nullptr ? target->LookForDeclaration(embedded, VORTDeclaration::AcceptAll, nullptr) : nullptr;
  if (found == nullptr) {
    std::string text = TextOf(d->NewFullPath(false), true);
    std::string named = TextOf(embedded, false);
    _Report(errors, 12005, (text.empty() ? named : text + "." + named).c_str());
    return false;
  }
  VORTContainer* parent = _FindParent(errors, d, target);
  if (parent == nullptr) return false;
  const char* name = d->GetPath()->GetComponent(d->GetPath()->GetNumberOfComponents());
  if (LookName(parent, name) != nullptr) {
    _ReportPath(errors, 12002, d, nullptr);
    return false;
  }
  VORTPath* relative = parent->NewRelativePath(found);
  try {
    parent->SetAlias(name, relative);
  } catch (...) {
    delete relative;
    throw;
  }
  delete relative;
  return true;
}

int VORTFlattener::_CheckReferences(unsigned int* errors, VORTDeclaration* d, VORTContainer* target) {
  int result = 1;
  _looked.clear();
  _lookedNext = 0;
  Formulas(d, _formulas);
  for (auto [formula, gate] : _formulas) {
    // Most formulas are one reference or one constant: no walk for them.
    if (formula == nullptr || (!formula->IsReference() && formula->GetNumberOfChildren() == 0)) continue;
    auto visit = [&](VORTTerm* reference) {
      bool mismatch = false;
      VORTDeclaration* found = LookReference(target, reference, gate, &mismatch);
      if (mismatch) {
        result = -1;
        return false;
      }
      if (found == nullptr) result = 0;
      _looked.push_back({reference, found});
      return true;
    };
    // Handed over by one reference, which the walk's std::function holds without allocating.
    bool complete = formula->IsReference() ? visit(formula)
                                           : VORTVisitReferences(formula, [&visit](VORTTerm* reference) { return visit(reference); });
    if (!complete) break;
  }
  if (result < 0) _ReportPath(errors, 12004, d, nullptr);
  return result;
}

VORTDeclaration* VORTFlattener::_LookedUp(VORTTerm* reference, VORTContainer* target, bool gate) {
  // The copy asks in formula order, as the check did: the next entry is nearly always it.
  size_t n = _looked.size();
  for (size_t k = 0; k < n; k++) {
    size_t i = (_lookedNext + k) % n;
    if (_looked[i].first == reference) {
      _lookedNext = i + 1;
      return _looked[i].second;
    }
  }
  bool mismatch = false;
  VORTDeclaration* found = LookReference(target, reference, gate, &mismatch);
  return mismatch ? nullptr : found;
}

bool VORTFlattener::_InstantiateLeaf(unsigned int* errors, VORTDeclaration* d, VORTContainer* target) {
  VORTContainer* parent = _FindParent(errors, d, target);
  if (parent == nullptr) return false;
  const char* name = d->GetPath()->GetComponent(d->GetPath()->GetNumberOfComponents());
  int kind = d->GetKind();
  VORTDeclaration* e = LookName(parent, name);
  if (e != nullptr && !SameSort(kind, e->GetKind())) {
    _ReportPath(errors, 12003, d, nullptr);
    return false;
  }
  if (e != nullptr && _Stamp(e) > _Stamp(d)) return true;  // defined later in the source
  // The declaration is made before its references are looked up: declarations that wait for
  // each other then all exist after one turn of the queue, so a tree listed from its top down
  // completes in two turns rather than one turn per level.
  if (e == nullptr) {
    auto* path = new VORTPath(name, true);
    if (kind == VORT_PARAMETER) e = parent->NewParameter(path);
    else if (VORTDeclaration::IsVariableKind(kind)) e = parent->NewVariable(kind, path);
    else e = parent->NewCCFGroup(kind, path);
    _SetStamp(e, _Stamp(d));
  } else if (e->GetKind() != kind && VORTDeclaration::IsVariableKind(kind)) {
    auto* v = static_cast<VORTVariable*>(e);
    v->SetKind(kind);
    if (kind == VORT_BASIC_EVENT) v->SetDefinition(nullptr);
    else v->SetProbabilityExpression(nullptr);
  }
  if (!VORTDeclaration::IsVariableKind(kind) && kind != VORT_PARAMETER) _DeclareMembers(d, target);
  int check = _CheckReferences(errors, d, target);
  if (check <= 0) return false;
  if (e != d) _CopyDefinition(d, e, target, parent);
  _SetStamp(e, _Stamp(d));
  return true;
}

void VORTFlattener::_DeclareMembers(VORTDeclaration* d, VORTContainer* target) {
  auto* group = static_cast<VORTCCFGroup*>(d);
  for (int i = 0; i < group->GetNumberOfMembers(); i++) {
    auto* member = static_cast<VORTTerm*>(group->GetMembers()->GetItem(i));
    VORTPath* path = member != nullptr ? member->GetReferredPortPath() : nullptr;
    if (path == nullptr || path->GetNumberOfComponents() != 1 || path->GetText() == nullptr) continue;
    if (LookName(target, path->GetComponent(1)) != nullptr) continue;
    VORTDeclaration* e = target->NewVariable(VORT_BASIC_EVENT, new VORTPath(path->GetText(), true));
    _SetStamp(e, _Stamp(d));
  }
}

void VORTFlattener::_CopyDefinition(VORTDeclaration* d, VORTDeclaration* e, VORTContainer* target, VORTContainer* parent) {
  auto copy = [&](VORTTerm* formula, bool gate) {
    auto rewrite = [&](VORTTerm* reference) -> VORTPath* {
      // The check has just looked every reference up from the same container, and nothing
      // was declared since.
      VORTDeclaration* found = _LookedUp(reference, target, gate);
      VORTPath* old = reference->GetReferredPortPath();
      if (found == nullptr) return old != nullptr ? old->Copy() : new VORTPath(nullptr, false);
      if (old != nullptr && old->HasMainComponent()) return found->NewFullPath(true);
      // A declaration of the same container is named by its own name.
      VORTPath* own = found->GetPath();
      if (found->GetParent() == parent && !found->IsContainer() && own != nullptr && own->GetNumberOfComponents() == 1)
        return new VORTPath(own->GetComponent(1), true);
      return parent->NewRelativePath(found);
    };
    // Handed over by one reference, which the std::function holds without allocating.
    return VORTCopyFormula(formula, parent, gate, [&rewrite](VORTTerm* reference) { return rewrite(reference); });
  };
  int kind = d->GetKind();
  if (kind == VORT_PARAMETER) {
    VORTTerm* value = static_cast<VORTParameter*>(d)->GetDefinition();
    if (value != nullptr) static_cast<VORTParameter*>(e)->SetDefinition(copy(value, false));
  } else if (kind == VORT_BASIC_EVENT) {
    VORTTerm* p = static_cast<VORTVariable*>(d)->GetProbabilityExpression();
    if (p != nullptr) static_cast<VORTVariable*>(e)->SetProbabilityExpression(copy(p, false));
  } else if (VORTDeclaration::IsVariableKind(kind)) {
    VORTTerm* formula = static_cast<VORTVariable*>(d)->GetDefinition();
    if (formula != nullptr) static_cast<VORTVariable*>(e)->SetDefinition(copy(formula, true));
  } else {
    CopyGroupTerms(static_cast<VORTCCFGroup*>(d), static_cast<VORTCCFGroup*>(e), copy);
  }
}

void VORTFlattener::_CopyToPure(VORTModel* intermediate, VORTModel* pure) {
  // The name in the pure model of an intermediate declaration: its full path made one
  // component. Asked once for the declaration and once per reference to it, so kept.
  // The names made so far (a deque: each stays where it is) and, by declaration, 1 + the place
  // of its name.
  std::deque<std::string> names;
  StampTable named;
  auto nameOf = [&](VORTDeclaration* d) -> const std::string& {
    int k = named.Get(d);
    if (k != 0) return names[static_cast<size_t>(k - 1)];
    // Directly under the model (all of a flat model) the full path is the declaration's own,
    // whose components joined by dots give its text: no path to build.
    VORTContainer* p = d->GetParent();
    VORTPath* own = d->GetPath();
    if (p == nullptr || p->IsModel())
      names.emplace_back(own != nullptr && own->GetText() != nullptr ? own->GetText() : "");
    else
      names.emplace_back(TextOf(d->NewFullPath(false), true));
    named.Set(d, static_cast<int>(names.size()));
    return names.back();
  };
  // Whether a path is already what new VORTPath(name, true) would make: one component, the name.
  auto isNamed = [](VORTPath* path, const std::string& name) {
    return path != nullptr && path->GetNumberOfComponents() == 1 && path->GetText() != nullptr && name == path->GetText();
  };
  // The intermediate model goes once copied, so its parameters and events move into the pure
  // model with their formulas, each term changing owner and each reference taking the name of
  // its target in the pure model: they are then what a copy would make (a copy of a copy is the
  // same copy, and these are as new). Groups are copied: a copy takes only part of their
  // arrays. Every reference is looked up while the intermediate model is whole; then the
  // containers let go of their declarations and the pure model takes them in, in order.
  struct Entry {
    VORTDeclaration* declaration;  // moved, or a new group without parent
    const std::string* name;
  };
  std::vector<Entry> order;
  std::vector<VORTContainer*> containers;
  // Last to first; a block's declarations are walked in its place, last to first as well.
  std::vector<VORTDeclaration*> stack;
  auto pushAll = [&](VORTContainer* c) {
    containers.push_back(c);
    VORTForEachItem(c->GetDeclarations(), [&](void* item) { stack.push_back(static_cast<VORTDeclaration*>(item)); });
  };
  std::vector<VORTTerm*> terms;
  try {
    pushAll(intermediate);
    named.Reserve(stack.size());
    while (!stack.empty()) {
      VORTDeclaration* d = stack.back();
      stack.pop_back();
      int kind = d->GetKind();
      if (kind == VORT_BLOCK || kind == VORT_MODEL) {
        pushAll(static_cast<VORTContainer*>(d));
        continue;
      }
      if (!IsLeafKind(kind)) continue;
      VORTContainer* from = d->GetParent();
      // The new path of a reference, or null when the one it has is that path already.
      auto rewrite = [&](VORTTerm* reference, bool gate) -> VORTPath* {
        bool mismatch = false;
        VORTDeclaration* found = LookReference(from, reference, gate, &mismatch);
        VORTPath* old = reference->GetReferredPortPath();
        if (found == nullptr || mismatch) return old != nullptr ? old->Copy() : new VORTPath(nullptr, false);
        const std::string& name = nameOf(found);
        if (isNamed(old, name)) return nullptr;
        return new VORTPath(name.c_str(), true);
      };
      auto move = [&](VORTTerm* formula, bool gate) {
        if (formula == nullptr) return;
        terms.assign(1, formula);
        while (!terms.empty()) {
          VORTTerm* term = terms.back();
          terms.pop_back();
          term->SetOwner(pure);
          if (term->IsReference()) {
            VORTPath* path = rewrite(term, gate);
            term->RemoveReferredPort();
            if (path != nullptr) term->GetAttributes()->SetAttribute("__REFERRED_PORT_PATH__", path, VORTPath::Delete);
            continue;
          }
          VORTForEachItem(term->GetChildren(), [&](void* child) { terms.push_back(static_cast<VORTTerm*>(child)); });
        }
      };
      const std::string* name = &nameOf(d);
      if (kind == VORT_PARAMETER) {
        move(static_cast<VORTParameter*>(d)->GetDefinition(), false);
      } else if (VORTDeclaration::IsVariableKind(kind)) {
        auto* v = static_cast<VORTVariable*>(d);
        move(v->GetProbabilityExpression(), false);
        move(v->GetDefinition(), true);
      } else {
        auto copy = [&](VORTTerm* formula, bool gate) {
          return VORTCopyFormula(formula, pure, gate, [&](VORTTerm* reference) {
            VORTPath* path = rewrite(reference, gate);
            return path != nullptr ? path : new VORTPath(reference->GetReferredPortPath()->GetText(), true);
          });
        };
        auto* h = new VORTCCFGroup(nullptr, kind, nullptr);
        order.push_back({h, name});
        CopyGroupTerms(static_cast<VORTCCFGroup*>(d), h, copy);
        continue;
      }
      order.push_back({d, name});
    }
  } catch (...) {
    for (Entry& entry : order)
      if (entry.declaration->GetParent() == nullptr) delete entry.declaration;
    throw;
  }
  // The containers let go of every declaration: the moved ones lose their parent, the others
  // (blocks, and groups, which were copied) go with the intermediate model's deletion, by
  // which time their containers no longer list them.
  std::vector<VORTDeclaration*> others;
  for (VORTContainer* c : containers) {
    VORTDeclaration* d;
    while ((d = static_cast<VORTDeclaration*>(c->GetDeclarations()->RemoveFirstItem())) != nullptr) {
      d->SetParent(nullptr);
      if (!IsLeafKind(d->GetKind()) || VORTDeclaration::IsCCFGroup(d)) others.push_back(d);
    }
  }
  size_t next = 0;
  try {
    for (VORTDeclaration* d : others) delete d;
    others.clear();
    for (; next < order.size(); next++) {
      VORTDeclaration* d = order[next].declaration;
      if (!isNamed(d->GetPath(), *order[next].name)) d->SetPath(new VORTPath(order[next].name->c_str(), true));
      pure->Adopt(d);
    }
  } catch (...) {
    for (VORTDeclaration* d : others) delete d;
    for (; next < order.size(); next++)
      if (order[next].declaration->GetParent() == nullptr) delete order[next].declaration;
    throw;
  }
}
