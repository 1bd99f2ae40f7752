// VORTRewriter common-cause expansion: every group of the model becomes combination events with
// their probabilities, and each member the or of its combination events.
#include "vort/assessment/VORTRewriter.h"

#include <string>
#include <vector>

#include "quil/src/Basics/QUILFunction.h"
#include "quil/src/Containers/QUILArray.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/model/VORTCCFGroup.h"
#include "vort/model/VORTGate.h"
#include "vort/model/VORTListWalk.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTStochasticExpression.h"
#include "vort/model/VORTVariable.h"

namespace {

const int ADD = 17;
const int SUB = 18;
const int MUL = 19;
const int DIV = 20;

// The combinations of member i of n, in the order of the enumeration: all members failing,
// then each position from the last down (other than i) cleared in turn, depth first.
void Enumerate(std::string& s, int m, int i, std::vector<std::string>& out) {
  // Explicit frames of Enumerate(m): the next position p to try.
  struct Frame {
    int p;
  };
  std::vector<Frame> stack(1, {m});
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.p == i) --f.p;
    if (f.p < 0) {
      out.push_back(s);
      stack.pop_back();
      // Back in the caller: its position is restored and the walk goes on below it.
      if (!stack.empty()) {
        Frame& caller = stack.back();
        s[caller.p] = '1';
        --caller.p;
      }
      continue;
    }
    s[f.p] = '0';
    stack.push_back({f.p - 1});
  }
}

std::vector<std::string> CombinationsOf(int kind, int n, int i) {
  std::vector<std::string> out;
  if (kind == VORT_BETA_FACTOR) {
    std::string alone(n, '0');
    alone[i] = '1';
    out.push_back(alone);
    out.push_back(std::string(n, '1'));
    return out;
  }
  std::string s(n, '1');
  Enumerate(s, n - 1, i, out);
  return out;
}

VORTTerm* Factor(VORTModel* model, VORTCCFGroup* group, int level) {
  QUILArray* factors = group->GetFactors();
  VORTTerm* f = level >= 0 && level < factors->GetSize() ? static_cast<VORTTerm*>(factors->GetItem(level)) : nullptr;
  return f != nullptr ? VORTStochasticExpression::NewCopy(model, f) : nullptr;
}

// Owns the terms made so far until they are handed to an operation.
struct Operands {
  std::vector<VORTTerm*> terms;
  ~Operands() {
    for (VORTTerm* t : terms) delete t;
  }
  void Add(VORTTerm* t) { terms.push_back(t); }
  VORTStochasticExpression* Make(VORTModel* model, int kind) {
    QUILList list;
    for (VORTTerm* t : terms) list.InsertItemLast(t);
    VORTStochasticExpression* result = VORTStochasticExpression::NewOperation(model, kind, &list);
    terms.clear();
    return result;
  }
};

// The probability of a combination of size k, or null when the group lacks a factor it needs.
VORTTerm* CombinationProbability(VORTModel* model, VORTCCFGroup* group, int k) {
  int n = group->GetNumberOfMembers();
  int kind = group->GetKind();
  std::vector<int> levels;
  if (kind == VORT_BETA_FACTOR) {
    levels.push_back(n);
  } else if (kind == VORT_MGL) {
    for (int j = 2; j <= k + 1 && j <= n; ++j) levels.push_back(j);
  } else if (kind == VORT_ALPHA_FACTOR) {
    for (int j = 1; j <= n; ++j) levels.push_back(j);
  } else {
    levels.push_back(k);
  }
  QUILArray* factors = group->GetFactors();
  for (int j : levels) {
    if (j >= factors->GetSize() || factors->GetItem(j) == nullptr) return nullptr;
  }
  if (group->GetTotal() == nullptr) return nullptr;
  Operands product;
  auto q = [&]() { return VORTStochasticExpression::NewCopy(model, group->GetTotal()); };
  auto one = [&]() { return VORTStochasticExpression::NewFloat(model, 1.0); };
  double share = 1.0 / QUILFunction::BinomialCoefficient(k - 1, n - 1);
  switch (kind) {
  case VORT_BETA_FACTOR:
    if (k == 1) {
      Operands complement;
      complement.Add(one());
      complement.Add(Factor(model, group, n));
      product.Add(complement.Make(model, SUB));
    } else {
      product.Add(Factor(model, group, n));
    }
    product.Add(q());
    break;
  case VORT_MGL:
    product.Add(VORTStochasticExpression::NewFloat(model, share));
    for (int j = 2; j <= k; ++j) product.Add(Factor(model, group, j));
    if (k < n) {
      Operands complement;
      complement.Add(one());
      complement.Add(Factor(model, group, k + 1));
      product.Add(complement.Make(model, SUB));
    }
    product.Add(q());
    break;
  case VORT_ALPHA_FACTOR: {
    product.Add(VORTStochasticExpression::NewFloat(model, share));
    Operands sum;
    for (int j = 1; j <= n; ++j) sum.Add(Factor(model, group, j));
    Operands ratio;
    ratio.Add(Factor(model, group, k));
    ratio.Add(sum.Make(model, ADD));
    product.Add(ratio.Make(model, DIV));
    product.Add(q());
    break;
  }
  default:
    product.Add(Factor(model, group, k));
    product.Add(q());
    break;
  }
  return product.Make(model, MUL);
}

}  // namespace

