// VORTDeclaration: parent, path and mark of a model element; full and relative paths.
#include "vort/model/VORTDeclaration.h"

#include "quil/extensions/QUILAttributeList.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/model/VORTContainer.h"
#include "vort/model/VORTPath.h"

namespace {

// Prepends the components of a declaration's path, so that a name of several components adds
// them all; a declaration without a path (an extension) adds nothing.
void PrependComponentsOf(VORTPath* result, VORTDeclaration* d) {
  VORTPath* path = d->GetPath();
  if (path == nullptr) return;
  // Each prepend lands in front of the earlier ones, so walking from the last component to the
  // first keeps their order: a.b put before c adds b, then a, and gives a.b.c.
  for (int i = path->GetNumberOfComponents(); i >= 1; i--)
    result->PrependComponent(path->GetComponent(i));
}

}  // namespace

VORTDeclaration::VORTDeclaration(VORTContainer* parent, int kind, VORTPath* path)
    : VORTObject(kind), _parent(parent), _path(path), _mark(0) {
  QUILMemoryManager::TraceNew(this, "VORTDeclaration");
  if (parent == nullptr) return;
  try {
    // The declaration is listed from here on, before any derived constructor has run, so a walk of
    // the parent's list at that moment would meet a half-built object.
    parent->GetDeclarations()->InsertItemLast(this);
  } catch (...) {
    // A constructor that throws gets no destructor call, so the path already taken over is deleted
    // and the count balanced here; the caller must not delete the path again.
    _parent = nullptr;
    delete _path;
    QUILMemoryManager::TraceDelete(this, "VORTDeclaration");
    throw;
  }
}

VORTDeclaration::~VORTDeclaration() {
  // Still listed only when a derived constructor failed, or when a caller deletes a declaration
  // without taking it out: the parent must not keep a dangling pointer.
  if (_parent != nullptr) {
    // The index holds one declaration per name, which may be another one of the same name.
    QUILAVLTree* index = _parent->GetNameIndex();
    if (GetName() != nullptr &&
        index->LookForItem(VORTContainer::CompareDeclarationToName, const_cast<char*>(GetName())) == this)
      index->RemoveItem(this);
    _parent->GetDeclarations()->RemoveItem(this);
  }
  // The path goes only after the index work above, which reads the name from it.
  delete _path;
  GetAttributes()->DeleteAttributes();
  QUILMemoryManager::TraceDelete(this, "VORTDeclaration");
}

// The parent's name index is not updated here, so an indexed declaration has to leave the index
// before its path changes.
void VORTDeclaration::SetPath(VORTPath* path) {
  // Setting the path already held would otherwise delete it and keep the dangling pointer.
  if (path == _path) return;
  delete _path;
  _path = path;
}

const char* VORTDeclaration::GetName() const { return _path != nullptr ? _path->GetText() : nullptr; }

const char* VORTDeclaration::GetLabel() {
  QUILAttribute* label = GetAttributes()->GetAttribute("__label__");
  // The cast below is unchecked, so an attribute of another kind is treated like a missing one.
  if (label == nullptr || label->GetKind() != 1) return nullptr;
  return static_cast<const char*>(GetAttributes()->GetAttributeValue("__label__"));
}

VORTDeclaration* VORTDeclaration::GetRoot() {
  VORTDeclaration* d = this;
  while (d->_parent != nullptr) d = d->_parent;
  return d;
}

VORTPath* VORTDeclaration::NewFullPath(bool withMain) {
  VORTPath* result = new VORTPath(nullptr, false);
  try {
    _FillFullPath(result, withMain);
  } catch (...) {
    delete result;
    throw;
  }
  return result;
}

void VORTDeclaration::_FillFullPath(VORTPath* result, bool withMain) {
  // The climb goes from the innermost container outwards and stops at the first model. For x in
  // block b of block a it builds b, then a.b; the declaration's own components follow, giving
  // a.b.x, or main.a.b.x with "main".
  for (VORTContainer* c = _parent; c != nullptr && !c->IsModel(); c = c->GetParent())
    PrependComponentsOf(result, c);
  if (withMain) result->PrependComponent("main");
  if (_path != nullptr) {
    int n = _path->GetNumberOfComponents();
    for (int i = 1; i <= n; i++) result->AppendComponent(_path->GetComponent(i));
  }
}

