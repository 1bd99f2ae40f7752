// VORTRewriter: the component, its fresh names and the normalisation into and, or, atleast and
// not over references.
#include "vort/assessment/VORTRewriter.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/src/Basics/QUILFunction.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/model/VORTGate.h"
#include "vort/model/VORTListWalk.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTPort.h"
#include "vort/model/VORTTerm.h"
#include "vort/model/VORTVariable.h"

namespace {

// Copies the child pointers into a vector, so callers can walk them backwards and push them on a
// stack that then yields them in formula order.
std::vector<VORTTerm*> ChildrenOf(VORTTerm* term) {
  std::vector<VORTTerm*> out;
  // One allocation for all the children, not one per doubling.
  out.reserve(static_cast<size_t>(term->GetNumberOfChildren()));
  VORTForEachItem(term->GetChildren(), [&out](void* child) { out.push_back(static_cast<VORTTerm*>(child)); });
  return out;
}

int Bound(VORTTerm* term, const char* name) { return term->GetAttributes()->GetAttributeValueAsInt(name, 0); }

// Whether a term below the root (references not followed) is nand, nor, atmost, cardinality or
// not: such a formula cannot be kept as it stands.
bool HasNestedNonNormalTerm(VORTTerm* root) {
  // The walk starts at the children, so the root's own kind is never tested here;
  // NormalizeVariable checks it before calling. Nested and, or and atleast terms are accepted, and
  // only their children are looked at.
  std::vector<VORTTerm*> stack = ChildrenOf(root);
  while (!stack.empty()) {
    VORTTerm* t = stack.back();
    stack.pop_back();
    switch (t->GetKind()) {
    case VORTGate::NAND:
    case VORTGate::NOR:
    case VORTGate::ATMOST:
    case VORTGate::CARDINALITY:
    case VORTGate::NOT: return true;
    default: break;
    }
    VORTForEachItem(t->GetChildren(), [&stack](void* child) { stack.push_back(static_cast<VORTTerm*>(child)); });
  }
  return false;
}

}  // namespace

// The collected list is kept until _valid is cleared. A failed collection empties the list and
// leaves _valid false, so the next call collects again instead of returning a partial cone.
const std::vector<VORTPort*>& VORTRewriter::Cone::GetPorts() {
  if (_valid) return _ports;
  _ports.clear();
  try {
    _top->CollectPorts(nullptr, &_ports);
  } catch (...) {
    _ports.clear();
    throw;
  }
  _valid = true;
  return _ports;
}

std::vector<VORTPort*> VORTRewriter::Cone::GetPorts(QUILCompareFunction filter) {
  std::vector<VORTPort*> kept;
  for (VORTPort* port : GetPorts()) {
    // A filter accepts a port by returning 0, as with the IsNot... predicates; the order of the
    // cone is preserved.
    if (filter(port, nullptr) == 0) kept.push_back(port);
  }
  return kept;
}

VORTRewriter::VORTRewriter(VORTInterpreter* interpreter)
    : _interpreter(interpreter), _prefix("G"), _counter(0), _normalizedVariables(nullptr) {
  _normalizedVariables = new QUILList();
  QUILMemoryManager::TraceNew(this, "VORTRewriter");
}

VORTRewriter::~VORTRewriter() {
  delete _normalizedVariables;
  QUILMemoryManager::TraceDelete(this, "VORTRewriter");
}

// Each variable enters the list when its "__NORMALIZED__" mark leaves 0, so walking the list
// reaches every mark and opposite link set here. Only the marks and links go: the formulas already
// rewritten and the gates already made stay in the model.
void VORTRewriter::ClearNormalizedVariables() {
  VORTForEachItem(_normalizedVariables, [](void* item) {
    QUILAttributeList* attributes = static_cast<VORTVariable*>(item)->GetAttributes();
    attributes->SetAttribute("__NORMALIZED__", static_cast<const char*>(nullptr));
    attributes->SetAttribute("__OPPOSITE_VARIABLE__", static_cast<const char*>(nullptr));
  });
  _normalizedVariables->RemoveItems();
}

