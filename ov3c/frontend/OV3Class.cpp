// OV3Class: construction and release of the virtual declarations.
#include "ov3c/frontend/OV3Class.h"

#include "ov3c/frontend/OV3CloneElement.h"
#include "ov3c/frontend/OV3EmbeddedElement.h"
#include "ov3c/frontend/OV3ExtendedElement.h"
#include "utility/UTList.h"

// Takes over the four lists of virtual declarations, while the other parts go to the structural
// node base. Whether the class is virtual is computed once, from the lists as they are at
// construction; a declaration added to a list later does not change the mark, which then needs
// SetIsVirtual. The destructor and Free release what was taken over.
OV3Class::OV3Class(const UTString& file, int line, const UTString& name, UTAVLTree* variables,
                   UTAVLTree* events, UTAVLTree* parameters, UTAVLTree* observers,
                   UTList* transitions, UTList* hiddenEvents, UTList* assertion,
                   UTList* extendedClasses, UTAVLTree* declaredBlocks, UTList* clones,
                   UTList* virtualEmbeds, UTList* virtualExtends, UTList* virtualClones,
                   UTList* virtualVariables)
    : OV3StructuralNode(file, line, name, variables, events, parameters, observers, transitions,
                        hiddenEvents, assertion, CLASS, extendedClasses, declaredBlocks, clones),
      m_VirtualEmbeds(virtualEmbeds), m_VirtualExtends(virtualExtends),
      m_VirtualClones(virtualClones), m_VirtualVariables(virtualVariables),
      m_IsVirtual(!virtualEmbeds->IsEmpty() || !virtualExtends->IsEmpty() ||
                  !virtualClones->IsEmpty() || !virtualVariables->IsEmpty()) {}

// Each list is freed with its elements, so they must not be owned elsewhere.
OV3Class::~OV3Class() {
  m_VirtualEmbeds->DeleteWithItems(OV3EmbeddedElement::Free);
  m_VirtualExtends->DeleteWithItems(OV3ExtendedElement::Free);
  m_VirtualClones->DeleteWithItems(OV3CloneElement::Free);
  m_VirtualVariables->DeleteWithItems(OV3NamedElement::Free);
}

void OV3Class::Free(void* element) { delete static_cast<OV3Class*>(element); }
