// GTSEmpiricalDistribution: curve distribution.
#include "gtscore/GTSEmpiricalDistribution.h"

#include "gtscore/GTSDistributionPoint.h"
#include "gtscore/GTSDistributionVisitor.h"
#include "utility/UTList.h"

// Holds a curve as a list of points it owns, and identifies itself to distribution visitors
// through Accept. Destruction frees the list, each point and, through the points, their
// coordinates.
GTSEmpiricalDistribution::GTSEmpiricalDistribution(UTString const& name, UTList* points)
    : m_Name(name), m_Points(points) {}

// Leaves the name default-constructed; GTSDistributionCloner builds its copies this way.
GTSEmpiricalDistribution::GTSEmpiricalDistribution(UTList* points) : m_Points(points) {}

GTSEmpiricalDistribution::~GTSEmpiricalDistribution() {
  if (m_Points) m_Points->DeleteWithItems(GTSDistributionPoint::Free);
}

int GTSEmpiricalDistribution::Accept(GTSDistributionVisitor& visitor) {
  return visitor.VisitEmpiricalDistribution(*this);
}

void GTSEmpiricalDistribution::Free(void* distribution) {
  delete static_cast<GTSEmpiricalDistribution*>(distribution);
}
