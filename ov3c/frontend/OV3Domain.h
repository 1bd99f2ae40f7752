// OV3Domain: an enumerated domain: its symbol values (UTVariant symbols) in declaration order.
#pragma once

#include "ov3c/frontend/OV3NamedElement.h"

class UTList;

class OV3Domain : public OV3NamedElement {
public:
  OV3Domain(const UTString& file, int line, const UTString& name, UTList* symbols);
  ~OV3Domain() override;

  UTList* GetSymbols() const { return m_Symbols; }

  static void Free(void* element);

private:
  UTList* m_Symbols;
};
