// VORTOrderingManager: the five variable-ordering heuristics, index assignment and the sorting of
// formulas by rank.
#include "vort/assessment/VORTOrderingManager.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILComparator.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/assessment/VORTBDDEntry.h"
#include "vort/assessment/VORTBDDEntryTable.h"
#include "vort/assessment/VORTBDDManager.h"
#include "vort/assessment/VORTBDDNode.h"
#include "vort/assessment/VORTBDTEntry.h"
#include "vort/assessment/VORTBDTEntryTable.h"
#include "vort/assessment/VORTBDTManager.h"
#include "vort/assessment/VORTVariableComparator.h"
#include "vort/model/VORTGate.h"
#include "vort/model/VORTListWalk.h"
#include "vort/model/VORTTerm.h"
#include "vort/model/VORTVariable.h"

namespace {

void DeleteList(void* list) { delete static_cast<QUILList*>(list); }

std::vector<VORTVariable*> ToVector(QUILList* list) {
  std::vector<VORTVariable*> out;
  if (list != nullptr) VORTForEachItem(list, [&out](void* item) { out.push_back(static_cast<VORTVariable*>(item)); });
  return out;
}

QUILList* ListAttribute(VORTVariable* v, const char* name) {
  return static_cast<QUILList*>(v->GetAttributes()->GetAttributeValue(name));
}

int Rank(VORTVariable* v) { return v->GetAttributes()->GetAttributeValueAsInt("_RANK", 0); }

void SetRank(VORTVariable* v, int rank) { v->GetAttributes()->SetAttribute("_RANK", rank); }

// The integer by which a term's real rank sorts its siblings: its floor, and the least int
// beyond the int range (the greatest real marks an unranked term, which thus comes first).
int RankKey(double rank) {
  double x = std::floor(rank);
  if (std::isnan(x) || x < static_cast<double>(INT_MIN) || x > static_cast<double>(INT_MAX)) return INT_MIN;
  return static_cast<int>(x);
}

// Ascending keys of the children of one term, given as (child, key) pairs sorted by address; the
// list's sort is stable, so equal keys keep their order.
class ChildKeyComparator : public QUILComparator {
public:
  explicit ChildKeyComparator(const std::vector<std::pair<void*, int>>* keys) : _keys(keys) {}
  int Compare(void* a, void* b) override {
    int x = _Key(a);
    int y = _Key(b);
    return x > y ? 1 : (x < y ? -1 : 0);
  }

private:
  int _Key(void* child) const {
    auto it = std::lower_bound(_keys->begin(), _keys->end(), child, ByChild);
    return it->second;
  }
  static bool ByChild(const std::pair<void*, int>& entry, void* child) { return std::less<void*>()(entry.first, child); }
  const std::vector<std::pair<void*, int>>* _keys;
};

// Every variable below the top, each after those its definition refers to, the top last.
void CollectVariables(VORTVariable* top, QUILList* list) { top->CollectPorts(VORTPort::IsNotVariable, list); }

template <class RankOf> void SortFormulasBy(QUILList* variables, RankOf rankOf);

}  // namespace

VORTOrderingManager::VORTOrderingManager(VORTInterpreter* interpreter)
    : _interpreter(interpreter),
      _rewriter(nullptr),
      _bdtManager(nullptr),
      _bddManager(nullptr),
      _targetModel(nullptr),
      _lastIndex(0),
      _rankCounter(0),
      _target(0),
      _comparator(nullptr),
      _top(nullptr) {
  QUILMemoryManager::TraceNew(this, "VORTOrderingManager");
}

VORTOrderingManager::~VORTOrderingManager() {
  delete _comparator;
  QUILMemoryManager::TraceDelete(this, "VORTOrderingManager");
}

void VORTOrderingManager::SetManagers(VORTBDTManager* bdtManager, VORTBDDManager* bddManager) {
  _bdtManager = bdtManager;
  _bddManager = bddManager;
}

void VORTOrderingManager::OrderVariables(VORTVariable* top, int target, int heuristic) {
  if (top == nullptr) return;
  _lastIndex = 0;
  switch (heuristic) {
  case PURE_DFLM: _OrderByPureDFLM(top, target); break;
  case DFLM: _OrderByDFLM(top, target); break;
  case CPFLM: _OrderByCPFLM(top, target); break;
  case SCG_OAF:
  case SCG_DPN: _OrderBySCG(top, target, heuristic); break;
  default: break;
  }
}

