// VORTFormulaCopy: formula copies with rewritten references.
#include "vort/model/VORTFormulaCopy.h"

#include <utility>
#include <vector>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/model/VORTEmpiricalDistribution.h"
#include "vort/model/VORTGate.h"
#include "vort/model/VORTListWalk.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTStochasticExpression.h"

namespace {

void Children(VORTTerm* term, std::vector<VORTTerm*>& out) {
  out.clear();
  if (term->GetChildren() == nullptr) return;
  // One allocation for all the children, not one per doubling.
  out.reserve(static_cast<size_t>(term->GetNumberOfChildren()));
  VORTForEachItem(term->GetChildren(), [&](void* item) { out.push_back(static_cast<VORTTerm*>(item)); });
}

// The tables of empirical distributions and histograms travel with their expressions.
void CopyTable(VORTTerm* source, VORTTerm* copy, const char* name) {
  auto* d = static_cast<VORTEmpiricalDistribution*>(source->GetAttributes()->GetAttributeValue(name));
  if (d == nullptr) return;
  auto* table = new VORTEmpiricalDistribution(*d);
  copy->GetAttributes()->SetAttribute(name, table, VORTEmpiricalDistribution::Delete);
}

// Whether a copy keeps a term of that kind (NewCopy leaves the others out).
bool IsCopied(int kind, bool gate) {
  return gate ? VORTGate::GetFunctor(kind) != nullptr : VORTStochasticExpression::GetFunctor(kind) != nullptr;
}

// Whether a copy of a term of that kind gets copies of its children.
bool HasCopiedChildren(int kind, bool gate) {
  return gate ? kind >= VORTGate::AND && kind <= VORTGate::NOT : kind > VORTStochasticExpression::MISSION_TIME;
}

}  // namespace

VORTTerm* VORTCopyFormula(VORTTerm* formula, VORTContainer* owner, bool gate,
                          const VORTReferenceRewriter& rewrite) {
  if (formula == nullptr || !IsCopied(formula->GetKind(), gate)) return nullptr;
  // Term by term in pre-order, as NewCopy goes, each reference made at once with the path the
  // rewriter gives rather than with a copy of its old path replaced afterwards. Below a term
  // that loses a child (one of no known kind) the children of the copy no longer pair with those
  // of the original: there the references keep a copy of their path and their port, and the
  // tables stay behind, as the pairing walk over a finished copy left them.
  struct Step {
    VORTTerm* source;
    VORTTerm* copyParent;
    bool paired;
  };
  std::vector<Step> stack{{formula, nullptr, true}};
  std::vector<VORTTerm*> children;
  VORTTerm* root = nullptr;
  try {
    while (!stack.empty()) {
      Step step = stack.back();
      stack.pop_back();
      VORTTerm* source = step.source;
      VORTTerm* copy = nullptr;
      if (source->IsReference() && step.paired) {
        VORTPath* path = rewrite(source);
        if (path == nullptr) {
          delete root;
          return nullptr;
        }
        if (gate) {
          int type = source->GetAttributes()->GetAttributeValueAsInt("__REFERRED_PORT_TYPE__", 0);
          copy = VORTGate::NewReference(owner, type, path);
        } else {
          copy = VORTStochasticExpression::NewParameterReference(owner, path);
        }
      } else if (gate) {
        copy = VORTGate::NewNodeCopy(owner, source);
      } else {
        copy = VORTStochasticExpression::NewNodeCopy(owner, source);
      }
      if (copy == nullptr) continue;
      if (step.copyParent == nullptr) root = copy;
      else step.copyParent->AddChild(copy);
      if (source->IsReference()) continue;
      if (step.paired && !gate && source->GetKind() == VORTStochasticExpression::EMPIRICAL_DISTRIBUTION)
        CopyTable(source, copy, "__EMPIRICAL_DISTRIBUTION__");
      if (step.paired && !gate && source->GetKind() == VORTStochasticExpression::HISTOGRAM) CopyTable(source, copy, "__HISTOGRAM__");
      if (!HasCopiedChildren(source->GetKind(), gate)) continue;
      Children(source, children);
      bool paired = step.paired;
      for (VORTTerm* child : children) paired = paired && IsCopied(child->GetKind(), gate);
      for (size_t i = children.size(); i-- > 0;) stack.push_back({children[i], copy, paired});
    }
  } catch (...) {
    delete root;
    throw;
  }
  return root;
}

bool VORTVisitReferences(VORTTerm* formula, const std::function<bool(VORTTerm* reference)>& visit) {
  if (formula == nullptr) return true;
  std::vector<VORTTerm*> stack{formula};
  std::vector<VORTTerm*> children;
  while (!stack.empty()) {
    VORTTerm* term = stack.back();
    stack.pop_back();
    if (term->IsReference()) {
      if (!visit(term)) return false;
      continue;
    }
    Children(term, children);
    for (size_t i = children.size(); i-- > 0;) stack.push_back(children[i]);
  }
  return true;
}
