// OV3TypedElement: a named element with a type (basic or named); objects of this class itself
// are the arguments of functions and operators.
#pragma once

#include "ov3c/frontend/OV3NamedElement.h"
#include "utility/UTString.h"

class OV3TypedElement : public OV3NamedElement {
public:
  // 0 Boolean, 1 Integer, 2 Real, 3 Symbol, 4 named (domain, record or class: the type name).
  enum Type { BOOLEAN = 0, INTEGER = 1, REAL = 2, SYMBOL = 3, NAMED = 4 };

  OV3TypedElement(const UTString& file, int line, const UTString& name, const Type& type)
      : OV3NamedElement(file, line, name), m_Type(type) {}
  OV3TypedElement(const UTString& file, int line, const UTString& name, const Type& type,
                  const UTString& typeName)
      : OV3NamedElement(file, line, name), m_Type(type), m_TypeName(typeName) {}
  ~OV3TypedElement() override {}

  Type GetType() const { return m_Type; }
  const UTString& GetTypeName() const { return m_TypeName; }

  static void Free(void* element);
  // By type name; null elements sort last, as in the name callbacks.
  static int CompareByTypeName(void* a, void* b);
  // An element against a UTString* type name.
  static int CompareToTypeName(void* element, void* typeName);

private:
  Type m_Type;
  UTString m_TypeName;
};
