// GTSDistributionVisitor: one visit operation per distribution kind; plain expressions used as
// distributions arrive through VisitExpression.
#pragma once

class GTSEmpiricalDistribution;
class GTSExpression;
class GTSStandardDistribution;

class GTSDistributionVisitor {
public:
  virtual ~GTSDistributionVisitor();
  virtual int VisitStandardDistribution(GTSStandardDistribution& distribution) = 0;
  virtual int VisitEmpiricalDistribution(GTSEmpiricalDistribution& distribution) = 0;
  virtual int VisitExpression(GTSExpression& expression) = 0;

  // Null-safe free callback.
  static void Free(void* visitor);
};
