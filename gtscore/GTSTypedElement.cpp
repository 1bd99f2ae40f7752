// GTSTypedElement: base of variables, parameters and observers.
#include "gtscore/GTSTypedElement.h"

namespace {

// Null after non-null; 0 for two nulls. Returns true when the result is decided.
bool NullsLast(void* a, void* b, int& result) {
  if (a && b) return false;
  // With only b null the answer is -1 and a comes first; with only a null it is 1. When both are
  // present result is left unset, so callers must compute their own.
  result = (a == b) ? 0 : (a ? -1 : 1);
  return true;
}

}  // namespace

// Without an id argument the id is 0, which is also the id the reader gives its first variable, so
// 0 alone does not show that an id is absent.
GTSTypedElement::GTSTypedElement(UTString const& name, UTVariant::Type const& type)
    : m_Name(name), m_Id(0), m_Type(type) {}

GTSTypedElement::GTSTypedElement(UTString const& name, UTVariant::Type const& type, int id)
    : m_Name(name), m_Id(id), m_Type(type) {}

GTSTypedElement::GTSTypedElement(UTString const& name, UTVariant::Type const& type,
                                 UTString const& typeName)
    : m_Name(name), m_Id(0), m_Type(type), m_TypeName(typeName) {}

GTSTypedElement::GTSTypedElement(UTString const& name, UTVariant::Type const& type,
                                 UTString const& typeName, int id)
    : m_Name(name), m_Id(id), m_Type(type), m_TypeName(typeName) {}

GTSTypedElement::~GTSTypedElement() {}

int GTSTypedElement::CompareByName(void* a, void* b) {
  int result;
  if (NullsLast(a, b, result)) return result;
  return static_cast<GTSTypedElement*>(a)->m_Name.Compare(static_cast<GTSTypedElement*>(b)->m_Name);
}

int GTSTypedElement::CompareToName(void* element, void* name) {
  int result;
  if (NullsLast(element, name, result)) return result;
  // The second pointer is read as a UTString, so passing an element as the key would be misread
  // without warning.
  return static_cast<GTSTypedElement*>(element)->m_Name.Compare(*static_cast<UTString*>(name));
}

int GTSTypedElement::CompareById(void* a, void* b) {
  int result;
  if (NullsLast(a, b, result)) return result;
  // Ids 3 and 5 give -2, so the lower id comes first.
  return static_cast<GTSTypedElement*>(a)->m_Id - static_cast<GTSTypedElement*>(b)->m_Id;
}

// The destructor is virtual, so variables, parameters and observers freed through this function
// also run their own destructors.
void GTSTypedElement::Free(void* element) { delete static_cast<GTSTypedElement*>(element); }