void VORTOrderingManager::AssignIndex(VORTVariable* variable, int target, int index) {
  if (target == BDT_TARGET && _bdtManager != nullptr) {
    VORTBDTEntryTable* table = _bdtManager->GetEntryTable();
    VORTBDTEntry* held = table->LookForEntry(index);
    if (held != nullptr && held->GetVariable() != nullptr) held->GetVariable()->SetBDTIndex(0);
    VORTBDTEntry* entry = table->GetEntry(index);
    if (entry == nullptr) return;
    variable->SetBDTIndex(index);
    entry->SetVariable(variable);
    entry->SetState(VORTBDTEntry::FREE);
    entry->SetSystemVariable(nullptr);
    entry->SetProbability(1.0);
    entry->SetModuleRoot(nullptr);
  } else if (target == BDD_TARGET && _bddManager != nullptr) {
    VORTBDDEntryTable* table = _bddManager->GetEntryTable();
    VORTBDDEntry* held = table->LookForEntry(index);
    if (held != nullptr && held->GetVariable() != nullptr) held->GetVariable()->SetBDDIndex(0);
    VORTBDDEntry* entry = table->GetEntry(index);
    if (entry == nullptr) return;
    variable->SetBDDIndex(index);
    entry->SetVariable(variable);
    entry->SetState(VORTBDDEntry::FREE);
    entry->SetProbability(0.0);
    entry->SetFailureIntensity(0.0);
    entry->SetWeight(1.0);
  }
}

int VORTOrderingManager::_NextFreeIndex(int target) {
  int capacity;
  int limit;
  if (target == BDT_TARGET && _bdtManager != nullptr) {
    VORTBDTEntryTable* table = _bdtManager->GetEntryTable();
    capacity = table->GetCapacity();
    limit = 0xffffff;
    for (int s = _lastIndex + 1; s < capacity; s++)
      if (table->LookForEntry(s) == nullptr) return _lastIndex = s;
  } else if (target == BDD_TARGET && _bddManager != nullptr) {
    VORTBDDEntryTable* table = _bddManager->GetEntryTable();
    capacity = table->GetCapacity();
    limit = static_cast<int>(VORT_BDD_ONE_INDEX) - 1;
    for (int s = _lastIndex + 1; s < capacity; s++)
      if (table->LookForEntry(s) == nullptr) return _lastIndex = s;
  } else {
    return 0;
  }
  // Every slot is taken: the first index past the table, which grows when its entry is made.
  // Index 0 marks a free slot and is never given.
  int s = std::max(_lastIndex + 1, capacity);
  if (s > limit) return _lastIndex = 0;
  return _lastIndex = s;
}

bool VORTOrderingManager::_NeedsIndex(VORTVariable* v, int target) const {
  if (target == BDT_TARGET) return v->GetBDTIndex() == 0;
  if (target == BDD_TARGET) return v->GetBDDIndex() == 0;
  return false;
}

bool VORTOrderingManager::_IsIndexed(VORTVariable* v, VORTVariable* top) const {
  return VORTVariableComparator::IsBasicEvent(v) || (v != top && VORTVariableComparator::IsModuleGate(v));
}

void VORTOrderingManager::_GiveIndexIfNeeded(VORTVariable* v, VORTVariable* top, int target) {
  if (!_IsIndexed(v, top) || !_NeedsIndex(v, target)) return;
  int index = _NextFreeIndex(target);
  if (index != 0) AssignIndex(v, target, index);
}

void VORTOrderingManager::_OrderByPureDFLM(VORTVariable* top, int target) {
  QUILList list;
  CollectVariables(top, &list);
  VORTForEachItem(&list, [&](void* item) {
    VORTVariable* v = static_cast<VORTVariable*>(item);
    if (v != top) _GiveIndexIfNeeded(v, top, target);
  });
  // A basic-event top gets its index as the other heuristics give it.
  if (VORTVariableComparator::IsBasicEvent(top)) _GiveIndexIfNeeded(top, top, target);
}

void VORTOrderingManager::_OrderByDFLM(VORTVariable* top, int target) {
  QUILList list;
  CollectVariables(top, &list);
  std::vector<VORTVariable*> ranked;
  ranked.reserve(static_cast<size_t>(list.GetLength()));
  VORTForEachItem(&list, [&](void* item) {
    VORTVariable* v = static_cast<VORTVariable*>(item);
    ranked.push_back(v);
    _GiveIndexIfNeeded(v, top, target);
  });
  // The ranks, the places in the list from 1, are held in the variables' visit marks for the
  // sort (0 at rest: a port outside the list has no rank), not in a "_RANK" attribute made,
  // read and removed on each variable; indexes do not depend on them.
  for (size_t i = 0; i < ranked.size(); ++i) ranked[i]->SetMarkValue(static_cast<int>(i + 1));
  auto clear = [&ranked] {
    for (VORTVariable* v : ranked) v->SetMarkValue(0);
  };
  try {
    SortFormulasBy(&list, [](VORTPort* port) { return port->GetMark() > 0 ? static_cast<double>(port->GetMark()) : DBL_MAX; });
  } catch (...) {
    clear();
    throw;
  }
  clear();
}

