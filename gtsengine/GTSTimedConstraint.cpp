// GTSTimedConstraint: constructor and the callbacks that key constraints by left variable.
#include "gtsengine/GTSTimedConstraint.h"

#include <functional>

// Builds constraints whose left variable serves as key, by address, for ordered containers that
// work through untyped callbacks.
GTSTimedConstraint::GTSTimedConstraint(int type, GTSTimedVariable* left,
                                       UTVariant const& constant, GTSTimedVariable* right)
    : m_Type(type), m_Left(left), m_Right(right), m_Constant(constant) {}

namespace {
// std::less orders unrelated pointers totally, which a plain < does not guarantee.
int ComparePointers(void const* a, void const* b) {
  std::less<void const*> less;
  if (less(a, b)) return -1;
  return less(b, a) ? 1 : 0;
}
}  // namespace

int GTSTimedConstraint::CompareByLeftVariable(void* a, void* b) {
  return ComparePointers(static_cast<GTSTimedConstraint*>(a)->m_Left,
                         static_cast<GTSTimedConstraint*>(b)->m_Left);
}

// Must order exactly as CompareByLeftVariable does, or a lookup by bare variable would miss stored
// constraints.
int GTSTimedConstraint::CompareToLeftVariable(void* constraint, void* left) {
  return ComparePointers(static_cast<GTSTimedConstraint*>(constraint)->m_Left, left);
}

void GTSTimedConstraint::Free(void* constraint) {
  delete static_cast<GTSTimedConstraint*>(constraint);
}
