// OV3CurvePoint: one point (abscissa, ordinate) of an empirical delay curve.
#pragma once

#include "ov3c/frontend/OV3DeclarationInformation.h"

class OV3CurvePoint : public OV3DeclarationInformation {
public:
  OV3CurvePoint(const UTString& file, int line, double first, double second)
      : OV3DeclarationInformation(file, line), m_First(first), m_Second(second) {}
  OV3CurvePoint(const OV3CurvePoint& other) = default;
  ~OV3CurvePoint() override {}

  double GetFirstCoordinate() const { return m_First; }
  double GetSecondCoordinate() const { return m_Second; }

  // A new point equal to the given one, or null for null.
  static void* Copy(void* point);
  static void Free(void* point);

private:
  double m_First;
  double m_Second;
};
