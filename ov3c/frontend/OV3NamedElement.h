// OV3NamedElement: an Orvane model element with a name; its callbacks order the name trees of
// the model.
#pragma once

#include "ov3c/frontend/OV3DeclarationInformation.h"
#include "utility/UTString.h"

class OV3NamedElement : public OV3DeclarationInformation {
public:
  OV3NamedElement(const UTString& file, int line, const UTString& name)
      : OV3DeclarationInformation(file, line), m_Name(name) {}
  ~OV3NamedElement() override {}

  const UTString& GetName() const { return m_Name; }
  void SetName(const UTString& name) { m_Name = name; }

  // Deletes the element through its virtual destructor; null is ignored.
  static void Free(void* element);
  // Two elements by name. A null element sorts after every element; two nulls are equal.
  static int CompareByName(void* a, void* b);
  // An element against a UTString* key; nulls as in CompareByName.
  static int CompareToName(void* element, void* name);

private:
  UTString m_Name;
};
