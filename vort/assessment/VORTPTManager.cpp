// VORTPTManager: grouping by parent sets. Every variable below the top gets the set of its
// parent entries (gate, connective, polarity), as shared nodes; variables holding the same node
// and only and (or only or) parents of one polarity become one group gate.
#include "vort/assessment/VORTPTManager.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/src/Basics/QUILFunction.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/assessment/VORTPTNode.h"
#include "vort/assessment/VORTRewriter.h"
#include "vort/model/VORTGate.h"
#include "vort/model/VORTListWalk.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTVariable.h"

namespace {

const char* const kParentSet = "_PT_PARENT_SET";

struct Entry {
  VORTVariable* gate;
  int connective;
  bool polarity;
};

// A set given by its first entry and its rest. Rests are canonical (every node is looked up
// before it is made, so equal sets are one node): sets are equal exactly when their keys are.
// A hash lookup replaced an ordered tree whose comparisons read the gates' indexes by name.
struct NodeKey {
  VORTVariable* gate;
  bool polarity;
  VORTPTNode* rest;
  bool operator==(const NodeKey& other) const {
    return gate == other.gate && polarity == other.polarity && rest == other.rest;
  }
};

struct NodeKeyHash {
  size_t operator()(const NodeKey& k) const {
    size_t h = std::hash<VORTVariable*>()(k.gate) * 0x9E3779B97F4A7C15u;
    h ^= std::hash<VORTPTNode*>()(k.rest) + 0x632BE59BD9B4E019u + (h << 6) + (h >> 2);
    return h ^ static_cast<size_t>(k.polarity);
  }
};

VORTPTNode* ParentSetOf(VORTVariable* v) { return static_cast<VORTPTNode*>(v->GetAttributes()->GetAttributeValue(kParentSet)); }

std::vector<VORTTerm*> ChildrenOf(VORTTerm* term) {
  std::vector<VORTTerm*> out;
  VORTForEachItem(term->GetChildren(), [&out](void* child) { out.push_back(static_cast<VORTTerm*>(child)); });
  return out;
}

// The variable a not term negates, or null when it is not a not over a resolved reference.
VORTVariable* NegatedVariable(VORTTerm* t) {
  if (t->GetKind() != VORTGate::NOT) return nullptr;
  VORTTerm* inner = static_cast<VORTTerm*>(t->GetChildren()->GetFirstItem());
  if (inner == nullptr || !inner->IsReference()) return nullptr;
  return static_cast<VORTVariable*>(inner->GetReferredPort());
}

int IsNotRemoved(void* child, void* removed) {
  return static_cast<std::unordered_set<VORTTerm*>*>(removed)->count(static_cast<VORTTerm*>(child)) != 0 ? 0 : 1;
}

void DeleteTerm(void* term) { delete static_cast<VORTTerm*>(term); }

// Points a reference at another variable, its kind and path following.
void Redirect(VORTTerm* reference, VORTVariable* target) {
  QUILAttributeList* a = reference->GetAttributes();
  VORTPath* path = new VORTPath(target->GetPath());
  try {
    a->SetAttribute("__REFERRED_PORT_PATH__", path, VORTPath::Delete);
  } catch (...) {
    delete path;
    throw;
  }
  a->SetAttribute("__REFERRED_PORT_TYPE__", target->GetKind());
  a->SetAttribute("__REFERRED_PORT__", target, QUILFunction::DoNothing);
}

// The work of one grouping: the gates by index and what the groups have done to their formulas.
// Children that a group takes out of a formula stay in place, listed in `removed`, until every
// group is made: the occurrence lists were gathered before any group, so a taken-out reference
// must still be recognised (and skipped) by the groups that come after; the formulas are then
// compacted in one pass each.
// The parent sets and occurrence lists are held here, by the variables' places in the list
// below the top, rather than in "_PT_PARENT_SET" and "_PT_OCCURRENCE_LIST": the same holds
// and the same order, without making, finding and removing two attributes per variable.
struct Work {
  std::unordered_map<VORTVariable*, size_t> position;  // in the list below the top
  std::vector<std::vector<VORTTerm*>> occurrences;     // the references to each listed variable
  std::vector<VORTPTNode*> sets;                       // each listed variable's set (one hold)
  std::vector<VORTVariable*> gates;       // by "PTINDEX" - 1
  std::vector<int> children;              // live children of each gate's formula
  std::vector<char> touched;              // a child of the formula was taken out
  std::unordered_set<VORTTerm*> removed;  // taken-out children and the references inside them
  int lastGroupNumber = 0;                // of the group gate made last

