// UTFunction: callbacks shared by the containers.
#include "utility/UTFunction.h"

#include <cstdint>

// Stateless callbacks that work on the pointers alone and never dereference them.
void UTFunction::DoNothing(void*) {}

void* UTFunction::SelfAccess(void* item, void*) { return item; }

int UTFunction::CompareAddress(void* a, void* b) {
  // Built-in < on pointers to unrelated objects has no guaranteed order; integers do.
  std::uintptr_t x = reinterpret_cast<std::uintptr_t>(a);
  std::uintptr_t y = reinterpret_cast<std::uintptr_t>(b);
  if (x < y) {
    return -1;
  }
  return x > y ? 1 : 0;
}