// Tries prefix plus number until no declaration of any kind has that name. The counter is raised
// before use and keeps the number taken: with prefix "G" and counter 0 the first try is G000001,
// and if that is declared, G000002. The next call goes on from there.
VORTVariable* VORTRewriter::NewFreshGate(VORTModel* model) {
  VORTPath* path = new VORTPath(nullptr, false);
  try {
    char number[32];
    for (;;) {
      ++_counter;
      snprintf(number, sizeof number, "%06d", _counter);
      std::string name = std::string(_prefix) + number;
      path->SetText(name.c_str(), false);
      if (model->LookForDeclaration(path, VORTDeclaration::AcceptAll, nullptr) == nullptr) break;
    }
  } catch (...) {
    delete path;
    throw;
  }
  return model->NewVariable(VORT_GATE, path);
}

// For gates created already in normal form: mark 1 makes NormalizeVariable skip them. It inserts
// without checking the list, so it must be called once per new gate.
void VORTRewriter::_MarkNormal(VORTVariable* v) {
  v->GetAttributes()->SetAttribute("__NORMALIZED__", 1);
  _normalizedVariables->InsertItemLast(v);
}

// Returns the gate standing for the negation of v, making it at the first request. A new gate has
// no formula yet: the queued pair {v, 0} makes the loop of NormalizeVariable build it, so a caller
// must pass a pending list that this loop empties.
VORTVariable* VORTRewriter::_OppositeOf(VORTModel* model, VORTVariable* v, Pending* pending) {
  QUILAttributeList* attributes = v->GetAttributes();
  void* known = attributes->GetAttributeValue("__OPPOSITE_VARIABLE__");
  if (known != nullptr) return static_cast<VORTVariable*>(known);
  std::string name = std::string("not-") + (v->GetName() != nullptr ? v->GetName() : "");
  VORTPath* path = new VORTPath(name.c_str(), true);
  VORTVariable* opposite;
  if (model->LookForDeclaration(path, VORTDeclaration::AcceptAll, nullptr) != nullptr) {
    delete path;
    opposite = NewFreshGate(model);
  } else {
    opposite = model->NewVariable(VORT_GATE, path);
  }
  // Its formula is a normal form by construction (not over a basic event, or a negative form):
  // normalising it again would turn not(x) into a reference to itself.
  _MarkNormal(opposite);
  // Stored before the formula is built, so that the formula's own references find it.
  attributes->SetAttribute("__OPPOSITE_VARIABLE__", opposite, QUILFunction::DoNothing);
  // The mark has two independent parts: 1 when the variable's own formula is dealt with, 2 when
  // its opposite exists, 3 for both. Here the second part is added without losing the first.
  int n = attributes->GetAttributeValueAsInt("__NORMALIZED__", 0);
  attributes->SetAttribute("__NORMALIZED__", n == 1 || n == 3 ? 3 : 2);
  if (n == 0) _normalizedVariables->InsertItemLast(v);
  pending->push_back({v, 0});
  return opposite;
}

