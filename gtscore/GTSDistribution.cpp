// GTSDistribution: base of attribute values.
#include "gtscore/GTSDistribution.h"

GTSDistribution::GTSDistribution() {}

GTSDistribution::~GTSDistribution() {}

void GTSDistribution::Free(void* distribution) {
  delete static_cast<GTSDistribution*>(distribution);
}
