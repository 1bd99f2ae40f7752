// OV3CloneElement: construction, release of the attribute tree and alias order.
#include "ov3c/frontend/OV3CloneElement.h"

#include "utility/UTAVLTree.h"

// Holds a clone's alias and its attribute tree, which is deleted with the element. Two callbacks
// order and look up elements held as void* by alias.
OV3CloneElement::OV3CloneElement(const UTString& file, int line, const UTString& name,
                                 const UTString& alias, UTAVLTree* attributes, bool isVirtual)
    : OV3NamedElement(file, line, name), OV3VirtualElement(isVirtual), m_Alias(alias),
      m_Attributes(attributes) {}

OV3CloneElement::~OV3CloneElement() { delete m_Attributes; }

// The pointer must have been stored as an OV3CloneElement*; with two base classes, a base pointer
// may hold another address.
void OV3CloneElement::Free(void* element) { delete static_cast<OV3CloneElement*>(element); }

int OV3CloneElement::CompareByAlias(void* a, void* b) {
  if (!a) return b ? 1 : 0;
  if (!b) return -1;
  return static_cast<OV3CloneElement*>(a)->m_Alias.Compare(
      static_cast<OV3CloneElement*>(b)->m_Alias);
}

// Must agree with CompareByAlias for searches in that order to work.
int OV3CloneElement::CompareToAlias(void* element, void* alias) {
  if (!element) return alias ? 1 : 0;
  if (!alias) return -1;
  return static_cast<OV3CloneElement*>(element)->m_Alias.Compare(*static_cast<UTString*>(alias));
}
