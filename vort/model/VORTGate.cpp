// VORTGate: Boolean formula terms, their factories, bounds, copies and constant folding.
#include "vort/model/VORTGate.h"

#include <algorithm>
#include <vector>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/src/Basics/QUILFunction.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/model/VORTListWalk.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTPort.h"

namespace {

// Makes, reads, copies and folds the terms of Boolean formulas, which keep their functor text,
// bounds, constant value and referred path and port as named attributes beside a kind and
// children. Every factory but New gets its bare term from NewWithFunctor and fills it inside
// Built, so a step that throws leaves no half-made term. NewCopy rebuilds a whole tree from
// single-node copies made by those same factories. SetConstant works in place instead, turning an
// existing term into a constant.
const char* const FUNCTORS[] = {"event", "constant", "and", "or", "nand", "nor", "atleast", "atmost",
                                "cardinality", "not"};

// Runs the filling steps of a new term; a term left half-made by an exhausted memory is deleted.
template <class Fill> VORTGate* Built(VORTGate* gate, Fill fill) {
  try {
    fill(gate);
  } catch (...) {
    // Factories nest these calls: an inner one has either returned the gate or deleted it and
    // thrown, so the gate is deleted once whichever layer fails.
    delete gate;
    throw;
  }
  return gate;
}

VORTGate* NewWithFunctor(VORTContainer* owner, int kind) {
  // The kind indexes FUNCTORS without a check, so it must lie between 0 and NOT.
  return Built(new VORTGate(owner, kind),
               [kind](VORTGate* g) { g->GetAttributes()->SetAttribute("__FUNCTOR__", FUNCTORS[kind]); });
}

}  // namespace

VORTGate::VORTGate(VORTContainer* owner, int kind) : VORTTerm(owner, kind) {
  QUILMemoryManager::TraceNew(this, "VORTGate");
}

VORTGate::~VORTGate() {
  // The referred port goes with the other attributes: its value is never owned by the term.
  QUILMemoryManager::TraceDelete(this, "VORTGate");
}

// The strings of FUNCTORS stand in the order of the Kind values, so a new kind needs its string at
// the same position. Kind 6 gives "atleast"; -1 and 10 give null.
const char* VORTGate::GetFunctor(int kind) { return kind >= 0 && kind <= NOT ? FUNCTORS[kind] : nullptr; }

bool VORTGate::GetValue() { return GetAttributes()->GetAttributeValueAsInt("__VALUE__", 0) != 0; }

// Together with GetMaximum this gives the inclusive range of true children that makes the term
// true. With three children, AND gives 3 to 3, OR 1 to 3, NAND 0 to 2 and NOR 0 to 0, its zeros
// coming from the default cases.
int VORTGate::GetMinimum() {
  int n = GetNumberOfChildren();
  switch (GetKind()) {
  case REFERENCE: return 1;
  // A constant has no children, so its count of true ones is 0: the range 0 to 0 makes the true
  // constant hold, and 1 to 1 can't be met by the false one.
  case CONSTANT: return GetValue() ? 0 : 1;
  case AND: return n;
  case OR: return 1;
  case ATLEAST:
  case CARDINALITY: return GetAttributes()->GetAttributeValueAsInt("__min__", 0);
  default: return 0;
  }
}

int VORTGate::GetMaximum() {
  int n = GetNumberOfChildren();
  switch (GetKind()) {
  case REFERENCE: return 1;
  case CONSTANT: return GetValue() ? 0 : 1;
  case AND:
  case OR:
  case ATLEAST: return n;
  case NAND: return n - 1;
  case ATMOST:
  case CARDINALITY: return GetAttributes()->GetAttributeValueAsInt("__max__", 0);
  default: return 0;
  }
}

