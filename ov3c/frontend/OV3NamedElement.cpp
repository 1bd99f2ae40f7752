// OV3NamedElement: name, free callback and the name-order callbacks of model elements.
#include "ov3c/frontend/OV3NamedElement.h"

namespace {

// Null handling shared by every element callback: null sorts last.
bool NullOrder(void* a, void* b, int& result) {
  if (!a) {
    result = b ? 1 : 0;
    return true;
  }
  if (!b) {
    result = -1;
    return true;
  }
  return false;
}

}  // namespace

void OV3NamedElement::Free(void* element) { delete static_cast<OV3NamedElement*>(element); }

int OV3NamedElement::CompareByName(void* a, void* b) {
  int result = 0;
  if (NullOrder(a, b, result)) return result;
  return static_cast<OV3NamedElement*>(a)->m_Name.Compare(static_cast<OV3NamedElement*>(b)->m_Name);
}

int OV3NamedElement::CompareToName(void* element, void* name) {
  int result = 0;
  if (NullOrder(element, name, result)) return result;
  return static_cast<OV3NamedElement*>(element)->m_Name.Compare(*static_cast<UTString*>(name));
}
