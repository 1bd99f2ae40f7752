// PATHGENVariable: name, numbers and node set of a diagram variable.
#include "pathgen/PATHGENVariable.h"

#include "pathgen/PATHGENNode.h"
#include "utility/UTAVLTree.h"
#include "utility/UTRawString.h"

namespace {
// Keeps a variable's own copy of its name and the set of nodes labelled by it. The set is ordered
// by PATHGENNode::Compare, which reads the variable's index and the indices of the sons, so
// changing those while nodes are in the set can break its order. DeleteNodes has to run before the
// destructor when the nodes are to go with the variable. The static functions adapt the
// comparisons and the deletion to untyped container callbacks.
int SamePointer(void* a, void* b) { return a == b ? 0 : 1; }
}  // namespace

PATHGENVariable::PATHGENVariable(PATHGENFactory* factory, char const* name, int index,
                                 int groupIndex)
    : _factory(factory), _name(name ? UTRawString::Copy(name) : nullptr), _index(index),
      _groupIndex(groupIndex), _nodes(new UTAVLTree(PATHGENNode::Compare)), _flag(0) {}

PATHGENVariable::~PATHGENVariable() {
  UTRawString::Free(_name);
  delete _nodes;
}

void PATHGENVariable::SetName(char const* name) {
  UTRawString::Free(_name);
  _name = name ? UTRawString::Copy(name) : nullptr;
}

int PATHGENVariable::GetNumberOfNodes() const { return _nodes->GetItemNumber(); }

void PATHGENVariable::InsertNode(PATHGENNode* node) {
  if (node) _nodes->InsertItem(node);
}

void PATHGENVariable::RemoveNode(PATHGENNode* node) {
  // Nodes with equal sons compare equal: removal goes by the pointer itself.
  _nodes->CompareAndRemoveItems(SamePointer, node);
}

void PATHGENVariable::DeleteNodes() { _nodes->DeleteItems(PATHGENNode::Delete); }

UTAVLTreeCursor* PATHGENVariable::NewCursorOnNodes() { return _nodes->NewCursor(); }

int PATHGENVariable::CompareName(char const* name) const {
  return UTRawString::Compare(static_cast<void const*>(_name), static_cast<void const*>(name));
}

int PATHGENVariable::CompareNames(PATHGENVariable const& other) const {
  return CompareName(other._name);
}

// Lets a bare name serve as the search key, with no variable built for it. A null variable comes
// before any name and equals only a null one.
int PATHGENVariable::CompareName(void* variable, void* name) {
  if (!variable) return name ? -1 : 0;
  return static_cast<PATHGENVariable*>(variable)->CompareName(static_cast<char const*>(name));
}

int PATHGENVariable::CompareNames(void* a, void* b) {
  // Two nulls are equal; a single null comes first, so (null, b) gives -1 and (a, null) gives 1.
  if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
  return static_cast<PATHGENVariable*>(a)->CompareNames(*static_cast<PATHGENVariable*>(b));
}

void PATHGENVariable::Delete(void* variable) { delete static_cast<PATHGENVariable*>(variable); }
