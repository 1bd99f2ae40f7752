// VORTRewriter module passes: modularisation of independent children and module detection by
// visit dates.
#include "vort/assessment/VORTRewriter.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <utility>
#include <vector>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/assessment/VORTModuleRecord.h"
#include "vort/model/VORTGate.h"
#include "vort/model/VORTListWalk.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTVariable.h"

namespace {

std::vector<VORTTerm*> ChildrenOf(VORTTerm* term) {
  std::vector<VORTTerm*> out;
  // One allocation for all the children, not one per doubling.
  out.reserve(static_cast<size_t>(term->GetNumberOfChildren()));
  VORTForEachItem(term->GetChildren(), [&out](void* child) { out.push_back(static_cast<VORTTerm*>(child)); });
  return out;
}

// Appends the variables referred to in a formula, in formula order, repeats kept, each with its
// module record; the work stack is the caller's, so that one serves every formula.
void AppendReferredVariables(VORTTerm* formula, std::vector<std::pair<VORTVariable*, VORTModuleRecord*>>& out,
                             std::vector<VORTTerm*>& stack);

std::vector<VORTVariable*> VariablesBelow(VORTVariable* top, VORTRewriter::Cone* cone) {
  if (cone != nullptr) {
    std::vector<VORTVariable*> out;
    for (VORTPort* port : cone->GetPorts(VORTPort::IsNotVariable)) out.push_back(static_cast<VORTVariable*>(port));
    return out;
  }
  QUILList list;
  top->CollectPorts(VORTPort::IsNotVariable, &list);
  std::vector<VORTVariable*> out;
  VORTForEachItem(&list, [&out](void* item) { out.push_back(static_cast<VORTVariable*>(item)); });
  return out;
}

bool IsIndependentReference(VORTTerm* t) {
  if (!t->IsReference()) return false;
  VORTPort* port = t->GetReferredPort();
  return port != nullptr && VORTDeclaration::IsVariableKind(port->GetKind()) &&
         static_cast<VORTVariable*>(port)->GetIndependence() != 0;
}

// Every leaf of the formula is a constant or a reference to an independent variable.
bool HasIndependentLeaves(VORTTerm* formula) {
  std::vector<VORTTerm*> stack(1, formula);
  while (!stack.empty()) {
    VORTTerm* t = stack.back();
    stack.pop_back();
    if (t->IsReference()) {
      if (!IsIndependentReference(t)) return false;
      continue;
    }
    VORTForEachItem(t->GetChildren(), [&stack](void* child) { stack.push_back(static_cast<VORTTerm*>(child)); });
  }
  return true;
}

VORTModuleRecord* RecordOf(VORTVariable* v) {
  VORTModuleRecord* r = VORTModuleRecord::Of(v);
  if (r == nullptr) {
    r = new VORTModuleRecord();
    try {
      v->GetAttributes()->SetAttribute("__MODULE_RECORD__", r, VORTModuleRecord::Delete);
    } catch (...) {
      delete r;
      throw;
    }
  }
  return r;
}

void AppendReferredVariables(VORTTerm* formula, std::vector<std::pair<VORTVariable*, VORTModuleRecord*>>& out,
                             std::vector<VORTTerm*>& stack) {
  if (formula == nullptr) return;
  stack.clear();
  stack.push_back(formula);
  while (!stack.empty()) {
    VORTTerm* t = stack.back();
    stack.pop_back();
    if (t->IsReference()) {
      VORTPort* port = t->GetReferredPort();
      if (port != nullptr && VORTDeclaration::IsVariableKind(port->GetKind())) {
        VORTVariable* v = static_cast<VORTVariable*>(port);
        out.push_back({v, RecordOf(v)});
      }
      continue;
    }
    // The children go on last first, so that they come off in formula order.
    size_t first = stack.size();
    VORTForEachItem(t->GetChildren(), [&stack](void* child) { stack.push_back(static_cast<VORTTerm*>(child)); });
    std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(first), stack.end());
  }
}

}  // namespace

void VORTRewriter::Modularize(int errors, VORTModel* model, VORTVariable* top, Cone* cone) {
  if (errors != 0 || top == nullptr) return;
  _prefix = "MODULE";
  _counter = 0;
  // Counting marks exactly the variables below the top, which the list collected first holds:
  // their marks are cleared from it rather than by a second walk through the cone.
  std::vector<VORTVariable*> below = VariablesBelow(top, cone);
  bool grouped = false;
  top->SetMarkValue(1);
  top->SetNumberOfParents(1);
  top->SetIndependence(0);
  try {
    if (top->GetDefinition() != nullptr) top->GetDefinition()->CountParents();
  } catch (...) {
    for (VORTVariable* v : below) v->SetMarkValue(0);
    top->SetMarkValue(0);
    throw;
  }
  for (VORTVariable* v : below) v->SetMarkValue(0);
  top->SetMarkValue(0);
  try {
    for (VORTVariable* v : below) {
      VORTTerm* f = v->GetDefinition();
      if (f == nullptr || HasIndependentLeaves(f)) {
        v->SetIndependence(v->GetNumberOfParents() == 1 ? 1 : 0);
        continue;
      }
      v->SetIndependence(0);
      if (f->GetKind() != VORTGate::AND && f->GetKind() != VORTGate::OR) continue;
      std::vector<VORTTerm*> children = ChildrenOf(f);
      std::vector<VORTTerm*> moved;
      std::vector<VORTTerm*> stay;
      for (VORTTerm* c : children) {
        bool independent = IsIndependentReference(c);
        if (!independent && c->GetKind() == VORTGate::NOT) {
          VORTTerm* inner = static_cast<VORTTerm*>(c->GetChildren()->GetFirstItem());
          independent = inner != nullptr && IsIndependentReference(inner);
        }
        (independent ? moved : stay).push_back(c);
      }
      if (moved.size() < 2 || moved.size() >= children.size()) continue;
      grouped = true;
      VORTGate* grouped = f->GetKind() == VORTGate::AND ? VORTGate::NewAnd(model) : VORTGate::NewOr(model, nullptr);
      VORTVariable* module;
      try {
        module = NewFreshGate(model);
      } catch (...) {
        delete grouped;
        throw;
      }
      module->SetIndependence(1);
      module->SetNumberOfParents(1);
      module->SetDefinition(grouped);
      f->RemoveChildren(nullptr);
      for (VORTTerm* c : stay) f->AddChild(c);
      for (VORTTerm* c : moved) grouped->AddChild(c);
      f->AddChild(VORTGate::NewReference(model, module));
    }
  } catch (...) {
    _prefix = "G";
    _counter = 0;
    throw;
  }
  _prefix = "G";
  _counter = 0;
  if (cone != nullptr) cone->Update(grouped);
}

