// GTSDistributionPoint: one point of a curve, a list of coordinate expressions.
#pragma once

class UTList;

class GTSDistributionPoint {
public:
  // Takes the coordinate list (owned with its expressions; may be null).
  explicit GTSDistributionPoint(UTList* coordinates);
  virtual ~GTSDistributionPoint();

  UTList* GetCoordinates() const { return m_Coordinates; }

  static void Free(void* point);

private:
  UTList* m_Coordinates;
};