void VORTRewriter::ExpandCCFGroups(VORTModel* model) {
  std::vector<VORTCCFGroup*> groups;
  VORTForEachItem(model->GetDeclarations(), [&groups](void* item) {
    VORTDeclaration* d = static_cast<VORTDeclaration*>(item);
    if (VORTDeclaration::IsCCFGroup(d)) groups.push_back(static_cast<VORTCCFGroup*>(d));
  });
  for (VORTCCFGroup* group : groups) {
    int n = group->GetNumberOfMembers();
    std::string prefix = std::string(group->GetName() != nullptr ? group->GetName() : "") + "-";
    for (int i = 0; i < n; ++i) {
      VORTTerm* member = static_cast<VORTTerm*>(group->GetMembers()->GetItem(i));
      VORTPath* referred = member != nullptr ? member->GetReferredPortPath() : nullptr;
      if (referred == nullptr || referred->GetText() == nullptr) continue;
      VORTPath name(referred->GetText(), true);
      VORTDeclaration* found = model->LookForDeclaration(&name, VORTDeclaration::IsVariable, nullptr);
      // A member that names no declared event stays as it is.
      if (found == nullptr) continue;
      VORTVariable* variable = static_cast<VORTVariable*>(found);
      VORTGate* disjunction = VORTGate::NewOr(model, nullptr);
      try {
        for (const std::string& combination : CombinationsOf(group->GetKind(), n, i)) {
          std::string eventName = prefix + combination;
          VORTPath path(eventName.c_str(), true);
          VORTDeclaration* declared = model->LookForDeclaration(&path, VORTDeclaration::AcceptAll, nullptr);
          VORTVariable* event;
          if (declared != nullptr && VORTDeclaration::IsVariable(declared)) {
            event = static_cast<VORTVariable*>(declared);
          } else {
            event = model->NewVariable(VORT_BASIC_EVENT, new VORTPath(eventName.c_str(), true));
          }
          if (event->GetProbabilityExpression() == nullptr) {
            int k = 0;
            for (char c : combination) k += c == '1';
            event->SetProbabilityExpression(CombinationProbability(model, group, k));
          }
          disjunction->AddChild(VORTGate::NewReference(model, event));
        }
      } catch (...) {
        delete disjunction;
        throw;
      }
      variable->SetKind(VORT_GATE);
      variable->SetDefinition(disjunction);
    }
    // Out of the name index now; out of the declarations below, all groups in one pass (one
    // by one, each removal would walk the list).
    if (model->GetNameIndex()->LookForItem(VORTContainer::CompareDeclarationToName,
                                           const_cast<char*>(group->GetName())) == group) {
      model->GetNameIndex()->RemoveItem(group);
    }
  }
  if (groups.empty()) return;
  model->GetDeclarations()->DeleteItems(
      [](void* item, void*) { return VORTDeclaration::IsCCFGroup(static_cast<VORTDeclaration*>(item)) ? 0 : 1; },
      nullptr,
      [](void* item) {
        VORTDeclaration* group = static_cast<VORTDeclaration*>(item);
        group->SetParent(nullptr);
        delete group;
      });
}