// Builds a new tree equivalent to the term, or to its negation when the polarity is NEGATIVE, and
// leaves the source as it is. Negations are pushed down to the references, where _OppositeOf
// supplies a gate. An explicit stack replaces recursion: each step says which source term to
// convert, with which polarity, and which new term receives the result.
VORTTerm* VORTRewriter::_NormalForm(VORTModel* model, VORTTerm* term, Polarity polarity, Pending* pending) {
  struct Step {
    VORTTerm* source;
    Polarity polarity;
    VORTTerm* destination;
  };
  // A temporary parent, so that the root is attached like any other term and a failure frees what
  // was built under it.
  VORTGate* holder = VORTGate::New(model, VORTGate::AND);
  try {
    std::vector<Step> stack;
    stack.push_back({term, polarity, holder});
    auto pushChildren = [&stack](VORTTerm* source, Polarity p, VORTTerm* destination) {
      std::vector<VORTTerm*> children = ChildrenOf(source);
      // Pushed last to first, so the first child is popped first and the new children keep the
      // source order.
      for (size_t i = children.size(); i-- > 0;) stack.push_back({children[i], p, destination});
    };
    auto flip = [](Polarity p) { return p == POSITIVE ? NEGATIVE : POSITIVE; };
    while (!stack.empty()) {
      Step s = stack.back();
      stack.pop_back();
      VORTTerm* t = s.source;
      bool positive = s.polarity == POSITIVE;
      int n = t->GetNumberOfChildren();
      VORTGate* made = nullptr;
      switch (t->GetKind()) {
      case VORTGate::REFERENCE: {
        VORTVariable* v = static_cast<VORTVariable*>(t->GetReferredPort());
        if (v == nullptr) {
          // An unresolved reference has no variable to take an opposite of, so it is copied and,
          // for a negative form, wrapped in a not; nothing is queued.
          VORTGate* copy = VORTGate::NewCopy(model, t);
          made = positive ? copy : VORTGate::NewNot(model, copy);
        } else if (positive) {
          made = VORTGate::NewReference(model, v);
          pending->push_back({v, 1});
        } else {
          made = VORTGate::NewReference(model, _OppositeOf(model, v, pending));
        }
        break;
      }
      case VORTGate::CONSTANT: {
        bool value = static_cast<VORTGate*>(t)->GetValue();
        made = VORTGate::NewConstant(model, positive ? value : !value);
        break;
      }
      case VORTGate::AND:
      case VORTGate::OR:
      case VORTGate::NAND:
      case VORTGate::NOR: {
        int kind = t->GetKind();
        // and/or keep the children's polarity, nand/nor flip it; a negative form swaps and/or.
        bool childPositive = (kind == VORTGate::AND || kind == VORTGate::OR) ? positive : !positive;
        // For example a positive nor(a, b) becomes and(not a, not b), a positive nand(a, b)
        // becomes or(not a, not b), and a negated and(a, b) also becomes or(not a, not b).
        bool isAnd = (kind == VORTGate::AND || kind == VORTGate::NOR) == positive;
        made = isAnd ? VORTGate::NewAnd(model) : VORTGate::NewOr(model, nullptr);
        pushChildren(t, childPositive ? POSITIVE : NEGATIVE, made);
        break;
      }
      case VORTGate::ATLEAST: {
        int k = Bound(t, "__min__");
        // At least k of n fails when at least n - k + 1 children are false: the negation of 2 of 3
        // is at least 2 of the 3 negated children.
        made = VORTGate::NewAtLeast(model, positive ? k : n - k + 1);
        pushChildren(t, s.polarity, made);
        break;
      }
      case VORTGate::ATMOST: {
        int k = Bound(t, "__max__");
        // At most k true means at least n - k false: at most 1 of 3 becomes at least 2 of the 3
        // negated children. Its negation is at least k + 1 true, so the children's polarity is
        // flipped in both cases.
        made = VORTGate::NewAtLeast(model, positive ? n - k : k + 1);
        pushChildren(t, flip(s.polarity), made);
        break;
      }
      case VORTGate::CARDINALITY: {
        int l = Bound(t, "__min__");
        int h = Bound(t, "__max__");
        // Between l and h true is split into two atleast terms. With l = 1, h = 2, n = 4, the
        // positive form is at least 1 true and at least 2 false; the negative form is at least 4
        // false or at least 3 true.
        VORTGate* first = VORTGate::NewAtLeast(model, positive ? l : n - l + 1);
        VORTGate* second = VORTGate::NewAtLeast(model, positive ? n - h : h + 1);
        VORTVariable* g1 = nullptr;
        VORTVariable* g2 = nullptr;
        try {
          g1 = NewFreshGate(model);
          _MarkNormal(g1);
          g1->SetDefinition(first);
        } catch (...) {
          delete first;
          delete second;
          throw;
        }
        // The first term now belongs to g1, so a failure from here on must delete only the second.
        try {
          g2 = NewFreshGate(model);
          _MarkNormal(g2);
          g2->SetDefinition(second);
        } catch (...) {
          delete second;
          throw;
        }
        made = positive ? VORTGate::NewAnd(model) : VORTGate::NewOr(model, nullptr);
        // Attached here because this case leaves with continue and skips the common AddChild
        // below.
        s.destination->AddChild(made);
        made->AddChild(VORTGate::NewReference(model, g1));
        made->AddChild(VORTGate::NewReference(model, g2));
        // The children are converted twice, once per bound and with opposite polarities. The
        // second term is pushed first so that the first term's children are handled first.
        pushChildren(t, flip(s.polarity), second);
        pushChildren(t, s.polarity, first);
        continue;
      }
      case VORTGate::NOT: {
        std::vector<VORTTerm*> children = ChildrenOf(t);
        // A not creates no term: its child goes straight to the same destination with the polarity
        // flipped, so double negations cancel out.
        if (!children.empty()) stack.push_back({children[0], flip(s.polarity), s.destination});
        continue;
      }
      default: made = VORTGate::NewConstant(model, !positive); break;
      }
      s.destination->AddChild(made);
    }
  } catch (...) {
    delete holder;
    throw;
  }
  // The root must be detached before the holder is deleted, or it would be freed with it.
  VORTTerm* result = static_cast<VORTTerm*>(holder->GetChildren()->GetFirstItem());
  holder->RemoveChildren(nullptr);
  delete holder;
  return result;
}

