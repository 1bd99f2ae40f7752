// VORTInflater: counterparts under nested blocks, then definitions with relative references.
#include "vort/model/VORTInflater.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILArray.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "quil/src/Containers/QUILList.h"
#include "quil/src/Messengers/QUILMessenger.h"
#include "vort/model/VORTBlock.h"
#include "vort/model/VORTCCFGroup.h"
#include "vort/model/VORTFormulaCopy.h"
#include "vort/model/VORTListWalk.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTModelParser.h"
#include "vort/model/VORTParameter.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTTerm.h"
#include "vort/model/VORTVariable.h"

namespace {

// Turns a pure model, whose declarations carry full dotted names, into a new model of nested
// blocks. Inflate walks the flat declarations twice: _Counterpart first creates the targets in
// their blocks and links them to their sources through attributes, then _CopyDefinition follows
// these links and copies the formulas. By then the declared targets exist with their right kinds,
// so _Referred creates only what the flat model leaves undeclared. The helpers search and build in
// _newModel, which is set only during a call to Inflate.
const char* TO_TARGET = "_REFERENCE_TO_TARGET_OBJECT";
const char* TO_SOURCE = "_REFERENCE_TO_SOURCE_OBJECT";

// Tests a range of codes, so the group kinds must stay together between these two ends.
bool IsGroupKind(int kind) { return kind >= VORT_BETA_FACTOR && kind <= VORT_PHI_FACTOR; }

// Declarations of other kinds get no counterpart and are passed over in both passes.
bool IsCopiedKind(int kind) {
  return kind == VORT_PARAMETER || kind == VORT_BASIC_EVENT || kind == VORT_GATE || kind == VORT_HOUSE_EVENT ||
         IsGroupKind(kind);
}

// Sorts are coarser than kinds: a gate matches a basic event and a beta-factor group matches a
// phi-factor group, but a parameter matches only a parameter. The last line relies on leaf being
// one of the copied kinds.
bool SameSort(int leaf, int found) {
  if (leaf == VORT_PARAMETER) return found == VORT_PARAMETER;
  if (VORTDeclaration::IsVariableKind(leaf)) return VORTDeclaration::IsVariableKind(found);
  return IsGroupKind(found);
}

// A name in a container: an alias first (the declaration at its path), then a declaration.
VORTDeclaration* LookName(VORTContainer* c, const char* name) {
  auto* alias = static_cast<VORTAlias*>(c->GetAliases()->LookForItem(VORTAlias::CompareToName, const_cast<char*>(name)));
  if (alias != nullptr) return c->LookForDeclaration(alias->GetPath(), VORTDeclaration::AcceptAll, nullptr);
  return static_cast<VORTDeclaration*>(c->GetNameIndex()->LookForItem(VORTContainer::CompareDeclarationToName, const_cast<char*>(name)));
}

void Progress(int n) {
  std::printf("-- %d\n", n);
  // Flushed so that the number shows before the phase it announces, even when the output is piped.
  std::fflush(stdout);
}

}  // namespace

VORTInflater::VORTInflater(QUILMessenger* messenger) : _messenger(messenger), _flatModel(nullptr), _newModel(nullptr) {
  QUILMemoryManager::TraceNew(this, "VORTInflater");
}

VORTInflater::~VORTInflater() { QUILMemoryManager::TraceDelete(this, "VORTInflater"); }

// The flag is set even without a messenger. It is set to 1 and not incremented, so it tells that
// something failed, not how often.
void VORTInflater::_Report(unsigned int* errors, int code, const char* text) {
  if (_messenger != nullptr) _messenger->NewMessageFromPattern(code, text);
  *errors = 1;
}

// A null model gives null with *errors untouched. *errors must be 0 on entry: with an earlier
// error still set, both passes skip every declaration and the new model is deleted.
VORTModel* VORTInflater::Inflate(unsigned int* errors, VORTModel* flat) {
  if (flat == nullptr) return nullptr;
  if (!flat->IsPure()) {
    if (_messenger != nullptr) _messenger->NewMessageFromPattern(12007);
    *errors = 1;
    return nullptr;
  }
  _flatModel = flat;
  _newModel = new VORTModel(false);
  VORTModel* result = _newModel;
  try {
    Progress(1);
    VORTForEachItem(flat->GetDeclarations(), [&](void* item) {
      auto* d = static_cast<VORTDeclaration*>(item);
      // The visitor cannot stop the walk, so after an error the remaining declarations still come
      // by and are skipped here.
      if (*errors == 0 && IsCopiedKind(d->GetKind())) _Counterpart(errors, d);
    });
    Progress(2);
    VORTForEachItem(flat->GetDeclarations(), [&](void* item) {
      auto* d = static_cast<VORTDeclaration*>(item);
      if (*errors == 0 && IsCopiedKind(d->GetKind())) _CopyDefinition(errors, d);
    });
    Progress(3);
    // The links are pointers from one model into the other. They are removed after a recorded
    // error too, since the flat model must come back unchanged.
    flat->RemoveAttributeFromDeclarations(TO_TARGET);
    result->RemoveAttributeFromDeclarations(TO_SOURCE);
    Progress(4);
  } catch (...) {
    // The new model is deleted whole, so only the links on the flat side need removing.
    flat->RemoveAttributeFromDeclarations(TO_TARGET);
    delete result;
    _flatModel = _newModel = nullptr;
    throw;
  }
  _flatModel = _newModel = nullptr;
  if (*errors != 0) {
    delete result;
    return nullptr;
  }
  Progress(5);
  return result;
}

