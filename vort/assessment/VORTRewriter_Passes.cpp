// VORTRewriter passes over gate formulas: constant propagation, trivial-gate bypass, coalescing,
// duplicate removal and splitting of nested formulas.
#include "vort/assessment/VORTRewriter.h"

#include <vector>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/src/Basics/QUILFunction.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/model/VORTGate.h"
#include "vort/model/VORTListWalk.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTVariable.h"

namespace {

// Returns a snapshot, so a caller may detach, add or delete children of the term while it loops
// over the result.
std::vector<VORTTerm*> ChildrenOf(VORTTerm* term) {
  std::vector<VORTTerm*> out;
  // One allocation for all the children, not one per doubling.
  out.reserve(static_cast<size_t>(term->GetNumberOfChildren()));
  VORTForEachItem(term->GetChildren(), [&out](void* child) { out.push_back(static_cast<VORTTerm*>(child)); });
  return out;
}

// A range test on the kind: it relies on the operator kinds lying together from AND to NOT. A not
// therefore counts as an operator, while references and constants are told apart from operators by
// it.
bool IsOperator(VORTTerm* t) { return t->GetKind() >= VORTGate::AND && t->GetKind() <= VORTGate::NOT; }

// The terms of a formula, every term after its children.
std::vector<VORTTerm*> PostOrder(VORTTerm* root) {
  std::vector<VORTTerm*> order;
  // Each term goes on the stack twice: with false it is expanded, with true its children have all
  // been output and it follows them. The flag replaces recursion, so nesting depth costs no call
  // stack.
  std::vector<std::pair<VORTTerm*, bool>> stack(1, {root, false});
  while (!stack.empty()) {
    std::pair<VORTTerm*, bool> top = stack.back();
    stack.pop_back();
    if (top.second) {
      order.push_back(top.first);
      continue;
    }
    stack.push_back({top.first, true});
    std::vector<VORTTerm*> children = ChildrenOf(top.first);
    // Pushed last first, so the children come off in formula order.
    for (size_t i = children.size(); i-- > 0;) stack.push_back({children[i], false});
  }
  return order;
}

// Replaces the children of a term by the given ones, in order (one pass, whatever the width).
void SetChildren(VORTTerm* term, const std::vector<VORTTerm*>& children) {
  term->RemoveChildren(nullptr);
  for (VORTTerm* child : children) term->AddChild(child);
}

VORTPort* DefinedPortOf(VORTTerm* term) {
  return static_cast<VORTPort*>(term->GetAttributes()->GetAttributeValue("__DEFINED_PORT__"));
}

// Puts child in the place of term: at the end of term's parent's children, or as the
// definition of term's port; term is deleted. A bare root cannot give its place and keeps the
// child.
void ReplaceByChild(VORTTerm* term, VORTTerm* child) {
  // The child is detached first, so that it no longer hangs under term when it gets its new parent
  // or port.
  term->RemoveChildren(nullptr);
  VORTTerm* parent = term->GetParent();
  if (parent != nullptr) {
    QUILList one;
    one.InsertItemLast(term);
    parent->RemoveChildren(&one);
    parent->AddChild(child);
    delete term;
    return;
  }
  VORTPort* port = DefinedPortOf(term);
  if (port != nullptr) {
    port->SetDefinition(child);
    return;
  }
  // Neither a parent nor a port holds this root, so the caller's pointer must stay valid: the
  // child goes back and the root remains an operator with one child.
  term->AddChild(child);
}

// The copy of one term without its children.
VORTGate* NodeCopy(VORTModel* model, VORTTerm* t) {
  QUILAttributeList* a = t->GetAttributes();
  switch (t->GetKind()) {
  case VORTGate::AND: return VORTGate::NewAnd(model);
  case VORTGate::OR: return VORTGate::NewOr(model, nullptr);
  case VORTGate::NAND: return VORTGate::NewNand(model);
  case VORTGate::NOR: return VORTGate::NewNor(model);
  case VORTGate::ATLEAST: return VORTGate::NewAtLeast(model, a->GetAttributeValueAsInt("__min__", 0));
  case VORTGate::ATMOST: return VORTGate::NewAtMost(model, a->GetAttributeValueAsInt("__max__", 0));
  case VORTGate::CARDINALITY:
    return VORTGate::NewCardinality(model, a->GetAttributeValueAsInt("__min__", 0),
                                    a->GetAttributeValueAsInt("__max__", 0));
  case VORTGate::NOT: return VORTGate::NewNot(model, nullptr);
  // Leaves, that is references and constants, are copied whole; they have no operands to leave
  // out.
  default: return VORTGate::NewCopy(model, t);
  }
}

}  // namespace

