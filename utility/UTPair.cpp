// UTPair: pair of untyped pointers and its compare callbacks.
#include "utility/UTPair.h"

#include <cstdint>

#include "utility/UTString.h"
#include "utility/UTVariant.h"

namespace {

int CompareAddresses(void* a, void* b) {
  std::uintptr_t x = reinterpret_cast<std::uintptr_t>(a);
  std::uintptr_t y = reinterpret_cast<std::uintptr_t>(b);
  // Two comparisons instead of a subtraction, whose result might not fit an int; the integers also
  // give an order for unrelated pointers, which C++ leaves unspecified for relational operators on
  // the pointers themselves.
  return (x > y) - (x < y);
}

// The null rule shared by the callbacks: a null pair first, two nulls equal. True when it
// decided the result.
bool CompareNulls(void* pair, void* other, int* result) {
  // With two non-null arguments *result stays untouched and the caller compares the members.
  if (pair && other) return false;
  *result = pair ? 1 : (other ? -1 : 0);
  return true;
}

void* First(void* pair) { return static_cast<UTPair*>(pair)->GetFirst(); }

}  // namespace

UTPair::UTPair(void* first, void* second) : _first(first), _second(second) {}

UTPair::~UTPair() {}

void UTPair::Free(void* pair) { delete static_cast<UTPair*>(pair); }

void UTPair::FreeWithFirstAsString(void* pair) {
  // First dereferences the pair, so null must leave here.
  if (!pair) return;
  delete static_cast<UTString*>(First(pair));
  delete static_cast<UTPair*>(pair);
}

int UTPair::CompareFirstAsPointer(void* a, void* b) {
  int result = 0;
  if (CompareNulls(a, b, &result)) return result;
  return CompareAddresses(First(a), First(b));
}

int UTPair::CompareFirstToPointer(void* pair, void* key) {
  // CompareNulls is not used because a null key is an ordinary key here: it compares as address 0
  // and equals a pair whose first member is null, where CompareNulls would give 1.
  if (!pair) return key ? -1 : 0;
  return CompareAddresses(First(pair), key);
}

int UTPair::CompareFirstByString(void* a, void* b) {
  int result = 0;
  if (CompareNulls(a, b, &result)) return result;
  return UTString::Compare(First(a), First(b));
}

// The pair stays the left argument, so the sign agrees with CompareFirstByString on the same
// names.
int UTPair::CompareFirstToString(void* pair, void* key) {
  int result = 0;
  if (CompareNulls(pair, key, &result)) return result;
  return UTString::Compare(First(pair), key);
}

int UTPair::CompareFirstByConstant(void* a, void* b) {
  int result = 0;
  if (CompareNulls(a, b, &result)) return result;
  return UTVariant::Compare(First(a), First(b));
}

int UTPair::CompareFirstToConstant(void* pair, void* key) {
  int result = 0;
  if (CompareNulls(pair, key, &result)) return result;
  return UTVariant::Compare(First(pair), key);
}