// For "a.b.c" this enters or creates block a in the new model, then b inside a, and leaves "c" as
// the name. A text without a dot stays in the model itself. *name points into text and is valid
// only as long as text is.
VORTContainer* VORTInflater::_FindContainer(unsigned int* errors, const char* text, const char** name) {
  VORTContainer* current = _newModel;
  const char* start = text;
  int depth = 0;
  for (const char* dot = std::strchr(start, '.'); dot != nullptr; dot = std::strchr(start, '.')) {
    // Blocks as deep as the readers accept, so that the printers and the flattener can walk them.
    if (++depth > VORTModelParser::kMaximumNesting) {
      if (_messenger != nullptr) _messenger->NewMessageFromPattern(1013);
      *errors = 1;
      return nullptr;
    }
    std::string component(start, dot - start);
    VORTDeclaration* found = static_cast<VORTDeclaration*>(
        current->GetNameIndex()->LookForItem(VORTContainer::CompareDeclarationToName, const_cast<char*>(component.c_str())));
    if (found == nullptr) {
      current = current->NewBlock(new VORTPath(component.c_str(), true));
    } else if (VORTDeclaration::IsModelOrBlock(found)) {
      current = static_cast<VORTContainer*>(found);
    } else {
      // A parameter, event or group already has the name that a block would need here.
      _Report(errors, 12003, text);
      return nullptr;
    }
    start = dot + 1;
  }
  *name = start;
  return current;
}

VORTDeclaration* VORTInflater::_Counterpart(unsigned int* errors, VORTDeclaration* d) {
  const char* text = d->GetPath() != nullptr && d->GetPath()->GetText() != nullptr ? d->GetPath()->GetText() : "";
  const char* name = nullptr;
  VORTContainer* c = _FindContainer(errors, text, &name);
  if (c == nullptr) return nullptr;
  int kind = d->GetKind();
  VORTDeclaration* e = LookName(c, name);
  if (e != nullptr && !SameSort(kind, e->GetKind())) {
    _Report(errors, 12003, text);
    return nullptr;
  }
  // The existing declaration keeps its place but takes the kind of the flat one. What was defined
  // under the former kind is dropped, and _CopyDefinition fills in the rest later.
  if (e != nullptr && VORTDeclaration::IsVariableKind(kind) && e->GetKind() != kind) {
    auto* v = static_cast<VORTVariable*>(e);
    v->SetKind(kind);
    v->SetDefinition(nullptr);
    v->SetProbabilityExpression(nullptr);
  }
  if (e == nullptr) {
    auto* path = new VORTPath(name, true);
    if (kind == VORT_PARAMETER) e = c->NewParameter(path);
    else if (VORTDeclaration::IsVariableKind(kind)) e = c->NewVariable(kind, path);
    else e = c->NewCCFGroup(kind, path);
  }
  // Through this link _CopyDefinition finds the target again without a second search by name.
  d->GetAttributes()->SetAttribute(TO_TARGET, e, nullptr);
  e->GetAttributes()->SetAttribute(TO_SOURCE, d, nullptr);
  return e;
}

// Tries the whole path from the root of the new model first. When nothing is found, the missing
// blocks and a declaration without definition are created. A null result comes with *errors set.
VORTDeclaration* VORTInflater::_Referred(unsigned int* errors, const char* text, int kind) {
  VORTPath path(text, false);
  bool mismatch = false;
  VORTDeclaration* found = kind == VORT_PARAMETER
                               ? _newModel->LookForDeclaration(&path, VORTDeclaration::IsParameter, &mismatch)
                               : _newModel->LookForVariable(kind, &path, &mismatch);
  if (mismatch) {
    _Report(errors, 12003, text);
    return nullptr;
  }
  if (found != nullptr) return found;
  const char* name = nullptr;
  VORTContainer* c = _FindContainer(errors, text, &name);
  if (c == nullptr) return nullptr;
  VORTDeclaration* other = LookName(c, name);
  if (other != nullptr) {
    // A declaration of another sort (or kind) under the name the reference asks for.
    _Report(errors, 12003, text);
    return nullptr;
  }
  if (kind == VORT_PARAMETER) return c->NewParameter(new VORTPath(name, true));
  return c->NewVariable(kind, new VORTPath(name, true));
}