void VORTOrderingManager::_OrderByCPFLM(VORTVariable* top, int target) {
  BuildParentsAndChildren(top);
  QUILList stack;
  stack.InsertItemFirst(top);
  int counter = 0;
  while (stack.GetNumberOfItems() > 0) {
    VORTVariable* v = static_cast<VORTVariable*>(stack.RemoveFirstItem());
    SetRank(v, ++counter);
    _GiveIndexIfNeeded(v, top, target);
    // Pushed from the last to the first, so that the first child is taken next; children go in
    // front of parents.
    for (const char* name : {"_PARENT", "_CHILDREN"}) {
      std::vector<VORTVariable*> items = ToVector(ListAttribute(v, name));
      for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (Rank(*it) != 0) continue;
        SetRank(*it, -1);
        stack.InsertItemFirst(*it);
      }
    }
  }
  QUILList list;
  CollectVariables(top, &list);
  SortFormulas(&list);
  _RemoveOrderingAttributes(&list);
}

void VORTOrderingManager::_OrderBySCG(VORTVariable* top, int target, int heuristic) {
  BuildParentsAndChildren(top);
  _target = target;
  _lastIndex = 0;
  _rankCounter = 0;
  int mode = heuristic == SCG_OAF ? VORTVariableComparator::KIND_FIRST : VORTVariableComparator::PARENTS_FIRST;
  _comparator = new VORTVariableComparator(this, mode);
  _top = top;
  // Indexes in the pre-order of the walk, ranks in its post-order; a frame holds a gate's sorted
  // children and the next one to visit.
  struct Frame {
    VORTVariable* variable;
    std::vector<VORTVariable*> children;
    size_t next;
  };
  std::vector<Frame> stack;
  auto enter = [&](VORTVariable* v) {
    if (Rank(v) != 0) return;
    _GiveIndexIfNeeded(v, top, target);
    Frame f{v, {}, 0};
    QUILList* children = ListAttribute(v, "_CHILDREN");
    if (v->GetDefinition() != nullptr && children != nullptr) {
      SortChildren(children, mode);
      f.children = ToVector(children);
    }
    stack.push_back(std::move(f));
  };
  enter(top);
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.next < f.children.size()) {
      VORTVariable* child = f.children[f.next++];
      enter(child);
      continue;
    }
    SetRank(f.variable, ++_rankCounter);
    stack.pop_back();
  }
  delete _comparator;
  _comparator = nullptr;
  _top = nullptr;
  QUILList list;
  CollectVariables(top, &list);
  SortFormulas(&list);
  _RemoveOrderingAttributes(&list);
}

void VORTOrderingManager::SortChildren(QUILList* children, int mode) {
  // The partition puts every item before a basic-event or module pivot that compares that way,
  // and keeps equal items in order; worked out per category: mode 0, plain gates by increasing
  // parents (stable), then module gates, then basic events, both reversed; mode 1, by increasing
  // parents, within a count plain gates in order, module gates and basic events reversed.
  std::vector<VORTVariable*> items = ToVector(children);
  const int n = static_cast<int>(items.size());
  if (n < 2) return;
  std::vector<std::tuple<int, int, int, int>> keys;
  keys.reserve(items.size());
  for (int i = 0; i < n; i++) {
    VORTVariable* v = items[i];
    int kind = VORTVariableComparator::IsBasicEvent(v) ? 2 : VORTVariableComparator::IsModuleGate(v) ? 1 : 0;
    int parents = VORTVariableComparator::GetNumberOfParents(v);
    int sequence = kind == 0 ? i : -i;
    if (mode == VORTVariableComparator::KIND_FIRST)
      keys.emplace_back(kind, kind == 0 ? parents : 0, sequence, i);
    else
      keys.emplace_back(parents, kind, sequence, i);
  }
  std::sort(keys.begin(), keys.end());
  children->RemoveItems();
  for (const auto& k : keys) children->InsertItemLast(items[std::get<3>(k)]);
}

void VORTOrderingManager::BuildParentsAndChildren(VORTVariable* top) {
  QUILList list;
  CollectVariables(top, &list);
  VORTForEachItem(&list, [](void* item) {
    VORTVariable* v = static_cast<VORTVariable*>(item);
    for (const char* name : {"_PARENT", "_CHILDREN"}) {
      QUILList* existing = ListAttribute(v, name);
      if (existing != nullptr) {
        existing->RemoveItems();
      } else {
        QUILList* fresh = new QUILList();
        try {
          v->GetAttributes()->SetAttribute(name, fresh, DeleteList);
        } catch (...) {
          delete fresh;
          throw;
        }
      }
    }
  });
  VORTForEachItem(&list, [this](void* item) {
    VORTVariable* v = static_cast<VORTVariable*>(item);
    if (v->GetDefinition() != nullptr) _AddParentsAndChildren(v);
  });
}

