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

}  // namespace

VORTTerm* VORTCopyFormula(VORTTerm* formula, VORTContainer* owner, bool gate,
                          const VORTReferenceRewriter& rewrite) {
  if (formula == nullptr) return nullptr;
  VORTTerm* copy = gate ? static_cast<VORTTerm*>(VORTGate::NewCopy(owner, formula))
                        : static_cast<VORTTerm*>(VORTStochasticExpression::NewCopy(owner, formula));
  if (copy == nullptr) return nullptr;
  // The copy has the shape of the original; both are walked side by side.
  std::vector<std::pair<VORTTerm*, VORTTerm*>> stack{{formula, copy}};
  std::vector<VORTTerm*> from, to;
  try {
    while (!stack.empty()) {
      auto [source, target] = stack.back();
      stack.pop_back();
      if (source->IsReference()) {
        target->RemoveReferredPort();
        VORTPath* path = rewrite(source);
        if (path == nullptr) {
          delete copy;
          return nullptr;
        }
        target->GetAttributes()->SetAttribute("__REFERRED_PORT_PATH__", path, VORTPath::Delete);
        continue;
      }
      if (!gate && source->GetKind() == VORTStochasticExpression::EMPIRICAL_DISTRIBUTION)
        CopyTable(source, target, "__EMPIRICAL_DISTRIBUTION__");
      if (!gate && source->GetKind() == VORTStochasticExpression::HISTOGRAM) CopyTable(source, target, "__HISTOGRAM__");
      Children(source, from);
      Children(target, to);
      if (from.size() != to.size()) continue;
      for (size_t i = from.size(); i-- > 0;) stack.push_back({from[i], to[i]});
    }
  } catch (...) {
    delete copy;
    throw;
  }
  return copy;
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
