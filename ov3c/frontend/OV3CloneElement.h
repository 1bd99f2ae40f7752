// OV3CloneElement: a clones declaration: the name of the element cloned, the alias of the copy
// and the attribute values changed for the copy (tree owned, attributes not).
#pragma once

#include "ov3c/frontend/OV3NamedElement.h"
#include "ov3c/frontend/OV3VirtualElement.h"

class UTAVLTree;

class OV3CloneElement : public OV3NamedElement, public OV3VirtualElement {
public:
  OV3CloneElement(const UTString& file, int line, const UTString& name, const UTString& alias,
                  UTAVLTree* attributes, bool isVirtual);
  ~OV3CloneElement() override;

  const UTString& GetAlias() const { return m_Alias; }
  UTAVLTree* GetAttributes() const { return m_Attributes; }

  static void Free(void* element);
  // By alias; null elements sort last.
  static int CompareByAlias(void* a, void* b);
  // An element against a UTString* alias.
  static int CompareToAlias(void* element, void* alias);

private:
  UTString m_Alias;
  UTAVLTree* m_Attributes;
};
