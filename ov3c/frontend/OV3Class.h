// OV3Class: a class (a type of components) with its virtual declarations; a class is virtual
// as soon as one of its four virtual lists is not empty.
#pragma once

#include "ov3c/frontend/OV3StructuralNode.h"

class OV3Class : public OV3StructuralNode {
public:
  // The four virtual lists must not be null.
  OV3Class(const UTString& file, int line, const UTString& name, UTAVLTree* variables,
           UTAVLTree* events, UTAVLTree* parameters, UTAVLTree* observers, UTList* transitions,
           UTList* hiddenEvents, UTList* assertion, UTList* extendedClasses,
           UTAVLTree* declaredBlocks, UTList* clones, UTList* virtualEmbeds,
           UTList* virtualExtends, UTList* virtualClones, UTList* virtualVariables);
  ~OV3Class() override;

  UTList* GetVirtualEmbeds() const { return m_VirtualEmbeds; }
  UTList* GetVirtualExtends() const { return m_VirtualExtends; }
  UTList* GetVirtualClones() const { return m_VirtualClones; }
  UTList* GetVirtualVariables() const { return m_VirtualVariables; }
  bool GetIsVirtual() const { return m_IsVirtual; }
  void SetIsVirtual() { m_IsVirtual = true; }

  static void Free(void* element);

private:
  UTList* m_VirtualEmbeds;
  UTList* m_VirtualExtends;
  UTList* m_VirtualClones;
  UTList* m_VirtualVariables;
  bool m_IsVirtual;
};
