// OV3CurvePoint: copy and free callbacks.
#include "ov3c/frontend/OV3CurvePoint.h"

// Callbacks through which curve points held as void* are copied and freed.
void* OV3CurvePoint::Copy(void* point) {
  if (!point) return nullptr;
  return new OV3CurvePoint(*static_cast<OV3CurvePoint*>(point));
}

void OV3CurvePoint::Free(void* point) { delete static_cast<OV3CurvePoint*>(point); }
