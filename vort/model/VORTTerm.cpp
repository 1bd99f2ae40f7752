// VORTTerm: formula trees and their walks, each with an explicit work stack.
#include "vort/model/VORTTerm.h"

#include <algorithm>
#include <cfloat>
#include <cstddef>
#include <new>
#include <vector>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/model/VORTListWalk.h"
#include "vort/model/VORTObjectComparator.h"
#include "vort/model/VORTPort.h"
#include "vort/model/VORTVariable.h"

VORTTerm::VORTTerm(VORTContainer* owner, int kind)
    : VORTObject(kind), _owner(owner), _parent(nullptr), _children(::new (_childrenRoom) QUILList()) {
  QUILMemoryManager::TraceNew(this, "VORTTerm");
}

VORTTerm::~VORTTerm() {
  // The subtree goes without recursion and without allocating: descend through first children
  // to a childless term, delete it, climb back through the parent link.
  VORTTerm* current = this;
  for (;;) {
    VORTTerm* child = static_cast<VORTTerm*>(current->_children->GetFirstItem());
    if (child != nullptr) {
      // The way back up is the parent link, set here in case a list was filled by hand.
      child->_parent = current;
      current = child;
      continue;
    }
    if (current == this) break;
    VORTTerm* parent = current->_parent;
    parent->_children->RemoveFirstItem();
    current->_parent = nullptr;
    delete current;
    current = parent;
  }
  _children->~QUILList();
  QUILMemoryManager::TraceDelete(this, "VORTTerm");
}

void VORTTerm::_PushChildren(std::vector<VORTTerm*>& stack, bool reversed) {
  size_t first = stack.size();
  // One growth for all the children, and still by doubling, so that a deep walk stays linear.
  size_t needed = first + static_cast<size_t>(_children->GetLength());
  if (needed > stack.capacity()) stack.reserve(std::max(needed, 2 * stack.capacity()));
  _children->VisitItems([&stack](void* item) { stack.push_back(static_cast<VORTTerm*>(item)); });
  if (reversed) std::reverse(stack.begin() + first, stack.end());
}

int VORTTerm::GetNumberOfChildren() const { return _children->GetLength(); }

VORTPort* VORTTerm::GetReferredPort() const {
  return static_cast<VORTPort*>(GetAttributes()->GetAttributeValue("__REFERRED_PORT__"));
}

VORTPath* VORTTerm::GetReferredPortPath() const {
  return static_cast<VORTPath*>(GetAttributes()->GetAttributeValue("__REFERRED_PORT_PATH__"));
}

void VORTTerm::AddChild(VORTTerm* child) {
  if (child == nullptr) return;
  if (child->_parent != nullptr) child->_parent->_Detach(child);
  try {
    _children->InsertItemLast(child);
  } catch (...) {
    // The child was handed over to this term: it goes rather than leak.
    delete child;
    throw;
  }
  child->_parent = this;
}

void VORTTerm::AddChildren(QUILList* list) {
  if (list == nullptr) return;
  VORTForEachItem(list, [this](void* child) { AddChild(static_cast<VORTTerm*>(child)); });
}

void VORTTerm::GetChildren(QUILList* list) {
  VORTForEachItem(_children, [list](void* child) { list->InsertItemLast(child); });
}

void VORTTerm::_Detach(VORTTerm* child) {
  _children->RemoveItem(child);
  child->_parent = nullptr;
}

void VORTTerm::RemoveChildren(QUILList* list) {
  if (list == nullptr) {
    VORTTerm* child;
    while ((child = static_cast<VORTTerm*>(_children->RemoveFirstItem())) != nullptr) child->_parent = nullptr;
    return;
  }
  VORTForEachItem(list, [this](void* item) {
    VORTTerm* child = static_cast<VORTTerm*>(item);
    if (child != nullptr && child->_parent == this) _Detach(child);
  });
}

void VORTTerm::SetMark(int mark) {
  std::vector<VORTTerm*> stack{this};
  while (!stack.empty()) {
    VORTTerm* term = stack.back();
    stack.pop_back();
    if (term->IsReference()) {
      VORTPort* port = term->GetReferredPort();
      if (port == nullptr || port->GetMark() == mark) continue;
      port->SetMarkValue(mark);
      if (port->GetDefinition() != nullptr) stack.push_back(port->GetDefinition());
    } else {
      term->_PushChildren(stack, false);
    }
  }
}

