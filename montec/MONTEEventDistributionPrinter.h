// MONTEEventDistributionPrinter: prints one argument of a delay distribution (selector 0 or 1
// the first, 2 the second), or a plain expression whole; an empirical distribution prints
// nothing.
#pragma once

#include "gtscore/GTSDistributionVisitor.h"

class GTSDistribution;
class MONTEDataMemory;
class UTStreamWriter;

class MONTEEventDistributionPrinter : public GTSDistributionVisitor {
public:
  explicit MONTEEventDistributionPrinter(MONTEDataMemory const& memory)
      : m_Writer(nullptr), m_Memory(memory), m_Selector(0) {}
  ~MONTEEventDistributionPrinter() override {}

  void setEventDelay2Parameters(int selector) { m_Selector = selector; }
  // 1 without writer, argument list or selected argument; else the expression printer's result.
  int PrintDistribution(GTSDistribution& distribution, UTStreamWriter& writer);

  int VisitStandardDistribution(GTSStandardDistribution& distribution) override;
  int VisitEmpiricalDistribution(GTSEmpiricalDistribution&) override;
  int VisitExpression(GTSExpression& expression) override;

private:
  UTStreamWriter* m_Writer;
  MONTEDataMemory const& m_Memory;
  int m_Selector;
};