QUILList* VORTRewriter::NewGatesBelow(VORTVariable* top) {
  QUILList* list = new QUILList();
  try {
    top->CollectPorts(VORTPort::IsNotGate, list);
  } catch (...) {
    delete list;
    throw;
  }
  return list;
}

// Children come before their parent, so a constant found deep in the formula can fold every level
// up to the root in one call. The formulas of referred gates are only tested for being a constant,
// not simplified: for constants to travel from gate to gate, the lower gates must be handled
// first.
bool VORTRewriter::PropagateConstants(VORTTerm* term) {
  if (term == nullptr) return false;
  bool changed = false;
  for (VORTTerm* t : PostOrder(term)) {
    int kind = t->GetKind();
    if (kind == VORTGate::REFERENCE) {
      VORTPort* port = t->GetReferredPort();
      VORTTerm* formula = port != nullptr ? port->GetDefinition() : nullptr;
      if (formula != nullptr && formula->GetKind() == VORTGate::CONSTANT) {
        // The reference turns into the constant in place, so its parent, handled later in the
        // order, counts it like a written constant.
        static_cast<VORTGate*>(t)->SetConstant(static_cast<VORTGate*>(formula)->GetValue());
        changed = true;
      }
      continue;
    }
    if (!IsOperator(t)) continue;
    int trues = 0;
    int falses = 0;
    std::vector<VORTTerm*> kept;
    std::vector<VORTTerm*> constants;
    for (VORTTerm* c : ChildrenOf(t)) {
      if (c->GetKind() == VORTGate::CONSTANT) {
        (static_cast<VORTGate*>(c)->GetValue() ? trues : falses) += 1;
        constants.push_back(c);
      } else {
        kept.push_back(c);
      }
    }
    if (!constants.empty()) {
      changed = true;
      // The constants are unlinked from t before they are deleted. Both they and t's other
      // children have already been passed in the post-order list, so no later step reaches a
      // deleted term.
      SetChildren(t, kept);
      for (VORTTerm* c : constants) delete c;
    }
    QUILAttributeList* a = t->GetAttributes();
    // A removed true child already counts towards the bounds, a removed false one does not. At
    // least 2 of (true, a, b) becomes at least 1 of (a, b); at least 3 of (false, a, b) keeps 3,
    // which exceeds the 2 children left and gives false.
    int low = a->GetAttributeValueAsInt("__min__", 0) - trues;
    int high = a->GetAttributeValueAsInt("__max__", 0) - trues;
    if (kind == VORTGate::ATLEAST || kind == VORTGate::CARDINALITY) a->SetAttribute("__min__", low);
    if (kind == VORTGate::ATMOST || kind == VORTGate::CARDINALITY) a->SetAttribute("__max__", high);
    int c = static_cast<int>(kept.size());
    // 1 true, 0 false, 2 its only child, -1 unchanged.
    int outcome = -1;
    switch (kind) {
    // An and without children is true and an or without children is false. So and(true, true)
    // gives 1, and(true, a) gives its child a, and and(false, a) gives 0 whatever a is.
    case VORTGate::AND: outcome = falses > 0 ? 0 : (c == 0 ? 1 : (c == 1 ? 2 : -1)); break;
    case VORTGate::OR: outcome = trues > 0 ? 1 : (c == 0 ? 0 : (c == 1 ? 2 : -1)); break;
    // A nand or nor left with one child stays as it is, since it stands for the negation of that
    // child and not for the child.
    case VORTGate::NAND: outcome = falses > 0 ? 1 : (c == 0 ? 0 : -1); break;
    case VORTGate::NOR: outcome = trues > 0 ? 0 : (c == 0 ? 1 : -1); break;
    case VORTGate::ATLEAST: outcome = low <= 0 ? 1 : (low > c ? 0 : (c == 1 && low == 1 ? 2 : -1)); break;
    // The upper bound can drop below zero: at most 1 of (true, true, a) gives high = -1, hence
    // false. At most 2 of (true, a) gives high = 1 with one child left, hence true.
    case VORTGate::ATMOST: outcome = high >= 0 && high >= c ? 1 : (high < 0 ? 0 : -1); break;
    case VORTGate::CARDINALITY:
      outcome = low <= 0 && high >= c ? 1 : (low > c || high < 0 ? 0 : (c == 1 && low == 1 && high == 1 ? 2 : -1));
      break;
    case VORTGate::NOT: outcome = falses == 1 ? 1 : (trues == 1 ? 0 : -1); break;
    default: break;
    }
    if (outcome == 0 || outcome == 1) {
      static_cast<VORTGate*>(t)->SetConstant(outcome == 1);
      changed = true;
    } else if (outcome == 2) {
      // Outcome 2 is chosen only when exactly one child is kept. The call may delete t, so t must
      // not be used after it.
      ReplaceByChild(t, kept[0]);
      changed = true;
    }
  }
  return changed;
}

