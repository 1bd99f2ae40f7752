// KOVAFunction: the trivial callbacks the package hands to its containers.
#pragma once

class KOVAFunction {
public:
  // A free callback that frees nothing.
  static void DoNothing(void* item);
  // A compare callback that calls every item equal.
  static int Return0(void* item, void* key);
};