void VORTGate::SetConstant(bool value) {
  QUILAttributeList* attributes = GetAttributes();
  const char* none = nullptr;
  // What has to be removed depends on the old kind, so this switch must run before SetKind.
  switch (GetKind()) {
  case ATLEAST: attributes->SetAttribute("__min__", none); break;
  case ATMOST: attributes->SetAttribute("__max__", none); break;
  case CARDINALITY:
    attributes->SetAttribute("__min__", none);
    attributes->SetAttribute("__max__", none);
    break;
  case REFERENCE: RemoveReferredPort(); break;
  default: break;
  }
  VORTTerm* child;
  // Takes the first child again and again rather than walking a list that shrinks meanwhile. Each
  // child is detached before its deletion, so the list does not keep a pointer to a deleted term.
  while ((child = static_cast<VORTTerm*>(GetChildren()->GetFirstItem())) != nullptr) {
    _Detach(child);
    delete child;
  }
  SetKind(CONSTANT);
  attributes->SetAttribute("__FUNCTOR__", "constant");
  attributes->SetAttribute("__VALUE__", value);
}

VORTGate* VORTGate::New(VORTContainer* owner, int kind) { return new VORTGate(owner, kind); }

VORTGate* VORTGate::NewConstant(VORTContainer* owner, bool value) {
  return Built(NewWithFunctor(owner, CONSTANT),
               [value](VORTGate* g) { g->GetAttributes()->SetAttribute("__VALUE__", value); });
}

VORTGate* VORTGate::NewReference(VORTContainer* owner, int type, VORTPath* path) {
  // The path belongs to the term once attached; until then it goes with a failure.
  VORTGate* gate;
  try {
    gate = NewWithFunctor(owner, REFERENCE);
  } catch (...) {
    delete path;
    throw;
  }
  return Built(gate, [path, type](VORTGate* g) {
    // The term owns the path only once the second attribute is set. If either call throws, the
    // path is deleted here and the gate by Built.
    try {
      g->GetAttributes()->SetAttribute("__REFERRED_PORT_TYPE__", type);
      g->GetAttributes()->SetAttribute("__REFERRED_PORT_PATH__", path, VORTPath::Delete);
    } catch (...) {
      delete path;
      throw;
    }
  });
}

VORTGate* VORTGate::NewReference(VORTContainer* owner, VORTPort* port) {
  VORTGate* gate = NewReference(owner, port->GetKind(), new VORTPath(port->GetPath()));
  // The path already belongs to the gate here, so a failure needs no handling of its own.
  // DoNothing as deleter keeps the port out of the term's ownership.
  return Built(gate, [port](VORTGate* g) {
    g->GetAttributes()->SetAttribute("__REFERRED_PORT__", port, QUILFunction::DoNothing);
  });
}

VORTGate* VORTGate::NewAnd(VORTContainer* owner) { return NewWithFunctor(owner, AND); }

VORTGate* VORTGate::NewOr(VORTContainer* owner, QUILList* children) {
  return Built(NewWithFunctor(owner, OR), [children](VORTGate* g) { g->AddChildren(children); });
}

VORTGate* VORTGate::NewNand(VORTContainer* owner) { return NewWithFunctor(owner, NAND); }

VORTGate* VORTGate::NewNor(VORTContainer* owner) { return NewWithFunctor(owner, NOR); }

VORTGate* VORTGate::NewAtLeast(VORTContainer* owner, int minimum) {
  return Built(NewWithFunctor(owner, ATLEAST),
               [minimum](VORTGate* g) { g->GetAttributes()->SetAttribute("__min__", minimum); });
}

VORTGate* VORTGate::NewAtMost(VORTContainer* owner, int maximum) {
  return Built(NewWithFunctor(owner, ATMOST),
               [maximum](VORTGate* g) { g->GetAttributes()->SetAttribute("__max__", maximum); });
}

VORTGate* VORTGate::NewCardinality(VORTContainer* owner, int minimum, int maximum) {
  return Built(NewWithFunctor(owner, CARDINALITY), [minimum, maximum](VORTGate* g) {
    g->GetAttributes()->SetAttribute("__min__", minimum);
    g->GetAttributes()->SetAttribute("__max__", maximum);
  });
}

