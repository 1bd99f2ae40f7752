// KOVADomain: a named set of constants.
#include "treegen/kova/KOVADomain.h"

#include "treegen/kova/KOVAConstant.h"
#include "utility/UTRawString.h"

// Keeps a name and a tree of constants ordered by KOVAConstant::Compare, in which no two compare
// equal. The typed lookups wrap their value in a temporary key and share one search, which returns
// the stored constant and not the key. Constants are only referred to, so whoever created them
// must keep them alive while the domain is in use.
KOVADomain::KOVADomain(const char* name)
    : _name(name ? UTRawString::Copy(name) : nullptr),
      _constants(KOVAConstant::Compare),
      _terminal(false) {}

KOVADomain::~KOVADomain() { UTRawString::Free(_name); }

void KOVADomain::InsertConstant(KOVAConstant* constant) {
  if (_terminal || constant == nullptr) return;
  // Equality is by value across number types: once integer 1 is stored, real 1.0 is not added.
  if (_constants.LookForItem(KOVAConstant::Compare, constant) != nullptr) return;
  _constants.InsertItem(constant);
}

KOVAConstant* KOVADomain::LookForConstant(KOVAConstant* key) {
  return static_cast<KOVAConstant*>(_constants.LookForItem(KOVAConstant::Compare, key));
}

// Without an argument the key is the nil constant.
KOVAConstant* KOVADomain::LookForConstant() {
  KOVAConstant key;
  return LookForConstant(&key);
}

KOVAConstant* KOVADomain::LookForConstant(bool value) {
  KOVAConstant key(value);
  return LookForConstant(&key);
}

KOVAConstant* KOVADomain::LookForConstant(int value) {
  KOVAConstant key(value);
  return LookForConstant(&key);
}

KOVAConstant* KOVADomain::LookForConstant(double value) {
  KOVAConstant key(value);
  return LookForConstant(&key);
}

KOVAConstant* KOVADomain::LookForConstant(const char* symbol) {
  KOVAConstant key(symbol);
  return LookForConstant(&key);
}

int KOVADomain::CompareNames(void* a, void* b) {
  return UTRawString::Compare(static_cast<const void*>(static_cast<KOVADomain*>(a)->_name),
                              static_cast<const void*>(static_cast<KOVADomain*>(b)->_name));
}

// Must order names exactly as CompareNames does, since it searches a tree sorted by that function.
// The stored domain comes first and the bare text second.
int KOVADomain::CompareName(void* domain, void* name) {
  return UTRawString::Compare(static_cast<const void*>(static_cast<KOVADomain*>(domain)->_name),
                              static_cast<const void*>(name));
}

void KOVADomain::Delete(void* domain) { delete static_cast<KOVADomain*>(domain); }
