// UTFreePrimitiveType: free callbacks for heap values of primitive types; each ignores null.
#pragma once

class UTFreePrimitiveType {
public:
  static void FreeInt(void* value);
  static void FreeUnsignedInt(void* value);
  static void FreeDouble(void* value);
  static void FreeBool(void* value);
};
