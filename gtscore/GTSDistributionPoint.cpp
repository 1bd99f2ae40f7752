// GTSDistributionPoint: point of an empirical distribution.
#include "gtscore/GTSDistributionPoint.h"

#include "gtscore/GTSExpression.h"
#include "utility/UTList.h"

// Owns a list of coordinate expressions. Destroying the point frees the list and its expressions,
// so neither may be shared with another point.
GTSDistributionPoint::GTSDistributionPoint(UTList* coordinates) : m_Coordinates(coordinates) {}

GTSDistributionPoint::~GTSDistributionPoint() {
  if (m_Coordinates) m_Coordinates->DeleteWithItems(GTSExpression::Free);
}

void GTSDistributionPoint::Free(void* point) { delete static_cast<GTSDistributionPoint*>(point); }
