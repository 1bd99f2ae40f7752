// GTSVariable: state and flow variables of a GTS model.
#include "gtscore/GTSVariable.h"

#include "gtscore/GTSAttribute.h"
#include "utility/UTAVLTree.h"

GTSVariable::GTSVariable(UTString const& name, UTVariant::Type const& type, int id,
                         UTAVLTree* attributes, bool isState, UTString const& typeName)
    : GTSTypedElement(name, type, typeName, id), m_Attributes(attributes), m_IsState(isState) {}

GTSVariable::~GTSVariable() {
  // DeleteWithItems frees the attributes and the tree object together, so no delete of the tree
  // follows.
  if (m_Attributes) m_Attributes->DeleteWithItems(GTSAttribute::Free);
}

int GTSVariable::GetAttributeDistribution(UTString const& name,
                                          GTSDistribution*& distribution) const {
  if (!m_Attributes) return 3;
  // LookForItem takes the key as a non-const untyped pointer, so the const name is copied into a
  // local first.
  UTString key(name);
  GTSAttribute* attribute =
      static_cast<GTSAttribute*>(m_Attributes->LookForItem(GTSAttribute::CompareToName, &key));
  if (!attribute) return 3;
  distribution = attribute->GetDistribution();
  return 0;
}

int GTSVariable::Compare(void* a, void* b) {
  // Unlike the base class comparators, a null here ties with every element and so has no fixed
  // place in an order.
  if (!a || !b) return 0;
  return static_cast<GTSVariable*>(a)->GetId() - static_cast<GTSVariable*>(b)->GetId();
}

void GTSVariable::Free(void* variable) { delete static_cast<GTSVariable*>(variable); }
