// GTSXmlDistributionPrinter: writes attribute values as GTS XML: a standard distribution as an
// element named after it, a curve as "curve" with its "point" elements, an expression as itself.
#pragma once

#include "gtscore/GTSDistributionVisitor.h"
#include "utility/UTIndenter.h"

class GTSDistribution;
class GTSDistributionPoint;
class UTTextWriter;

class GTSXmlDistributionPrinter : public GTSDistributionVisitor {
public:
  explicit GTSXmlDistributionPrinter(int depth);
  ~GTSXmlDistributionPrinter() override;

  // Remembers the writer and dispatches; the visit's result code.
  int PrintDistribution(GTSDistribution& distribution, UTTextWriter& writer);
  // A "point" element with the point's coordinates.
  int PrintDistributionPoint(GTSDistributionPoint& point, UTTextWriter& writer);

  // Each returns 1 when no writer has been given; a null curve point fails.
  int VisitStandardDistribution(GTSStandardDistribution& distribution) override;
  int VisitEmpiricalDistribution(GTSEmpiricalDistribution& distribution) override;
  int VisitExpression(GTSExpression& expression) override;

private:
  UTTextWriter* m_Writer;
  UTIndenter m_Indenter;
};
