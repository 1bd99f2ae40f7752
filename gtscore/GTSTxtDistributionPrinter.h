// GTSTxtDistributionPrinter: writes attribute values in GTS text syntax: a standard law as
// name(arguments), a curve as [ point , point ] with coordinates joined by ":", an expression
// as itself.
#pragma once

#include "gtscore/GTSDistributionVisitor.h"
#include "utility/UTIndenter.h"

class GTSDistribution;
class GTSDistributionPoint;
class UTAVLTree;
class UTTextWriter;

class GTSTxtDistributionPrinter : public GTSDistributionVisitor {
public:
  explicit GTSTxtDistributionPrinter(int depth);
  ~GTSTxtDistributionPrinter() override;

  // Store the writer (and the tree, passed on to every expression printed), then dispatch.
  int PrintDistribution(GTSDistribution& distribution, UTTextWriter& writer);
  int PrintDistribution(GTSDistribution& distribution, UTTextWriter& writer,
                        UTAVLTree& parameters);
  // Coordinates separated by ":"; 1 without coordinate list.
  int PrintDistributionPoint(GTSDistributionPoint& point, UTTextWriter& writer);

  // Each returns 1 when no writer is set.
  int VisitStandardDistribution(GTSStandardDistribution& distribution) override;
  int VisitEmpiricalDistribution(GTSEmpiricalDistribution& distribution) override;
  int VisitExpression(GTSExpression& expression) override;

  static void Free(void* printer);

private:
  int PrintExpression(GTSExpression& expression, UTTextWriter& writer);

  UTTextWriter* m_Writer;
  UTIndenter m_Indenter;
  UTAVLTree* m_Parameters;
};
