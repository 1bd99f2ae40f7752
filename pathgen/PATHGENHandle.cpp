// PATHGENHandle: named roots of the sequence decision diagrams.
#include "pathgen/PATHGENHandle.h"

#include "pathgen/PATHGENNode.h"
#include "utility/UTRawString.h"

// Labels a diagram root with a name and a number; the handle owns only its copy of the name, and
// deletes neither the root nor the factory.
PATHGENHandle::PATHGENHandle(PATHGENFactory* factory, PATHGENNode* root, char const* name,
                             int index)
    : _factory(factory), _root(root), _name(name ? UTRawString::Copy(name) : nullptr),
      _index(index) {}

PATHGENHandle::~PATHGENHandle() { UTRawString::Free(_name); }

void PATHGENHandle::SetName(char const* name) {
  UTRawString::Free(_name);
  _name = name ? UTRawString::Copy(name) : nullptr;
}

void PATHGENHandle::CollectNodes(UTList* list) {
  // Without a root or a list nothing is added.
  if (_root && list) _root->CollectDescendants(*list);
}

void PATHGENHandle::Delete(void* handle) { delete static_cast<PATHGENHandle*>(handle); }