// Rewrites in place the formulas reached from the variable. POSITIVE returns the variable itself,
// NEGATIVE its opposite gate. Marks are set before a formula is followed, so shared variables are
// handled once and a cycle ends.
VORTVariable* VORTRewriter::NormalizeVariable(VORTModel* model, VORTVariable* variable, Polarity polarity) {
  if (variable == nullptr) return nullptr;
  Pending pending;
  VORTVariable* result = variable;
  if (polarity == POSITIVE) {
    pending.push_back({variable, 1});
  } else {
    result = _OppositeOf(model, variable, &pending);
  }
  // The recursion of the definition, on a work stack: each step may queue the variables its
  // formula reaches; they are taken in formula order.
  while (!pending.empty()) {
    std::pair<VORTVariable*, int> work = pending.back();
    pending.pop_back();
    // Entries from this position on were queued by the current step. If a formula over a and b
    // leaves [p, a, b], the reversal at the end gives [p, b, a], and a is taken next, before p.
    size_t mark = pending.size();
    VORTVariable* v = work.first;
    QUILAttributeList* attributes = v->GetAttributes();
    if (work.second == 0) {
      VORTVariable* opposite = static_cast<VORTVariable*>(attributes->GetAttributeValue("__OPPOSITE_VARIABLE__"));
      VORTTerm* formula = v->GetDefinition();
      // A variable without a formula to negate is a leaf, so its opposite is simply not(v).
      if (v->GetKind() == VORT_BASIC_EVENT || formula == nullptr) {
        opposite->SetDefinition(VORTGate::NewNot(model, VORTGate::NewReference(model, v)));
      } else {
        opposite->SetDefinition(_NormalForm(model, formula, NEGATIVE, &pending));
      }
    } else {
      int n = attributes->GetAttributeValueAsInt("__NORMALIZED__", 0);
      if (n == 1 || n == 3) continue;
      attributes->SetAttribute("__NORMALIZED__", n == 2 ? 3 : 1);
      if (n == 0) _normalizedVariables->InsertItemLast(v);
      VORTTerm* formula = v->GetKind() == VORT_BASIC_EVENT ? nullptr : v->GetDefinition();
      if (formula != nullptr) {
        int kind = formula->GetKind();
        // A formula already in normal form is kept, and only its references are queued. The root's
        // kind is tested here because the helper looks only below it.
        if ((kind == VORTGate::AND || kind == VORTGate::OR || kind == VORTGate::ATLEAST) &&
            !HasNestedNonNormalTerm(formula)) {
          std::vector<VORTTerm*> stack(1, formula);
          while (!stack.empty()) {
            VORTTerm* t = stack.back();
            stack.pop_back();
            if (t->IsReference()) {
              VORTPort* port = t->GetReferredPort();
              if (port != nullptr) pending.push_back({static_cast<VORTVariable*>(port), 1});
              continue;
            }
            std::vector<VORTTerm*> children = ChildrenOf(t);
            for (size_t i = children.size(); i-- > 0;) stack.push_back(children[i]);
          }
        } else if (kind == VORTGate::REFERENCE) {
          VORTPort* port = formula->GetReferredPort();
          if (port != nullptr) pending.push_back({static_cast<VORTVariable*>(port), 1});
        } else if (kind != VORTGate::CONSTANT) {
          // Everything else is rebuilt, including a not at the root: not(x) becomes a reference to
          // the opposite gate of x.
          v->SetDefinition(_NormalForm(model, formula, POSITIVE, &pending));
        }
      }
    }
    // Queued in formula order; reversed so that the first is taken first.
    std::reverse(pending.begin() + static_cast<long>(mark), pending.end());
  }
  return result;
}
