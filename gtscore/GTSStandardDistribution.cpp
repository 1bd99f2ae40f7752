// GTSStandardDistribution: named distribution with argument expressions.
#include "gtscore/GTSStandardDistribution.h"

#include "gtscore/GTSDistributionVisitor.h"
#include "gtscore/GTSExpression.h"
#include "utility/UTList.h"

// Holds a law's name with its owned argument list, and hands itself to a visitor by double
// dispatch.
GTSStandardDistribution::GTSStandardDistribution(UTString const& name, UTList* arguments)
    : m_Name(name), m_Arguments(arguments) {}

GTSStandardDistribution::~GTSStandardDistribution() {
  // The list goes together with its expressions; a law built without arguments has none to free.
  if (m_Arguments) m_Arguments->DeleteWithItems(GTSExpression::Free);
}

int GTSStandardDistribution::Accept(GTSDistributionVisitor& visitor) {
  return visitor.VisitStandardDistribution(*this);
}

void GTSStandardDistribution::Free(void* distribution) {
  delete static_cast<GTSStandardDistribution*>(distribution);
}