namespace {

// The walk of CollectPorts, whatever holds its result: a step either visits a term or, once the
// definition of a port has been collected, lists the port, so the order is the post-order of
// the recursive definition.
template <class Append>
void WalkPorts(VORTTerm* root, QUILCompareFunction filter, void* data, Append append,
               std::vector<VORTPort*>* visited) {
  struct Step {
    VORTTerm* term;
    VORTPort* port;
  };
  std::vector<Step> stack{{root, nullptr}};
  while (!stack.empty()) {
    Step step = stack.back();
    stack.pop_back();
    if (step.port != nullptr) {
      if (filter == nullptr || filter(step.port, data) == 0) append(step.port);
      continue;
    }
    QUILList* children = step.term->GetChildren();
    // A reference has no children; were it to have some, they would come before the port.
    if (children->GetLength() == 0 && step.term->IsReference()) {
      VORTPort* port = step.term->GetReferredPort();
      if (port != nullptr && port->GetMark() != 1) {
        // Listed before marked, so that a failed growth leaves no mark unlisted.
        if (visited != nullptr) visited->push_back(port);
        port->SetMarkValue(1);
        stack.push_back({nullptr, port});
        if (port->GetDefinition() != nullptr) stack.push_back({port->GetDefinition(), nullptr});
      }
      continue;
    }
    // The children straight onto the stack, the first on top.
    size_t first = stack.size();
    children->VisitItems([&stack](void* child) { stack.push_back({static_cast<VORTTerm*>(child), nullptr}); });
    std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(first), stack.end());
  }
}

}  // namespace

void VORTTerm::CollectPorts(QUILCompareFunction filter, void* data, QUILList* list,
                            std::vector<VORTPort*>* visited) {
  WalkPorts(this, filter, data, [list](VORTPort* port) { list->InsertItemLast(port); }, visited);
}

void VORTTerm::CollectPorts(QUILCompareFunction filter, void* data, std::vector<VORTPort*>* ports,
                            std::vector<VORTPort*>* visited) {
  WalkPorts(this, filter, data, [ports](VORTPort* port) { ports->push_back(port); }, visited);
}

void VORTTerm::CollectReferredVariables(QUILContainer* container) {
  std::vector<VORTTerm*> stack{this};
  while (!stack.empty()) {
    VORTTerm* term = stack.back();
    stack.pop_back();
    if (term->IsReference()) {
      VORTPort* port = term->GetReferredPort();
      if (port == nullptr || port->GetMark() == 1) continue;
      port->SetMarkValue(1);
      if (VORTDeclaration::IsVariableKind(port->GetKind())) container->InsertItem(port);
    } else {
      term->_PushChildren(stack, true);
    }
  }
}

void VORTTerm::CountParents() {
  std::vector<VORTTerm*> stack{this};
  while (!stack.empty()) {
    VORTTerm* term = stack.back();
    stack.pop_back();
    if (term->IsReference()) {
      VORTPort* port = term->GetReferredPort();
      if (port == nullptr || !VORTDeclaration::IsVariableKind(port->GetKind())) continue;
      VORTVariable* variable = static_cast<VORTVariable*>(port);
      if (variable->GetMark() == 1) {
        variable->SetNumberOfParents(variable->GetNumberOfParents() + 1);
        continue;
      }
      variable->SetMarkValue(1);
      variable->SetNumberOfParents(1);
      variable->SetIndependence(0);
      if (variable->GetDefinition() != nullptr) stack.push_back(variable->GetDefinition());
    } else if (term->GetKind() != 1) {
      term->_PushChildren(stack, true);
    }
  }
}

void VORTTerm::ComputeRanks() {
  // Post-order: a term is ranked once all its children are.
  struct Step {
    VORTTerm* term;
    bool childrenDone;
  };
  std::vector<Step> stack{{this, false}};
  std::vector<VORTTerm*> children;
  while (!stack.empty()) {
    Step& top = stack.back();
    VORTTerm* term = top.term;
    if (!top.childrenDone) {
      top.childrenDone = true;
      children.clear();
      term->_PushChildren(children, true);
      for (VORTTerm* child : children) stack.push_back({child, false});
      continue;
    }
    stack.pop_back();
    double rank = DBL_MAX;
    if (term->IsReference()) {
      VORTPort* port = term->GetReferredPort();
      if (port != nullptr) rank = port->GetAttributes()->GetAttributeValueAsDouble("_RANK", DBL_MAX);
    } else {
      VORTForEachItem(term->_children, [&rank](void* child) {
        double r = static_cast<VORTTerm*>(child)->GetAttributes()->GetAttributeValueAsDouble("_RANK", DBL_MAX);
        if (r < rank) rank = r;
      });
    }
    term->GetAttributes()->SetAttribute("_RANK", rank);
  }
}

void VORTTerm::RemoveRanks() {
  std::vector<VORTTerm*> stack{this};
  while (!stack.empty()) {
    VORTTerm* term = stack.back();
    stack.pop_back();
    term->GetAttributes()->SetAttribute("_RANK", static_cast<const char*>(nullptr));
    term->_PushChildren(stack, false);
  }
}

void VORTTerm::SortChildrenByRank() {
  VORTObjectComparator comparator("_RANK");
  _children->QuickSort(&comparator);
}

void VORTTerm::RemoveReferredPort() {
  // Removing an absent attribute does nothing: no lookup before.
  GetAttributes()->SetAttribute("__REFERRED_PORT__", nullptr, nullptr);
}
