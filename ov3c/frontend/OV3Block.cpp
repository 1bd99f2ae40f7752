// OV3Block: construction and release of the embeds.
#include "ov3c/frontend/OV3Block.h"

#include "ov3c/frontend/OV3EmbeddedElement.h"
#include "utility/UTList.h"

// Passes all but the embeds to OV3StructuralNode, with the kind BLOCK, and keeps the embeds list
// itself. The destructor releases that list and its items, so two blocks must not share one.
OV3Block::OV3Block(const UTString& file, int line, const UTString& name, UTAVLTree* variables,
                   UTAVLTree* events, UTAVLTree* parameters, UTAVLTree* observers,
                   UTList* transitions, UTList* hiddenEvents, UTList* assertion,
                   UTList* extendedClasses, UTAVLTree* declaredBlocks, UTList* clones,
                   UTList* embeds)
    : OV3StructuralNode(file, line, name, variables, events, parameters, observers, transitions,
                        hiddenEvents, assertion, BLOCK, extendedClasses, declaredBlocks, clones),
      m_Embeds(embeds) {}

OV3Block::~OV3Block() {
  // A null list is allowed and means there is nothing to release.
  if (m_Embeds) m_Embeds->DeleteWithItems(OV3EmbeddedElement::Free);
}

// The argument must have been passed on as an OV3Block pointer, since void* carries no type to
// adjust it.
void OV3Block::Free(void* block) { delete static_cast<OV3Block*>(block); }