// With gate true the references in the formula name events, otherwise parameters. The new paths
// are relative to owner, so owner must be the container of the declaration that receives the copy,
// not that of the one referred to.
VORTTerm* VORTInflater::_Copy(unsigned int* errors, VORTTerm* formula, VORTContainer* owner, bool gate) {
  return VORTCopyFormula(formula, owner, gate, [&](VORTTerm* reference) -> VORTPath* {
    VORTPath* old = reference->GetReferredPortPath();
    const char* text = old != nullptr && old->GetText() != nullptr ? old->GetText() : "";
    int kind = gate ? reference->GetAttributes()->GetAttributeValueAsInt("__REFERRED_PORT_TYPE__", VORT_EVENT)
                    : VORT_PARAMETER;
    // A stored value that is no variable kind is treated like a missing one.
    if (gate && !VORTDeclaration::IsVariableKind(kind)) kind = VORT_EVENT;
    VORTDeclaration* found = _Referred(errors, text, kind);
    return found != nullptr ? owner->NewRelativePath(found) : nullptr;
  });
}

bool VORTInflater::_CopyDefinition(unsigned int* errors, VORTDeclaration* d) {
  auto* e = static_cast<VORTDeclaration*>(d->GetAttributes()->GetAttributeValue(TO_TARGET));
  if (e == nullptr) return true;
  VORTContainer* owner = e->GetParent();
  int kind = d->GetKind();
  bool ok = true;
  // A failed copy has reported its error; the pass stops there.
  auto copy = [&](VORTTerm* formula, bool gate) -> VORTTerm* {
    if (!ok) return nullptr;
    VORTTerm* c = _Copy(errors, formula, owner, gate);
    if (c == nullptr) ok = false;
    return c;
  };
  if (kind == VORT_PARAMETER) {
    VORTTerm* value = static_cast<VORTParameter*>(d)->GetDefinition();
    if (value != nullptr) {
      VORTTerm* c = copy(value, false);
      if (c != nullptr) static_cast<VORTParameter*>(e)->SetDefinition(c);
    }
  } else if (kind == VORT_BASIC_EVENT) {
    // The probability of a basic event refers to parameters, hence gate is false. This branch must
    // stay ahead of the IsVariableKind test, which accepts basic events too and would copy the
    // definition instead.
    VORTTerm* p = static_cast<VORTVariable*>(d)->GetProbabilityExpression();
    if (p != nullptr) {
      VORTTerm* c = copy(p, false);
      if (c != nullptr) static_cast<VORTVariable*>(e)->SetProbabilityExpression(c);
    }
  } else if (VORTDeclaration::IsVariableKind(kind)) {
    VORTTerm* formula = static_cast<VORTVariable*>(d)->GetDefinition();
    if (formula != nullptr) {
      VORTTerm* c = copy(formula, true);
      if (c != nullptr) static_cast<VORTVariable*>(e)->SetDefinition(c);
    }
  } else {
    auto* g = static_cast<VORTCCFGroup*>(d);
    auto* h = static_cast<VORTCCFGroup*>(e);
    auto replace = [](QUILArray* array, int i, VORTTerm* term) {
      // The array holds bare pointers, so the term in the slot is deleted before it is
      // overwritten.
      delete static_cast<VORTTerm*>(array->GetItem(i));
      array->SetItem(i, term);
    };
    int n = g->GetNumberOfMembers();
    for (int i = 0; i < n && ok; i++) {
      auto* member = static_cast<VORTTerm*>(g->GetMembers()->GetItem(i));
      if (member == nullptr) continue;
      VORTTerm* c = copy(member, true);
      if (c != nullptr) replace(h->GetMembers(), i, c);
    }
    // Factors have one more index than members: for a group of 3 members, slots 0 to 3 are tried
    // and empty ones skipped.
    for (int i = 0; i <= n && ok; i++) {
      auto* factor = static_cast<VORTTerm*>(g->GetFactors()->GetItem(i));
      if (factor == nullptr) continue;
      VORTTerm* c = copy(factor, false);
      if (c != nullptr) replace(h->GetFactors(), i, c);
    }
    if (ok && g->GetTotal() != nullptr) {
      VORTTerm* c = copy(g->GetTotal(), false);
      if (c != nullptr) h->SetTotal(c);
    }
  }
  return ok;
}
