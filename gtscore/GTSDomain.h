// GTSDomain: a named finite set of symbols, the values of domain-typed elements.
#pragma once

#include "utility/UTString.h"

class UTList;

class GTSDomain {
public:
  // Takes the symbol list (UTVariant items in declaration order, owned; may be null).
  GTSDomain(UTString const& name, UTList* symbols);
  ~GTSDomain();

  UTString const& GetName() const { return m_Name; }
  UTList* GetSymbols() const { return m_Symbols; }

  // By name; a null domain sorts after any other.
  static int CompareByName(void* a, void* b);
  static int CompareToName(void* domain, void* name);

  static void Free(void* domain);

private:
  UTString m_Name;
  UTList* m_Symbols;
};
