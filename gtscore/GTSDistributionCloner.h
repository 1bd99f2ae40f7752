// GTSDistributionCloner: copies attribute values; a curve's copy has no name and constant
// coordinates of the same values.
#pragma once

#include "gtscore/GTSDistributionVisitor.h"

class GTSDistribution;
class GTSDistributionPoint;

class GTSDistributionCloner : public GTSDistributionVisitor {
public:
  GTSDistributionCloner();
  ~GTSDistributionCloner() override;

  // out is set only on success.
  int CloneDistribution(GTSDistribution& distribution, GTSDistribution*& copy);
  // 1 without coordinate list, with a null coordinate or one that is not a constant.
  int CloneDistributionPoint(GTSDistributionPoint& point, GTSDistributionPoint*& copy);

  // Fail (1) without argument or point list, or on a null item; the first failure stops.
  int VisitStandardDistribution(GTSStandardDistribution& distribution) override;
  int VisitEmpiricalDistribution(GTSEmpiricalDistribution& distribution) override;
  int VisitExpression(GTSExpression& expression) override;

private:
  GTSDistribution* m_Copy;
};
