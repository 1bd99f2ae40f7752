// GTSDistributionVisitor: abstract visitor of distributions.
#include "gtscore/GTSDistributionVisitor.h"

GTSDistributionVisitor::~GTSDistributionVisitor() {}

void GTSDistributionVisitor::Free(void* visitor) {
  delete static_cast<GTSDistributionVisitor*>(visitor);
}
