// QUILMersenneTwisterRandomizer: uniform deviates from MT19937-64.
#include "quil/extensions/QUILMersenneTwisterRandomizer.h"

#include "quil/src/Basics/QUILMemoryManager.h"

namespace {
const std::uint64_t kDefaultSeed = 12345;
}  // namespace

QUILMersenneTwisterRandomizer::QUILMersenneTwisterRandomizer()
    : _generator(kDefaultSeed), _low(0.0), _high(1.0) {
  QUILMemoryManager::TraceNew(this, "QUILMersenneTwisterRandomizer");
}

QUILMersenneTwisterRandomizer::~QUILMersenneTwisterRandomizer() {
  QUILMemoryManager::TraceDelete(this, "QUILMersenneTwisterRandomizer");
}

int QUILMersenneTwisterRandomizer::Initialize() { return 0; }

std::int64_t QUILMersenneTwisterRandomizer::GetRandomInteger() {
  return static_cast<std::int64_t>(_generator());
}

double QUILMersenneTwisterRandomizer::GetUniformDeviate() {
  // The standard uniform real distribution over [low, high) takes its 53 bits from one output:
  // exactly std::generate_canonical<double, 53> on a 64-bit engine, written out so that the
  // sequence does not depend on a library's choice.
  double u = static_cast<double>(_generator()) * 0x1.0p-64;
  // Rounding to 53 bits can reach 1.0 for the largest outputs; the interval stays half open.
  if (u >= 1.0) u = 0x1.fffffffffffffp-1;
  return _low + (_high - _low) * u;
}

void QUILMersenneTwisterRandomizer::Reseed(std::uint64_t seed) {
  _generator.seed(seed);
  _ClearNormalDeviate();
}
