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

// The truth table of the top over the given leaves (bit i of the row is leaf i), every row of a
// term computed at once.
class TableEvaluator {
public:
  explicit TableEvaluator(const std::vector<VORTVariable*>& leaves) : _rows(1u << leaves.size()) {
    for (size_t i = 0; i < leaves.size(); ++i) {
      std::vector<char>& column = _memo[leaves[i]];
      column.resize(_rows);
      for (unsigned row = 0; row < _rows; ++row) column[row] = static_cast<char>((row >> i) & 1u);
    }
  }

  const std::vector<char>& Variable(VORTVariable* v) {
    auto known = _memo.find(v);
    if (known != _memo.end()) return known->second;
    std::vector<char> value;
    if (v->GetKind() == VORT_BASIC_EVENT || v->GetDefinition() == nullptr) {
      value.assign(_rows, 0);
    } else {
      value = Term(v->GetDefinition());
    }
    return _memo[v] = value;
  }

  std::vector<char> Term(VORTTerm* t) {
    int kind = t->GetKind();
    if (kind == VORTGate::REFERENCE) return Variable(static_cast<VORTVariable*>(t->GetReferredPort()));
    if (kind == VORTGate::CONSTANT) return std::vector<char>(_rows, static_cast<VORTGate*>(t)->GetValue() ? 1 : 0);
    std::vector<int> trues(_rows, 0);
    int n = 0;
    for (VORTTerm* c : Children(t)) {
      ++n;
      std::vector<char> column = Term(c);
      for (unsigned row = 0; row < _rows; ++row) trues[row] += column[row];
    }
    QUILAttributeList* a = t->GetAttributes();
    int low = a->GetAttributeValueAsInt("__min__", 0);
    int high = a->GetAttributeValueAsInt("__max__", 0);
    std::vector<char> out(_rows, 0);
    for (unsigned row = 0; row < _rows; ++row) {
      int k = trues[row];
      bool v = false;
      switch (kind) {
      case VORTGate::AND: v = k == n; break;
      case VORTGate::OR: v = k > 0; break;
      case VORTGate::NAND: v = k < n; break;
      case VORTGate::NOR: v = k == 0; break;
      case VORTGate::ATLEAST: v = k >= low; break;
      case VORTGate::ATMOST: v = k <= high; break;
      case VORTGate::CARDINALITY: v = k >= low && k <= high; break;
      case VORTGate::NOT: v = k == 0; break;
      default: break;
      }
      out[row] = v ? 1 : 0;
    }
    return out;
  }

private:
  unsigned _rows;
  std::map<VORTVariable*, std::vector<char>> _memo;
};

inline std::vector<char> TruthTable(VORTVariable* top, const std::vector<VORTVariable*>& leaves) {
  TableEvaluator e(leaves);
  return e.Variable(top);
}

}  // namespace rewriter_test
