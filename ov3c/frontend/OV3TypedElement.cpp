// OV3TypedElement: free callback and type-name order.
#include "ov3c/frontend/OV3TypedElement.h"

// Frees typed elements and orders them by type name through untyped callbacks, so containers can
// sort or search without knowing the class. Both comparisons must agree on order for a search to
// work.
void OV3TypedElement::Free(void* element) { delete static_cast<OV3TypedElement*>(element); }

int OV3TypedElement::CompareByTypeName(void* a, void* b) {
  if (!a) return b ? 1 : 0;
  if (!b) return -1;
  return static_cast<OV3TypedElement*>(a)->m_TypeName.Compare(
      static_cast<OV3TypedElement*>(b)->m_TypeName);
}

// A null key sorts last too, so it equals only a null element.
int OV3TypedElement::CompareToTypeName(void* element, void* typeName) {
  if (!element) return typeName ? 1 : 0;
  if (!typeName) return -1;
  return static_cast<OV3TypedElement*>(element)->m_TypeName.Compare(
      *static_cast<UTString*>(typeName));
}