  int IndexOf(VORTVariable* gate) { return gate->GetAttributes()->GetAttributeValueAsInt("PTINDEX", 0) - 1; }

  const std::vector<VORTTerm*>& OccurrencesOf(VORTVariable* v) {
    static const std::vector<VORTTerm*> none;
    auto found = position.find(v);
    return found != position.end() ? occurrences[found->second] : none;
  }

  void ReleaseSets() {
    for (VORTPTNode*& set : sets) {
      VORTPTNode::Release(set);
      set = nullptr;
    }
  }

  void Compact() {
    // touched is filled last: after a failure it may be the shortest.
    for (size_t i = 0; i < touched.size(); ++i) {
      if (!touched[i]) continue;
      touched[i] = 0;
      // One pass over the list, without allocation: the cells go with the terms.
      gates[i]->GetDefinition()->GetChildren()->DeleteItems(IsNotRemoved, &removed, DeleteTerm);
    }
    removed.clear();
  }
};

// Makes the group of the members, whose common parent set is s.
void MakeGroup(VORTRewriter* rewriter, VORTModel* model, Work& work, const std::vector<VORTVariable*>& members,
               VORTPTNode* s) {
  int connective = s->GetConnective();
  bool polarity = s->GetPolarity();
  int m = static_cast<int>(members.size());
  // Counting from 0 for each group would find the first free name after every name taken by the
  // groups before it: starting from the last group's number gives the same name without walking
  // the taken ones again (quadratic in the number of groups).
  rewriter->SetPrefix("GROUP");
  rewriter->SetCounter(work.lastGroupNumber);
  VORTVariable* group;
  try {
    group = rewriter->NewFreshGate(model);
  } catch (...) {
    rewriter->SetPrefix("G");
    rewriter->SetCounter(0);
    throw;
  }
  work.lastGroupNumber = rewriter->GetCounter();
  rewriter->SetPrefix("G");
  rewriter->SetCounter(0);
  VORTGate* definition = connective == VORTGate::AND ? VORTGate::NewAnd(model) : VORTGate::NewOr(model, nullptr);
  try {
    for (VORTVariable* x : members) {
      VORTGate* reference = VORTGate::NewReference(model, x);
      definition->AddChild(polarity ? reference : VORTGate::NewNot(model, reference));
    }
  } catch (...) {
    delete definition;
    throw;
  }
  group->SetDefinition(definition);

  // The parents, each once: a member listed twice in a parent gives the parent twice in the set,
  // and once its members are replaced the parent must not be taken for the group itself.
  std::vector<VORTVariable*> parents;
  for (VORTPTNode* e = s; e != nullptr; e = e->GetNext()) {
    if (parents.empty() || parents.back() != e->GetGate()) parents.push_back(e->GetGate());
  }
  std::unordered_map<VORTTerm*, int> shrinking;  // formula -> gate index
  std::vector<VORTVariable*> appended;
  for (VORTVariable* p : parents) {
    int index = work.IndexOf(p);
    if (work.children[index] == m) {
      // The formula holds only the members: whoever refers to the parent now refers to the group.
      for (VORTTerm* reference : work.OccurrencesOf(p)) {
        if (work.removed.count(reference) == 0) Redirect(reference, group);
      }
    } else {
      shrinking[p->GetDefinition()] = index;
      appended.push_back(p);
    }
  }
  if (appended.empty()) return;
  // The group's references come first: should memory run out before the members are taken
  // out, every parent still holds them all and stays equivalent.
  for (VORTVariable* p : appended) {
    p->GetDefinition()->AddChild(VORTGate::NewReference(model, group));
    work.children[work.IndexOf(p)] += 1;
  }
  // The members' children of the shrinking parents, found through the members' occurrences
  // rather than by scanning the parents: a wide parent shared by many groups stays linear.
  for (VORTVariable* x : members) {
    for (VORTTerm* reference : work.OccurrencesOf(x)) {
      if (work.removed.count(reference) != 0 || reference->GetReferredPort() != x) continue;
      VORTTerm* child = polarity ? reference : reference->GetParent();
      if (child == nullptr || (!polarity && child->GetKind() != VORTGate::NOT)) continue;
      auto parent = shrinking.find(child->GetParent());
      if (parent == shrinking.end()) continue;
      work.removed.insert(reference);
      work.removed.insert(child);
      work.children[parent->second] -= 1;
      work.touched[parent->second] = 1;
    }
  }
}

}  // namespace

