// OV3Variable: a state or flow variable (the "init" or "reset" attribute tells which) with its
// kind and its own attribute tree; the attributes belong to the attribute factory.
#pragma once

#include "ov3c/frontend/OV3TypedElement.h"

class UTAVLTree;

class OV3Variable : public OV3TypedElement {
public:
  // 0 basic type, 1 domain, 2 record, 3 class.
  enum Kind { BASIC = 0, DOMAIN = 1, RECORD = 2, CLASS = 3 };

  // The attribute tree (may be null) now belongs to the variable, not its attributes.
  OV3Variable(const UTString& file, int line, const UTString& name, const Type& type,
              const Kind& kind, UTAVLTree* attributes, const UTString& typeName);
  ~OV3Variable() override;

  Kind GetKind() const { return m_Kind; }
  UTAVLTree* GetAttributes() const { return m_Attributes; }

  static void Free(void* variable);

private:
  Kind m_Kind;
  UTAVLTree* m_Attributes;
};
