// QUILMersenneTwisterRandomizer: the engine's randomizer over the standard 64-bit Mersenne
// Twister, so that every run of a script draws the same sequence.
#pragma once

#include <cstdint>
#include <random>

#include "quil/extensions/QUILRandomizer.h"

// Seeded with 12345 at construction; uniform deviates in [low, high) = [0, 1). Counted as
// "QUILMersenneTwisterRandomizer".
class QUILMersenneTwisterRandomizer : public QUILRandomizer {
public:
  QUILMersenneTwisterRandomizer();
  ~QUILMersenneTwisterRandomizer() override;

  double GetLow() const { return _low; }
  double GetHigh() const { return _high; }

  int Initialize() override;
  // The next 64-bit output of the generator.
  std::int64_t GetRandomInteger() override;
  // low + (high - low) u, u being one 64-bit output divided by 2^64 (53 bits of precision).
  double GetUniformDeviate() override;

  // Restarts the generator's sequence from the seed (standard single-value seeding) and forgets
  // a kept normal deviate. The recorded seed setting (SetSeed) is left as it is.
  void Reseed(std::uint64_t seed);

private:
  std::mt19937_64 _generator;
  double _low;
  double _high;
};
