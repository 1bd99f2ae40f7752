// MONTEDistributionPrinter: prints a distribution that is a plain expression (a reset value);
// standard and empirical distributions print nothing and succeed.
#pragma once

#include "gtscore/GTSDistributionVisitor.h"

class GTSDistribution;
class MONTEDataMemory;
class UTStreamWriter;

class MONTEDistributionPrinter : public GTSDistributionVisitor {
public:
  explicit MONTEDistributionPrinter(MONTEDataMemory const& memory)
      : m_Writer(nullptr), m_Memory(memory) {}
  ~MONTEDistributionPrinter() override {}

  int PrintDistribution(GTSDistribution& distribution, UTStreamWriter& writer);

  int VisitStandardDistribution(GTSStandardDistribution&) override { return 0; }
  int VisitEmpiricalDistribution(GTSEmpiricalDistribution&) override { return 0; }
  int VisitExpression(GTSExpression& expression) override;

private:
  UTStreamWriter* m_Writer;
  MONTEDataMemory const& m_Memory;
};
