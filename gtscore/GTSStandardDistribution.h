// GTSStandardDistribution: a named law ("exponential", "Dirac", "constant", "Weibull",
// "uniform") with its argument expressions; the execution engine fixes their meaning.
#pragma once

#include "gtscore/GTSDistribution.h"
#include "utility/UTString.h"

class UTList;

class GTSStandardDistribution : public GTSDistribution {
public:
  // Copies the name, takes the argument list (owned with its expressions; may be null).
  GTSStandardDistribution(UTString const& name, UTList* arguments);
  ~GTSStandardDistribution() override;

  UTString const& GetName() const { return m_Name; }
  UTList* GetArguments() const { return m_Arguments; }

  int Accept(GTSDistributionVisitor& visitor) override;

  static void Free(void* distribution);

private:
  UTString m_Name;
  UTList* m_Arguments;
};
