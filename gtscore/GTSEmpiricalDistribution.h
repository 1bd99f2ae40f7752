// GTSEmpiricalDistribution: a curve given by points ("curve" in files); each point is a list
// of coordinate expressions.
#pragma once

#include "gtscore/GTSDistribution.h"
#include "utility/UTString.h"

class UTList;

class GTSEmpiricalDistribution : public GTSDistribution {
public:
  // Both take the point list (owned with its points; may be null); the second has no name.
  GTSEmpiricalDistribution(UTString const& name, UTList* points);
  explicit GTSEmpiricalDistribution(UTList* points);
  ~GTSEmpiricalDistribution() override;

  UTString const& GetName() const { return m_Name; }
  UTList* GetPoints() const { return m_Points; }

  int Accept(GTSDistributionVisitor& visitor) override;

  static void Free(void* distribution);

private:
  UTString m_Name;
  UTList* m_Points;
};
