// Helpers of the rewriter tests: small flat models built through the factories, a formula
// printer and a truth-table evaluator of a variable's cone.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/model/VORTGate.h"
#include "vort/model/VORTListWalk.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTVariable.h"

namespace rewriter_test {

inline std::vector<VORTTerm*> Children(VORTTerm* t) {
  std::vector<VORTTerm*> out;
  VORTForEachItem(t->GetChildren(), [&out](void* c) { out.push_back(static_cast<VORTTerm*>(c)); });
  return out;
}

// "a", "true", "and(a,b)", "atleast2(a,b,c)", "card1-2(a,b)".
inline std::string Text(VORTTerm* t) {
  if (t == nullptr) return "(none)";
  QUILAttributeList* a = t->GetAttributes();
  switch (t->GetKind()) {
  case VORTGate::REFERENCE: {
    VORTPort* p = t->GetReferredPort();
    return p != nullptr && p->GetName() != nullptr ? p->GetName() : "?";
  }
  case VORTGate::CONSTANT: return static_cast<VORTGate*>(t)->GetValue() ? "true" : "false";
  default: break;
  }
  std::string out = VORTGate::GetFunctor(t->GetKind());
  if (t->GetKind() == VORTGate::ATLEAST || t->GetKind() == VORTGate::CARDINALITY)
    out += std::to_string(a->GetAttributeValueAsInt("__min__", 0));
  if (t->GetKind() == VORTGate::CARDINALITY) out += "-";
  if (t->GetKind() == VORTGate::ATMOST || t->GetKind() == VORTGate::CARDINALITY)
    out += std::to_string(a->GetAttributeValueAsInt("__max__", 0));
  out += "(";
  bool first = true;
  for (VORTTerm* c : Children(t)) {
    if (!first) out += ",";
    out += Text(c);
    first = false;
  }
  return out + ")";
}

inline std::string Formula(VORTVariable* v) { return Text(v->GetDefinition()); }

// Truth value of a variable when the leaves (variables without formula and basic events) named
// in `trueLeaves` are true; memoised per call.
class Evaluator {
public:
  explicit Evaluator(const std::map<VORTVariable*, bool>& leaves) : _leaves(leaves) {}

  bool Variable(VORTVariable* v) {
    auto known = _memo.find(v);
    if (known != _memo.end()) return known->second;
    bool value;
    if (v->GetKind() == VORT_BASIC_EVENT || v->GetDefinition() == nullptr) {
      auto leaf = _leaves.find(v);
      value = leaf != _leaves.end() && leaf->second;
    } else {
      value = Term(v->GetDefinition());
    }
    _memo[v] = value;
    return value;
  }

  bool Term(VORTTerm* t) {
    int kind = t->GetKind();
    if (kind == VORTGate::REFERENCE) return Variable(static_cast<VORTVariable*>(t->GetReferredPort()));
    if (kind == VORTGate::CONSTANT) return static_cast<VORTGate*>(t)->GetValue();
    int n = 0;
    int trues = 0;
    for (VORTTerm* c : Children(t)) {
      ++n;
      trues += Term(c) ? 1 : 0;
    }
    QUILAttributeList* a = t->GetAttributes();
    int low = a->GetAttributeValueAsInt("__min__", 0);
    int high = a->GetAttributeValueAsInt("__max__", 0);
    switch (kind) {
    case VORTGate::AND: return trues == n;
    case VORTGate::OR: return trues > 0;
    case VORTGate::NAND: return trues < n;
    case VORTGate::NOR: return trues == 0;
    case VORTGate::ATLEAST: return trues >= low;
    case VORTGate::ATMOST: return trues <= high;
    case VORTGate::CARDINALITY: return trues >= low && trues <= high;
    case VORTGate::NOT: return trues == 0;
    default: return false;
    }
  }

private:
  const std::map<VORTVariable*, bool>& _leaves;
  std::map<VORTVariable*, bool> _memo;
};

// The truth table of the top over the given leaves (bit i of the row is leaf i).
inline std::vector<bool> TruthTable(VORTVariable* top, const std::vector<VORTVariable*>& leaves) {
  std::vector<bool> table;
  for (unsigned row = 0; row < (1u << leaves.size()); ++row) {
    std::map<VORTVariable*, bool> values;
    for (size_t i = 0; i < leaves.size(); ++i) values[leaves[i]] = ((row >> i) & 1u) != 0;
    Evaluator e(values);
    table.push_back(e.Variable(top));
  }
  return table;
}

}  // namespace rewriter_test
