// OV3StructuralNode: what blocks and classes share: the parent, the extended classes, the blocks
// declared inside and the clones declarations (all owned with items).
#pragma once

#include "ov3c/frontend/OV3FlatNode.h"

class OV3StructuralNode : public OV3FlatNode {
public:
  // 0 block, 1 class.
  enum StructuralType { BLOCK = 0, CLASS = 1 };

  OV3StructuralNode(const UTString& file, int line, const UTString& name, UTAVLTree* variables,
                    UTAVLTree* events, UTAVLTree* parameters, UTAVLTree* observers,
                    UTList* transitions, UTList* hiddenEvents, UTList* assertion,
                    StructuralType type, UTList* extendedClasses, UTAVLTree* declaredBlocks,
                    UTList* clones);
  ~OV3StructuralNode() override;

  StructuralType GetType() const { return m_Type; }
  bool IsBlock() const { return m_Type == BLOCK; }
  OV3StructuralNode* GetParent() const { return m_Parent; }
  void SetParent(OV3StructuralNode* parent) { m_Parent = parent; }
  UTList* GetExtendedClasses() const { return m_ExtendedClasses; }
  UTAVLTree* GetDeclaredBlocks() const { return m_DeclaredBlocks; }
  UTList* GetClones() const { return m_Clones; }
  // Being-expanded mark of the flattener, to detect loops.
  bool GetFlag() const { return m_Flag; }
  void SetFlag(bool flag) { m_Flag = flag; }

private:
  StructuralType m_Type;
  OV3StructuralNode* m_Parent;
  UTList* m_ExtendedClasses;
  UTAVLTree* m_DeclaredBlocks;
  UTList* m_Clones;
  bool m_Flag;
};
