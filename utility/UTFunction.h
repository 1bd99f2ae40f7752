// UTFunction: small callbacks shared by the containers.
#pragma once

class UTFunction {
public:
  // A free callback that frees nothing.
  static void DoNothing(void* item);
  // Key accessor returning the item itself.
  static void* SelfAccess(void* item, void* data);
  // Orders pointers as unsigned addresses: -1, 0 or 1; null sorts first.
  static int CompareAddress(void* a, void* b);
};
