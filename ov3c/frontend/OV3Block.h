// OV3Block: a block (a component instance of its own) with its embeds declarations.
#pragma once

#include "ov3c/frontend/OV3StructuralNode.h"

class OV3Block : public OV3StructuralNode {
public:
  OV3Block(const UTString& file, int line, const UTString& name, UTAVLTree* variables,
           UTAVLTree* events, UTAVLTree* parameters, UTAVLTree* observers, UTList* transitions,
           UTList* hiddenEvents, UTList* assertion, UTList* extendedClasses,
           UTAVLTree* declaredBlocks, UTList* clones, UTList* embeds);
  ~OV3Block() override;

  UTList* GetEmbeds() const { return m_Embeds; }

  static void Free(void* block);

private:
  UTList* m_Embeds;
};
