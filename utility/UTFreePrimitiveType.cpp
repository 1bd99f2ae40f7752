// UTFreePrimitiveType: free callbacks for heap primitive values.
#include "utility/UTFreePrimitiveType.h"

// Each callback casts the untyped pointer back to the exact type allocated with plain new, because
// deleting through void* is undefined.
void UTFreePrimitiveType::FreeInt(void* value) { delete static_cast<int*>(value); }

void UTFreePrimitiveType::FreeUnsignedInt(void* value) {
  delete static_cast<unsigned int*>(value);
}

void UTFreePrimitiveType::FreeDouble(void* value) { delete static_cast<double*>(value); }

void UTFreePrimitiveType::FreeBool(void* value) { delete static_cast<bool*>(value); }
