// KOVAHandle: a named root of a sum of products.
#include "treegen/kova/KOVAHandle.h"

#include "utility/UTRawString.h"

// Ties a diagram root to an optional name, of which the handle keeps its own copy, freed with it.
KOVAHandle::KOVAHandle(KOVAFactory* factory, KOVANode* root, const char* name, int index)
    : _factory(factory),
      _root(root),
      _rootEvent(nullptr),
      _name(name ? UTRawString::Copy(name) : nullptr),
      _index(index) {}

KOVAHandle::~KOVAHandle() { UTRawString::Free(_name); }

void KOVAHandle::SetName(const char* name) {
  // Copying before freeing lets a caller pass the handle's own current name.
  char* copy = name ? UTRawString::Copy(name) : nullptr;
  UTRawString::Free(_name);
  _name = copy;
}

void KOVAHandle::Delete(void* handle) { delete static_cast<KOVAHandle*>(handle); }
