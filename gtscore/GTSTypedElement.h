// GTSTypedElement: the named, typed base of variables, parameters and observers. The id is the
// index of the element's value in the execution engine's contexts.
#pragma once

#include "utility/UTString.h"
#include "utility/UTVariant.h"

class GTSTypedElement {
public:
  // Value types used: 1 Boolean, 2 Integer, 3 Real, 4 domain-typed (the type name holds the
  // domain), 5 Symbol, 0 none. An absent id is 0, an absent type name empty.
  GTSTypedElement(UTString const& name, UTVariant::Type const& type);
  GTSTypedElement(UTString const& name, UTVariant::Type const& type, int id);
  GTSTypedElement(UTString const& name, UTVariant::Type const& type, UTString const& typeName);
  GTSTypedElement(UTString const& name, UTVariant::Type const& type, UTString const& typeName,
                  int id);
  virtual ~GTSTypedElement();

  UTString const& GetName() const { return m_Name; }
  UTVariant::Type GetType() const { return m_Type; }
  UTString const& GetTypeName() const { return m_TypeName; }
  int GetId() const { return m_Id; }
  void SetId(int id) { m_Id = id; }

  // By name (UTString order); a null element sorts after any other, two nulls are equal.
  static int CompareByName(void* a, void* b);
  // A stored element against a bare UTString key; null elements sort last.
  static int CompareToName(void* element, void* name);
  // First id minus second id; a null element sorts after any other.
  static int CompareById(void* a, void* b);

  static void Free(void* element);

protected:
  UTString m_Name;
  int m_Id;
  UTVariant::Type m_Type;
  UTString m_TypeName;
};
