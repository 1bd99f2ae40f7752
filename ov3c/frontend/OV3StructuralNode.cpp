// OV3StructuralNode: construction and release of the hierarchy containers.
#include "ov3c/frontend/OV3StructuralNode.h"

#include "ov3c/frontend/OV3Block.h"
#include "ov3c/frontend/OV3CloneElement.h"
#include "ov3c/frontend/OV3ExtendedElement.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"

// Passes the containers common to flat nodes on to OV3FlatNode and keeps those that describe the
// hierarchy, which it releases itself. The parent starts null and is linked later through
// SetParent; it is a plain back reference and is not deleted here.
OV3StructuralNode::OV3StructuralNode(const UTString& file, int line, const UTString& name,
                                     UTAVLTree* variables, UTAVLTree* events,
                                     UTAVLTree* parameters, UTAVLTree* observers,
                                     UTList* transitions, UTList* hiddenEvents,
                                     UTList* assertion, StructuralType type,
                                     UTList* extendedClasses, UTAVLTree* declaredBlocks,
                                     UTList* clones)
    : OV3FlatNode(file, line, name, variables, events, parameters, observers, transitions,
                  hiddenEvents, assertion),
      m_Type(type), m_Parent(nullptr), m_ExtendedClasses(extendedClasses),
      m_DeclaredBlocks(declaredBlocks), m_Clones(clones), m_Flag(false) {}

// Runs before the OV3FlatNode destructor, so the base part is still intact while nested blocks are
// freed. Each container may be null and needs the callback that matches its item type.
OV3StructuralNode::~OV3StructuralNode() {
  if (m_ExtendedClasses) m_ExtendedClasses->DeleteWithItems(OV3ExtendedElement::Free);
  if (m_DeclaredBlocks) m_DeclaredBlocks->DeleteWithItems(OV3Block::Free);
  if (m_Clones) m_Clones->DeleteWithItems(OV3CloneElement::Free);
}