void VORTRewriter::DetectModules(int errors, VORTVariable* top, Cone* cone) {
  if (errors != 0 || top == nullptr) return;
  for (VORTVariable* v : VariablesBelow(top, cone)) RecordOf(v)->Reset();

  // Dates: the counter advances at every visit; exit is read when the walk below ends.
  // The variables each formula refers to, with their records, are gathered once, when the date
  // walk enters its variable, into one array shared by both walks: a span of it per variable,
  // found by the variable's first date (unique to each variable entered, and every variable
  // the range walk enters was entered by the date walk).
  typedef std::pair<VORTVariable*, VORTModuleRecord*> Referred;
  std::vector<Referred> referred;
  std::vector<std::pair<size_t, size_t>> spans;  // by first date: [begin, end) in referred
  std::vector<VORTTerm*> work;
  auto gather = [&referred, &spans, &work](VORTVariable* v, int date) {
    size_t begin = referred.size();
    AppendReferredVariables(v->GetDefinition(), referred, work);
    if (spans.size() <= static_cast<size_t>(date)) spans.resize(static_cast<size_t>(date) + 1, {0, 0});
    spans[static_cast<size_t>(date)] = {begin, referred.size()};
  };
  struct DateFrame {
    VORTModuleRecord* record;
    size_t next;
    size_t end;
  };
  int counter = 1;
  {
    VORTModuleRecord* r = RecordOf(top);
    r->first = 1;
    gather(top, 1);
    std::vector<DateFrame> stack;
    stack.push_back({r, spans[1].first, spans[1].second});
    while (!stack.empty()) {
      DateFrame& f = stack.back();
      if (f.next < f.end) {
        Referred w = referred[f.next++];
        VORTModuleRecord* wr = w.second;
        if (wr->first == 0) {
          wr->first = ++counter;
          gather(w.first, wr->first);
          stack.push_back({wr, spans[static_cast<size_t>(wr->first)].first, spans[static_cast<size_t>(wr->first)].second});
        } else {
          // A revisit takes a date of its own: a revisit right after the walk below a gate
          // has ended would otherwise carry the gate's exit date and hide the sharing.
          wr->last = ++counter;
        }
        continue;
      }
      VORTModuleRecord* fr = f.record;
      fr->exit = counter;
      fr->last = counter;
      stack.pop_back();
    }
  }

  // Ranges: each variable's minimum and maximum once, reused afterwards.
  struct RangeFrame {
    VORTVariable* variable;
    VORTModuleRecord* record;
    size_t next;
    size_t end;
    int minimum;
    int maximum;
  };
  auto storedRange = [](VORTModuleRecord* r, int* low, int* high) {
    *low = r->minimum;
    *high = r->maximum > r->last ? r->maximum : r->last;
  };
  auto frameOf = [&spans](VORTVariable* v, VORTModuleRecord* r) {
    const std::pair<size_t, size_t>& span = spans[static_cast<size_t>(r->first)];
    return RangeFrame{v, r, span.first, span.second, INT_MAX, 0};
  };
  std::vector<RangeFrame> stack;
  stack.push_back(frameOf(top, RecordOf(top)));
  while (!stack.empty()) {
    RangeFrame& f = stack.back();
    VORTModuleRecord* fr = f.record;
    int low = 0;
    int high = 0;
    if (f.variable->GetDefinition() == nullptr) {
      fr->minimum = fr->first;
      fr->maximum = fr->exit;
      low = fr->first;
      high = fr->last;
    } else if (f.next < f.end) {
      Referred w = referred[f.next++];
      VORTModuleRecord* wr = w.second;
      if (wr->minimum != INT_MAX) {
        storedRange(wr, &low, &high);
        if (low < f.minimum) f.minimum = low;
        if (high > f.maximum) f.maximum = high;
      } else {
        stack.push_back(frameOf(w.first, wr));
      }
      continue;
    } else {
      fr->minimum = fr->first < f.minimum ? fr->first : f.minimum;
      fr->maximum = f.maximum;
      storedRange(fr, &low, &high);
    }
    stack.pop_back();
    if (!stack.empty()) {
      RangeFrame& parent = stack.back();
      if (low < parent.minimum) parent.minimum = low;
      if (high > parent.maximum) parent.maximum = high;
    }
  }
}
