// OV3ExtendedElement: construction and release of the attribute tree.
#include "ov3c/frontend/OV3ExtendedElement.h"

#include "utility/UTAVLTree.h"

// Takes over the attribute tree at construction and drops it with a plain delete, so no free
// callback runs on the attributes, which must be released elsewhere.
OV3ExtendedElement::OV3ExtendedElement(const UTString& file, int line, const UTString& name,
                                       UTAVLTree* attributes, bool isVirtual)
    : OV3NamedElement(file, line, name), OV3VirtualElement(isVirtual), m_Attributes(attributes) {}

OV3ExtendedElement::~OV3ExtendedElement() { delete m_Attributes; }

void OV3ExtendedElement::Free(void* element) { delete static_cast<OV3ExtendedElement*>(element); }