void VORTOrderingManager::_AddParentsAndChildren(VORTVariable* gate) {
  QUILList* children = ListAttribute(gate, "_CHILDREN");
  std::vector<VORTTerm*> stack{gate->GetDefinition()};
  while (!stack.empty()) {
    VORTTerm* t = stack.back();
    stack.pop_back();
    if (t->IsReference()) {
      VORTPort* port = t->GetReferredPort();
      if (port == nullptr || VORTPort::IsNotVariable(port, nullptr)) continue;
      VORTVariable* v = static_cast<VORTVariable*>(port);
      QUILList* parents = ListAttribute(v, "_PARENT");
      if (parents != nullptr) parents->InsertItemLast(gate);
      if (children != nullptr) children->InsertItemLast(v);
      continue;
    }
    std::vector<VORTTerm*> kids;
    VORTForEachItem(t->GetChildren(), [&kids](void* c) { kids.push_back(static_cast<VORTTerm*>(c)); });
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
  }
}

void VORTOrderingManager::RemoveAttribute(QUILList* variables, const char* name) {
  VORTForEachItem(variables, [name](void* item) {
    static_cast<VORTVariable*>(item)->GetAttributes()->SetAttribute(name, static_cast<const char*>(nullptr));
  });
}

void VORTOrderingManager::_RemoveOrderingAttributes(QUILList* variables) {
  RemoveAttribute(variables, "_RANK");
  RemoveAttribute(variables, "_PARENT");
  RemoveAttribute(variables, "_CHILDREN");
}

namespace {

// The sort of every formula of the listed variables by the ranks of the ports their references
// lead to, rankOf(port) giving a port's rank (the greatest real when it has none).
template <class RankOf> void SortFormulasBy(QUILList* variables, RankOf rankOf) {
  // The ranks of the terms stay on a local stack instead of term attributes (one made, read and
  // removed per term): a term is finished once its children are, at which point their ranks are
  // known, and sorting its children leaves their ranks, hence its own, unchanged.
  struct Step {
    VORTTerm* term;
    bool childrenDone;
  };
  std::vector<Step> steps;
  std::vector<double> ranks;
  std::vector<VORTTerm*> children;
  std::vector<std::pair<void*, int>> keys;
  VORTForEachItem(variables, [&](void* item) {
    VORTTerm* formula = static_cast<VORTVariable*>(item)->GetDefinition();
    if (formula == nullptr) return;
    steps.assign(1, Step{formula, false});
    ranks.clear();
    while (!steps.empty()) {
      Step& top = steps.back();
      VORTTerm* t = top.term;
      int n = t->GetNumberOfChildren();
      if (!top.childrenDone) {
        top.childrenDone = true;
        children.clear();
        VORTForEachItem(t->GetChildren(), [&children](void* c) { children.push_back(static_cast<VORTTerm*>(c)); });
        for (auto it = children.rbegin(); it != children.rend(); ++it) steps.push_back({*it, false});
        continue;
      }
      steps.pop_back();
      // The children's ranks are the last n values, in child order.
      size_t first = ranks.size() - static_cast<size_t>(n);
      double rank = DBL_MAX;
      if (t->IsReference()) {
        VORTPort* port = t->GetReferredPort();
        if (port != nullptr) rank = rankOf(port);
      } else {
        for (size_t i = first; i < ranks.size(); i++) rank = std::min(rank, ranks[i]);
      }
      int kind = t->GetKind();
      if (kind >= VORTGate::AND && kind <= VORTGate::CARDINALITY && n > 1) {
        keys.clear();
        bool sorted = true;
        int i = 0;
        VORTForEachItem(t->GetChildren(), [&](void* c) {
          int key = RankKey(ranks[first + static_cast<size_t>(i++)]);
          if (!keys.empty() && key < keys.back().second) sorted = false;
          keys.emplace_back(c, key);
        });
        if (!sorted) {
          std::sort(keys.begin(), keys.end(), [](const std::pair<void*, int>& a, const std::pair<void*, int>& b) {
            return std::less<void*>()(a.first, b.first);
          });
          ChildKeyComparator comparator(&keys);
          t->GetChildren()->QuickSort(&comparator);
        }
      }
      ranks.resize(first);
      ranks.push_back(rank);
    }
  });
}

}  // namespace

void VORTOrderingManager::SortFormulas(QUILList* variables) {
  SortFormulasBy(variables, [](VORTPort* port) { return port->GetAttributes()->GetAttributeValueAsDouble("_RANK", DBL_MAX); });
}