bool VORTRewriter::BypassTrivialGates(VORTModel* model, VORTTerm* term) {
  if (term == nullptr) return false;
  bool redirected = false;
  std::vector<VORTTerm*> stack(1, term);
  while (!stack.empty()) {
    VORTTerm* t = stack.back();
    stack.pop_back();
    // The walk does not enter a not, so a reference below one keeps its target even when that
    // target is a trivial gate.
    if (t->GetKind() == VORTGate::NOT || t->GetKind() == VORTGate::CONSTANT) continue;
    if (!t->IsReference()) {
      std::vector<VORTTerm*> children = ChildrenOf(t);
      for (size_t i = children.size(); i-- > 0;) stack.push_back(children[i]);
      continue;
    }
    VORTPort* v = t->GetReferredPort();
    VORTTerm* formula = v != nullptr ? v->GetDefinition() : nullptr;
    if (formula == nullptr) continue;
    // Holds the parity of the negations met along the chain. With g1 = not g2, g2 = not g3 and g3
    // an and gate, it goes false, then true, and a reference to g1 becomes a plain reference to
    // g3.
    bool positive = true;
    VORTTerm* link = formula;
    if (link->GetKind() == VORTGate::NOT) {
      positive = false;
      link = static_cast<VORTTerm*>(link->GetChildren()->GetFirstItem());
    }
    if (link == nullptr || !link->IsReference() || link->GetReferredPort() == nullptr) continue;
    VORTPort* w = link->GetReferredPort();
    bool changed = true;
    // Follows the chain until a port has no definition or a formula that is neither a reference
    // nor a not. Definitions must be free of cycles, because the loop has no other end.
    for (;;) {
      VORTTerm* f = w->GetDefinition();
      if (f == nullptr) break;
      if (f->IsReference()) {
        if (f->GetReferredPort() == nullptr) break;
        w = f->GetReferredPort();
      } else if (f->GetKind() == VORTGate::NOT) {
        VORTTerm* inner = static_cast<VORTTerm*>(f->GetChildren()->GetFirstItem());
        if (inner == nullptr || !inner->IsReference() || inner->GetReferredPort() == nullptr) {
          // The not of something other than a resolved reference cannot be passed through; t then
          // keeps its original target, even if some links were already followed.
          changed = false;
          break;
        }
        w = inner->GetReferredPort();
        positive = !positive;
      } else {
        break;
      }
    }
    if (!changed) continue;
    redirected = true;
    if (positive) {
      // The reference does not own the port, hence the deleter that does nothing.
      t->GetAttributes()->SetAttribute("__REFERRED_PORT__", w, QUILFunction::DoNothing);
    } else {
      QUILAttributeList* a = t->GetAttributes();
      // An odd number of negations turns t itself into not(w). Changing it in place keeps its
      // position and its parent's pointer to it; what marked it as a reference is cleared before
      // the kind changes.
      t->RemoveReferredPort();
      a->SetAttribute("__REFERRED_PORT_PATH__", static_cast<const char*>(nullptr));
      a->SetAttribute("__REFERRED_PORT_TYPE__", static_cast<const char*>(nullptr));
      t->SetKind(VORTGate::NOT);
      a->SetAttribute("__FUNCTOR__", VORTGate::GetFunctor(VORTGate::NOT));
      t->AddChild(VORTGate::NewReference(model, w));
    }
  }
  return redirected;
}

