// MONTEEventDelayType: classification of delay distributions.
#include "montec/MONTEEventDelayType.h"

#include "gtscore/GTSDistribution.h"
#include "gtscore/GTSStandardDistribution.h"
#include "utility/UTString.h"

// Accept calls the Visit method for the distribution's class, which leaves the code in m_Type for
// getDelayType. Nothing resets m_Type here, so use a new object for each distribution.
int MONTEEventDelayType::searchDelayType(GTSDistribution& distribution) {
  distribution.Accept(*this);
  return 0;
}

int MONTEEventDelayType::VisitStandardDistribution(GTSStandardDistribution& distribution) {
  // The two arrays run in parallel: "Weibull" at index 1 gives code 4. Keep their order and the
  // loop bound in step.
  char const* const names[] = {"exponential", "Weibull", "Dirac", "constant", "uniform"};
  int const codes[] = {2, 4, 3, 5, 6};
  for (int i = 0; i < 5; ++i) {
    if (distribution.GetName() == UTString(names[i])) {
      m_Type = codes[i];
      break;
    }
  }
  return 0;
}

int MONTEEventDelayType::VisitEmpiricalDistribution(GTSEmpiricalDistribution&) {
  m_Type = 1;
  return 0;
}

int MONTEEventDelayType::VisitExpression(GTSExpression&) {
  m_Type = 3;
  return 0;
}
