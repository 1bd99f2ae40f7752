// GTSDistribution: base of attribute values.
#include "gtscore/GTSDistribution.h"

#include "utility/UTFixedPool.h"

// Gives distributions pooled storage and a common free callback. The virtual destructor makes
// operator delete receive the size of the real subclass, so a node returns to the pool it came
// from.
GTSDistribution::GTSDistribution() {}

GTSDistribution::~GTSDistribution() {}

void GTSDistribution::Free(void* distribution) {
  delete static_cast<GTSDistribution*>(distribution);
}

void* GTSDistribution::operator new(std::size_t size) { return UTSizedPool::Allocate(size); }

void GTSDistribution::operator delete(void* node, std::size_t size) {
  UTSizedPool::Release(node, size);
}
