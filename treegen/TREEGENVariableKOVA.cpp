// TREEGENVariableKOVA: values of one variable with their sums of products.
#include "treegen/TREEGENVariableKOVA.h"

#include "gtscore/GTSTypedElement.h"
#include "gtscore/GTSVariable.h"
#include "utility/UTAVLTree.h"
#include "utility/UTPair.h"
#include "utility/UTVariant.h"

// Maps the values of one variable to decision-diagram handles through two trees, one of value
// copies and one of pairs whose first member points into the other. SetSumOfProducts keeps them in
// step by making sure the value exists before pairing it. Handles are only referred to, so
// replacing one or destroying this object leaves them alive.
TREEGENVariableKOVA::TREEGENVariableKOVA(GTSVariable& variable)
    : _variable(&variable),
      _values(new UTAVLTree(UTVariant::Compare)),
      _sums(new UTAVLTree(UTPair::CompareFirstByConstant)) {}

TREEGENVariableKOVA::~TREEGENVariableKOVA() {
  _sums->DeleteWithItems(UTPair::Free);
  _values->DeleteWithItems(UTVariant::Free);
}

UTVariant* TREEGENVariableKOVA::FindValue(UTVariant const& value) const {
  return static_cast<UTVariant*>(
      _values->LookForItem(UTVariant::Compare, const_cast<UTVariant*>(&value)));
}

void TREEGENVariableKOVA::SetValue(UTVariant const& value) {
  if (!FindValue(value)) _values->InsertItem(new UTVariant(value));
}

int TREEGENVariableKOVA::GetSumOfProducts(UTVariant const& value, KOVAHandle*& handle) const {
  auto* pair = static_cast<UTPair*>(
      _sums->LookForItem(UTPair::CompareFirstToConstant, const_cast<UTVariant*>(&value)));
  // A value without a pair and a pair with a null handle are treated alike: the caller's pointer
  // keeps what it held.
  if (pair && pair->GetSecond()) handle = static_cast<KOVAHandle*>(pair->GetSecond());
  return 0;
}

void TREEGENVariableKOVA::SetSumOfProducts(UTVariant const& value, KOVAHandle& handle) {
  UTVariant* stored = FindValue(value);
  if (!stored) {
    stored = new UTVariant(value);
    _values->InsertItem(stored);
  }
  auto* pair = static_cast<UTPair*>(_sums->LookForItem(UTPair::CompareFirstToConstant, stored));
  if (pair) {
    // Setting handle A and then B for an equal value keeps one pair, now with B; nothing is
    // combined with A.
    pair->SetSecond(&handle);
  } else {
    _sums->InsertItem(new UTPair(stored, &handle));
  }
}

int TREEGENVariableKOVA::CompareByVariable(void* a, void* b) {
  if (!a) return b ? 1 : 0;
  if (!b) return -1;
  return GTSTypedElement::CompareByName(static_cast<TREEGENVariableKOVA*>(a)->_variable,
                                        static_cast<TREEGENVariableKOVA*>(b)->_variable);
}

// Orders by name as CompareByVariable does, so entries sorted by that one can be found from a bare
// variable.
int TREEGENVariableKOVA::CompareToVariable(void* entry, void* variable) {
  if (!entry) return variable ? 1 : 0;
  if (!variable) return -1;
  return GTSTypedElement::CompareByName(static_cast<TREEGENVariableKOVA*>(entry)->_variable,
                                        variable);
}

void TREEGENVariableKOVA::Free(void* entry) { delete static_cast<TREEGENVariableKOVA*>(entry); }
