// KOVAFunction: the trivial callbacks the package hands to its containers.
#include "treegen/kova/KOVAFunction.h"

void KOVAFunction::DoNothing(void*) {}

int KOVAFunction::Return0(void*, void*) { return 0; }
