// OV3ExtendedElement: an extends declaration: the class or record extended and the attribute
// values the extension changes (tree owned, attributes not).
#pragma once

#include "ov3c/frontend/OV3NamedElement.h"
#include "ov3c/frontend/OV3VirtualElement.h"

class UTAVLTree;

class OV3ExtendedElement : public OV3NamedElement, public OV3VirtualElement {
public:
  OV3ExtendedElement(const UTString& file, int line, const UTString& name, UTAVLTree* attributes,
                     bool isVirtual);
  ~OV3ExtendedElement() override;

  UTAVLTree* GetAttributes() const { return m_Attributes; }

  static void Free(void* element);

private:
  UTAVLTree* m_Attributes;
};
