// MONTESymbolDistributionVisitor: enters the symbols of a distribution that is a plain
// expression; standard and empirical distributions contribute nothing.
#pragma once

#include "gtscore/GTSDistributionVisitor.h"

class GTSDistribution;
class MONTEDataMemory;

class MONTESymbolDistributionVisitor : public GTSDistributionVisitor {
public:
  explicit MONTESymbolDistributionVisitor(MONTEDataMemory& memory) : m_Memory(&memory) {}
  ~MONTESymbolDistributionVisitor() override {}

  int VisitSymbolDistribution(GTSDistribution& distribution);

  int VisitStandardDistribution(GTSStandardDistribution&) override { return 0; }
  int VisitEmpiricalDistribution(GTSEmpiricalDistribution&) override { return 0; }
  int VisitExpression(GTSExpression& expression) override;

private:
  MONTEDataMemory* m_Memory;
};