VORTPath* VORTDeclaration::NewRelativePath(VORTDeclaration* target) {
  VORTPath* result = new VORTPath(nullptr, false);
  if (target == nullptr || target == this) return result;
  try {
    _FillRelativePath(result, target);
  } catch (...) {
    delete result;
    throw;
  }
  return result;
}

void VORTDeclaration::_FillRelativePath(VORTPath* result, VORTDeclaration* target) {
  // A container looks names up from itself, any other declaration from its parent, so that is
  // where the path starts.
  VORTDeclaration* first = IsContainer() ? this : _parent;
  // Marking this side's chain of containers lets the climb from target stop at the first marked
  // one, the nearest container common to both. The marks must all be 0 on entry.
  for (VORTDeclaration* d = first; d != nullptr; d = d->_parent) d->SetMarkValue(1);
  VORTDeclaration* meeting = target->IsContainer() ? target : target->_parent;
  while (meeting != nullptr && meeting->GetMark() != 1) meeting = meeting->_parent;
  // The marks are cleared before any component is added, so an exception while the path is built
  // leaves none behind.
  for (VORTDeclaration* d = first; d != nullptr; d = d->_parent) d->SetMarkValue(0);
  VORTDeclaration* current = target;
  if (!current->IsContainer()) {
    PrependComponentsOf(result, current);
    current = current->_parent;
  }
  while (current != nullptr && current != meeting) {
    PrependComponentsOf(result, current);
    current = current->_parent;
  }
  // The owners are prepended last and so precede the names. From x in a.b to y in a.c, the meeting
  // container is a: the names give c.y and one step up from b gives owner.c.y. A target that
  // encloses this declaration adds no names, only owners.
  for (VORTDeclaration* c = first; c != nullptr && c != meeting; c = c->_parent)
    result->PrependComponent("owner");
}

bool VORTDeclaration::AcceptAll(VORTDeclaration*) { return true; }

bool VORTDeclaration::IsModelOrBlock(VORTDeclaration* d) {
  return d != nullptr && (d->GetKind() == VORT_MODEL || d->GetKind() == VORT_BLOCK);
}

bool VORTDeclaration::IsClass(VORTDeclaration* d) { return d != nullptr && d->GetKind() == VORT_CLASS; }

bool VORTDeclaration::IsParameter(VORTDeclaration* d) {
  return d != nullptr && d->GetKind() == VORT_PARAMETER;
}

bool VORTDeclaration::IsVariable(VORTDeclaration* d) {
  return d != nullptr && IsVariableKind(d->GetKind());
}

bool VORTDeclaration::IsBasicEvent(VORTDeclaration* d) {
  return d != nullptr && (d->GetKind() == VORT_EVENT || d->GetKind() == VORT_BASIC_EVENT);
}

bool VORTDeclaration::IsGate(VORTDeclaration* d) {
  return d != nullptr && (d->GetKind() == VORT_EVENT || d->GetKind() == VORT_GATE);
}

bool VORTDeclaration::IsHouseEvent(VORTDeclaration* d) {
  return d != nullptr && (d->GetKind() == VORT_EVENT || d->GetKind() == VORT_HOUSE_EVENT);
}

bool VORTDeclaration::IsUnreferencedVariable(VORTDeclaration* d) {
  // The answer is as fresh as the last CountReferences; a variable that was never counted passes,
  // because the default is 0.
  return IsVariable(d) && d->GetAttributes()->GetAttributeValueAsInt("__numberOfReferences__", 0) == 0;
}

bool VORTDeclaration::IsCCFGroup(VORTDeclaration* d) {
  // The range test relies on the group kinds having consecutive codes.
  return d != nullptr && d->GetKind() >= VORT_BETA_FACTOR && d->GetKind() <= VORT_PHI_FACTOR;
}