// Merges one level per call: the copied children are not examined again. With g1 = and(g2, a) and
// g2 = and(b, c), the term and(g1, d) becomes and(g2, a, d), and g2 needs another call.
bool VORTRewriter::CoalesceGates(VORTModel* model, VORTTerm* term) {
  if (term == nullptr || (term->GetKind() != VORTGate::AND && term->GetKind() != VORTGate::OR)) return false;
  std::vector<VORTTerm*> children = ChildrenOf(term);
  std::vector<VORTTerm*> result;
  std::vector<VORTTerm*> merged;
  bool any = false;
  try {
    for (VORTTerm* c : children) {
      VORTPort* g = c->IsReference() ? c->GetReferredPort() : nullptr;
      VORTTerm* f = g != nullptr && g->GetKind() == VORT_GATE ? g->GetDefinition() : nullptr;
      // An independent gate is kept as a reference, since merging it would dissolve the module it
      // forms.
      if (f == nullptr || f->GetKind() != term->GetKind() ||
          static_cast<VORTVariable*>(g)->GetIndependence() != 0) {
        result.push_back(c);
        continue;
      }
      any = true;
      for (VORTTerm* x : ChildrenOf(f)) {
        // Copies are taken because other formulas may refer to the same gate, whose own definition
        // must stay intact.
        VORTGate* copy = VORTGate::NewCopy(model, x);
        merged.push_back(copy);
        result.push_back(copy);
      }
    }
  } catch (...) {
    // The copies have no parent until SetChildren below, so they are freed here and the term is
    // left unchanged.
    for (VORTTerm* copy : merged) delete copy;
    throw;
  }
  if (!any) return false;
  SetChildren(term, result);
  for (VORTTerm* c : children) {
    // Children put back by SetChildren have a parent again; those without one are the references
    // replaced by the merged copies.
    if (c->GetParent() == nullptr) delete c;
  }
  return true;
}