VORTPTManager::VORTPTManager(VORTRewriter* rewriter) : _rewriter(rewriter), _model(nullptr) {
  QUILMemoryManager::TraceNew(this, "VORTPTManager");
}

VORTPTManager::~VORTPTManager() {
  _ReleaseNodes();
  QUILMemoryManager::TraceDelete(this, "VORTPTManager");
}

void VORTPTManager::_ReleaseNodes() {
  for (VORTPTNode* node : _nodes) VORTPTNode::Release(node);
  _nodes.clear();
}

int VORTPTManager::CompareNodes(void* node1, void* node2) {
  return VORTPTNode::CompareNodes(static_cast<VORTPTNode*>(node1), static_cast<VORTPTNode*>(node2));
}

int VORTPTManager::CompareVariables(void* variable1, void* variable2) {
  return VORTPTNode::CompareNodes(ParentSetOf(static_cast<VORTVariable*>(variable1)),
                                  ParentSetOf(static_cast<VORTVariable*>(variable2)));
}

void VORTPTManager::GroupVariables(VORTModel* model, VORTVariable* top, VORTRewriter::Cone* cone) {
  if (model == nullptr || top == nullptr) return;
  _model = model;
  std::vector<VORTVariable*> variables;
  if (cone != nullptr) {
    for (VORTPort* port : cone->GetPorts(VORTPort::IsNotVariable)) variables.push_back(static_cast<VORTVariable*>(port));
  } else {
    QUILList list;
    top->CollectPorts(VORTPort::IsNotVariable, &list);
    VORTForEachItem(&list, [&variables](void* v) { variables.push_back(static_cast<VORTVariable*>(v)); });
  }
  Work work;
  try {
    std::unordered_map<VORTVariable*, size_t>& position = work.position;
    position.reserve(variables.size());
    for (size_t i = 0; i < variables.size(); ++i) position[variables[i]] = i;
    work.occurrences.resize(variables.size());
    work.sets.assign(variables.size(), nullptr);
    std::vector<std::vector<Entry>> entries(variables.size());

    for (VORTVariable* v : variables) {
      if (v->GetKind() != VORT_GATE) continue;
      work.gates.push_back(v);
      // Numbered in list order: every set lists its gates by increasing index.
      v->GetAttributes()->SetAttribute("PTINDEX", static_cast<int>(work.gates.size()));
      VORTTerm* f = v->GetDefinition();
      work.children.push_back(f != nullptr ? f->GetNumberOfChildren() : 0);
      work.touched.push_back(0);
      if (f == nullptr) continue;
      // Occurrences: every reference of the formula, constants aside.
      std::vector<VORTTerm*> stack(1, f);
      while (!stack.empty()) {
        VORTTerm* t = stack.back();
        stack.pop_back();
        if (t->GetKind() == VORTGate::CONSTANT) continue;
        if (t->IsReference()) {
          auto found = position.find(static_cast<VORTVariable*>(t->GetReferredPort()));
          if (found != position.end()) work.occurrences[found->second].push_back(t);
          continue;
        }
        std::vector<VORTTerm*> children = ChildrenOf(t);
        for (size_t i = children.size(); i-- > 0;) stack.push_back(children[i]);
      }
      // Parent entries.
      auto add = [&](VORTTerm* t, int connective) {
        VORTVariable* w = nullptr;
        bool polarity = t->IsReference();
        if (polarity) {
          w = static_cast<VORTVariable*>(t->GetReferredPort());
        } else {
          w = NegatedVariable(t);
        }
        auto found = w != nullptr ? position.find(w) : position.end();
        if (found != position.end()) entries[found->second].push_back({v, connective, polarity});
      };
      if (f->IsReference() || f->GetKind() == VORTGate::NOT) {
        add(f, 0);
      } else if (f->GetKind() != VORTGate::CONSTANT) {
        VORTForEachItem(f->GetChildren(), [&](void* c) { add(static_cast<VORTTerm*>(c), f->GetKind()); });
      }
    }

    // Each set is made once, from its end, from the entries gathered for its variable (appending
    // entry by entry would rebuild a set of n entries n times); every node is looked up first,
    // so equal sets are one node.
    std::unordered_map<NodeKey, VORTPTNode*, NodeKeyHash> made;
    for (size_t i = 0; i < variables.size(); ++i) {
      VORTPTNode* rest = nullptr;
      for (size_t k = entries[i].size(); k-- > 0;) {
        const Entry& e = entries[i][k];
        NodeKey key = {e.gate, e.polarity, rest};
        auto found = made.find(key);
        VORTPTNode* node = found != made.end() ? found->second : nullptr;
        if (node == nullptr) {
          node = new VORTPTNode(e.gate, e.connective, e.polarity, rest);
          try {
            _nodes.push_back(node);
          } catch (...) {
            VORTPTNode::Release(node);
            throw;
          }
          node->Retain();
          made.emplace(key, node);
        }
        rest = node;
      }
      if (rest == nullptr) continue;
      rest->Retain();
      work.sets[i] = rest;
    }
    std::vector<std::vector<Entry>>().swap(entries);

    // Candidates: equal sets come next to each other, in list order.
    std::vector<std::pair<VORTVariable*, VORTPTNode*>> candidates;
    for (size_t i = 0; i < variables.size(); ++i) {
      VORTPTNode* s = work.sets[i];
      if (s != nullptr && s->GetLength() > 1 && s->GetReferences() > 2) candidates.emplace_back(variables[i], s);
    }
    // A stable sort: variables with equal sets stay in list order, as after insertion into an
    // ordered tree where equal items go last.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const std::pair<VORTVariable*, VORTPTNode*>& c1, const std::pair<VORTVariable*, VORTPTNode*>& c2) {
                       return VORTPTNode::CompareNodes(c1.second, c2.second) < 0;
                     });

    // Groups.
    size_t first = 0;
    while (first < candidates.size()) {
      VORTPTNode* s = candidates[first].second;
      size_t end = first + 1;
      while (end < candidates.size() && candidates[end].second == s) ++end;
      int connective = s->GetConnective();
      bool uniform = connective == VORTGate::AND || connective == VORTGate::OR;
      for (VORTPTNode* e = s; uniform && e != nullptr; e = e->GetNext()) {
        uniform = e->GetConnective() == connective && e->GetPolarity() == s->GetPolarity();
      }
      if (uniform && end - first >= 2) {
        std::vector<VORTVariable*> members;
        for (size_t i = first; i < end; ++i) members.push_back(candidates[i].first);
        // Every group changes the formulas of its parents.
        if (cone != nullptr) cone->Update(true);
        MakeGroup(_rewriter, model, work, members, s);
      }
      first = end;
    }
  } catch (...) {
    // The taken-out children are still in place beside the group references: compacting is
    // optional for equivalence but never allocates, so the formulas end as after a success.
    work.Compact();
    work.ReleaseSets();
    _ReleaseNodes();
    _model = nullptr;
    throw;
  }
  work.Compact();
  _ReleaseNodes();
  work.ReleaseSets();
  _model = nullptr;
}
