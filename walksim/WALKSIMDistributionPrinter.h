// WALKSIMDistributionPrinter: the value text of an event attribute in the shell's transition
// lines: an expression, a standard distribution with its arguments, or an empirical one.
#pragma once

#include "gtscore/GTSDistributionVisitor.h"
#include "utility/UTIndenter.h"

class GTSDistribution;
class UTTextWriter;

class WALKSIMDistributionPrinter : public GTSDistributionVisitor {
public:
  // The depth deepens the indenter handed to the expression printers; it adds no text.
  explicit WALKSIMDistributionPrinter(int depth);
  ~WALKSIMDistributionPrinter() override;

  // 0, or the first failing visit's code (1 when an expression cannot be written).
  int PrintDistribution(GTSDistribution& distribution, UTTextWriter& writer);

  // Each answers 1 when no writer was given.
  int VisitStandardDistribution(GTSStandardDistribution& distribution) override;
  int VisitEmpiricalDistribution(GTSEmpiricalDistribution& distribution) override;
  int VisitExpression(GTSExpression& expression) override;

private:
  UTTextWriter* m_Writer;
  UTIndenter m_Indenter;
};