VORTGate* VORTGate::NewNot(VORTContainer* owner, VORTTerm* child) {
  VORTGate* gate;
  // The child is taken over even when the gate can't be made, so the caller must not delete it
  // after a failure; deleting a null child does nothing.
  try {
    gate = NewWithFunctor(owner, NOT);
  } catch (...) {
    delete child;
    throw;
  }
  return Built(gate, [child](VORTGate* g) {
    if (child != nullptr) g->AddChild(child);
  });
}

// Goes through the public factories, so a copy gets the same attributes as a new term. Or and Not
// are made with null because the caller attaches the children.
VORTGate* VORTGate::_NewCopyOfNode(VORTContainer* owner, VORTTerm* term) {
  VORTGate* t = static_cast<VORTGate*>(term);
  switch (term->GetKind()) {
  case REFERENCE: {
    VORTGate* copy = NewReference(owner, term->GetAttributes()->GetAttributeValueAsInt("__REFERRED_PORT_TYPE__", 0),
                                  new VORTPath(term->GetReferredPortPath()));
    // An unresolved reference has no port, and its copy then carries just type and path. A
    // resolved one shares the port without owning it.
    VORTPort* port = term->GetReferredPort();
    return Built(copy, [port](VORTGate* g) {
      if (port != nullptr) g->GetAttributes()->SetAttribute("__REFERRED_PORT__", port, QUILFunction::DoNothing);
    });
  }
  case CONSTANT: return NewConstant(owner, t->GetValue());
  case AND: return NewAnd(owner);
  case OR: return NewOr(owner, nullptr);
  case NAND: return NewNand(owner);
  case NOR: return NewNor(owner);
  case ATLEAST: return NewAtLeast(owner, t->GetMinimum());
  case ATMOST: return NewAtMost(owner, t->GetMaximum());
  case CARDINALITY: return NewCardinality(owner, t->GetMinimum(), t->GetMaximum());
  case NOT: return NewNot(owner, nullptr);
  default: return nullptr;
  }
}

VORTGate* VORTGate::NewCopy(VORTContainer* owner, VORTTerm* term) {
  if (term == nullptr) return nullptr;
  VORTGate* root = _NewCopyOfNode(owner, term);
  if (root == nullptr) return nullptr;
  // Pre-order with an explicit stack: each source child is copied when popped and attached at
  // the end of its parent's copy, so children keep their order.
  struct Step {
    VORTTerm* source;
    VORTGate* copyParent;
  };
  std::vector<Step> stack;
  auto pushChildren = [&](VORTTerm* source, VORTGate* copy) {
    // References and constants end a branch; only operators have children to copy.
    if (source->GetKind() < AND || source->GetKind() > NOT) return;
    // Only the part pushed now is reversed, leaving waiting steps below it untouched. Children a,
    // b, c become c, b, a on the stack, so a is popped and attached first.
    size_t first = stack.size();
    VORTForEachItem(source->GetChildren(), [&](void* child) { stack.push_back({static_cast<VORTTerm*>(child), copy}); });
    std::reverse(stack.begin() + first, stack.end());
  };
  // The root is filled under Built, so an exception midway deletes it along with the copies
  // attached so far.
  return Built(root, [&](VORTGate*) {
    pushChildren(term, root);
    while (!stack.empty()) {
      // The step is copied out before the pop, since later pushes may move the vector's storage.
      Step step = stack.back();
      stack.pop_back();
      VORTGate* copy = _NewCopyOfNode(owner, step.source);
      // A child of unknown kind is left out with its whole subtree, as its own children are never
      // pushed; its siblings are still copied.
      if (copy == nullptr) continue;
      step.copyParent->AddChild(copy);
      pushChildren(step.source, copy);
    }
  });
}
