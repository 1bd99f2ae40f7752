// TREEGENVariableDomain: values of one variable with their gates.
#include "treegen/TREEGENVariableDomain.h"

#include "gtscore/GTSTypedElement.h"
#include "gtscore/GTSVariable.h"
#include "utility/UTAVLTree.h"
#include "utility/UTPair.h"
#include "utility/UTVariant.h"

// Holds two trees for one variable: copies of its values, and pairs that link a value to its gate.
// A pair's first member points at the copy in the value tree, so that tree owns the values for
// both. A value may be added alone by SetValue and get its gate later from SetEventEquation.
TREEGENVariableDomain::TREEGENVariableDomain(GTSVariable& variable)
    : _variable(&variable),
      _values(new UTAVLTree(UTVariant::Compare)),
      _gates(new UTAVLTree(UTPair::CompareFirstByConstant)) {}

TREEGENVariableDomain::~TREEGENVariableDomain() {
  // Pairs go first, while the values they point to still exist.
  _gates->DeleteWithItems(UTPair::Free);
  _values->DeleteWithItems(UTVariant::Free);
}

UTVariant* TREEGENVariableDomain::FindValue(UTVariant const& value) const {
  return static_cast<UTVariant*>(
      _values->LookForItem(UTVariant::Compare, const_cast<UTVariant*>(&value)));
}

void TREEGENVariableDomain::SetValue(UTVariant const& value) {
  // The look-up is what keeps values unique, since the tree itself accepts equal items.
  if (!FindValue(value)) _values->InsertItem(new UTVariant(value));
}

int TREEGENVariableDomain::GetEventEquation(UTVariant const& value, TREEGENBooleanVariable*& gate) const {
  auto* pair = static_cast<UTPair*>(
      _gates->LookForItem(UTPair::CompareFirstToConstant, const_cast<UTVariant*>(&value)));
  // The result is 0 either way, so a caller learns that there is no gate only by setting the
  // pointer to null beforehand.
  if (pair && pair->GetSecond()) gate = static_cast<TREEGENBooleanVariable*>(pair->GetSecond());
  return 0;
}

void TREEGENVariableDomain::SetEventEquation(UTVariant const& value, TREEGENBooleanVariable& gate) {
  UTVariant* stored = FindValue(value);
  if (!stored) {
    // The pair must refer to a copy that lives as long as this object, not to the caller's value.
    stored = new UTVariant(value);
    _values->InsertItem(stored);
  }
  auto* pair = static_cast<UTPair*>(_gates->LookForItem(UTPair::CompareFirstToConstant, stored));
  if (pair) {
    pair->SetSecond(&gate);
  } else {
    _gates->InsertItem(new UTPair(stored, &gate));
  }
}

int TREEGENVariableDomain::CompareByVariable(void* a, void* b) {
  if (!a) return b ? 1 : 0;
  if (!b) return -1;
  return GTSTypedElement::CompareByName(static_cast<TREEGENVariableDomain*>(a)->_variable,
                                        static_cast<TREEGENVariableDomain*>(b)->_variable);
}

int TREEGENVariableDomain::CompareToVariable(void* entry, void* variable) {
  if (!entry) return variable ? 1 : 0;
  if (!variable) return -1;
  return GTSTypedElement::CompareByName(static_cast<TREEGENVariableDomain*>(entry)->_variable,
                                        variable);
}

void TREEGENVariableDomain::Free(void* entry) { delete static_cast<TREEGENVariableDomain*>(entry); }