bool VORTRewriter::RemoveDuplicatedChildren(VORTTerm* term) {
  if (term == nullptr || (term->GetKind() != VORTGate::AND && term->GetKind() != VORTGate::OR)) return false;
  // The variables already met are told by their visit marks (0 at rest, set back below), not by
  // an attribute made and removed on every referred variable. Every vector is sized before the
  // first mark: nothing can fail while a mark is set.
  std::vector<VORTTerm*> children = ChildrenOf(term);
  std::vector<VORTTerm*> kept;
  std::vector<VORTTerm*> dropped;
  kept.reserve(children.size());
  dropped.reserve(children.size());
  for (VORTTerm* c : children) {
    // Only direct references to a resolved port are compared: or(a, b, a, not a) becomes or(a, b,
    // not a). Everything else is kept.
    VORTPort* v = c->IsReference() ? c->GetReferredPort() : nullptr;
    if (v != nullptr) {
      if (v->GetMark() != 0) {
        dropped.push_back(c);
        continue;
      }
      v->SetMarkValue(1);
    }
    kept.push_back(c);
  }
  // The kept children suffice to clear the marks, because each marked port was marked by a
  // reference that was kept.
  for (VORTTerm* c : kept) {
    VORTPort* v = c->IsReference() ? c->GetReferredPort() : nullptr;
    if (v != nullptr) v->SetMarkValue(0);
  }
  if (dropped.empty()) return false;
  SetChildren(term, kept);
  for (VORTTerm* c : dropped) delete c;
  return true;
}

// The gates are listed before any formula changes. Fresh gates need no visit of their own, as
// their formulas are already flat when they are defined.
void VORTRewriter::SplitNestedFormulas(VORTModel* model, VORTVariable* top, Cone* cone) {
  std::vector<VORTVariable*> order;
  if (cone != nullptr) {
    for (VORTPort* gate : cone->GetPorts(VORTPort::IsNotGate)) order.push_back(static_cast<VORTVariable*>(gate));
  } else {
    QUILList* gates = NewGatesBelow(top);
    VORTForEachItem(gates, [&order](void* item) { order.push_back(static_cast<VORTVariable*>(item)); });
    delete gates;
  }
  bool split = false;
  struct Frame {
    VORTTerm* source;
    VORTGate* copy;
    std::vector<VORTTerm*> children;
    size_t next;
  };
  for (VORTVariable* v : order) {
    VORTTerm* f = v->GetDefinition();
    if (f == nullptr || !IsOperator(f)) continue;
    bool nested = false;
    // Looking at direct children is enough, since deeper nesting needs an operator among them. A
    // not counts too: and(a, not b) is split, with not b under its own gate.
    VORTForEachItem(f->GetChildren(), [&nested](void* c) { nested = nested || IsOperator(static_cast<VORTTerm*>(c)); });
    if (!nested) continue;
    split = true;
    // A child operator's copy is complete, its own nested gates named, before its gate is made.
    std::vector<Frame> stack;
    VORTGate* result = nullptr;
    try {
      // The new formula is built beside the old one, which stays the definition of v until the
      // copy is complete. For or(and(a, or(b, c)), d), the first fresh gate takes or(b, c), the
      // second takes and(a, first), and v becomes or(second, d).
      stack.push_back({f, NodeCopy(model, f), ChildrenOf(f), 0});
      while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next < top.children.size()) {
          // The position advances before any push, because a push may move the frames and
          // invalidate the reference to this one.
          VORTTerm* c = top.children[top.next++];
          if (IsOperator(c)) {
            VORTGate* copy = NodeCopy(model, c);
            stack.push_back({c, copy, ChildrenOf(c), 0});
          } else {
            top.copy->AddChild(NodeCopy(model, c));
          }
          continue;
        }
        VORTGate* done = top.copy;
        // The frame gives up its copy, so that the cleanup below cannot delete it a second time;
        // until a gate takes it, done is freed by the inner handler.
        top.copy = nullptr;
        stack.pop_back();
        if (stack.empty()) {
          result = done;
          break;
        }
        VORTVariable* gate;
        try {
          gate = NewFreshGate(model);
        } catch (...) {
          delete done;
          throw;
        }
        gate->SetDefinition(done);
        // After the pop, the last frame is that of the enclosing operator, which receives a
        // reference where the nested operator stood.
        stack.back().copy->AddChild(VORTGate::NewReference(model, gate));
      }
    } catch (...) {
      for (Frame& frame : stack) delete frame.copy;
      throw;
    }
    v->SetDefinition(result);
  }
  if (cone != nullptr) cone->Update(split);
}
