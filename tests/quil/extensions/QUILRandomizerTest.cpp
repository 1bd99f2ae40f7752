// Tests of the randomizers: the standard 64-bit Mersenne Twister sequence from the seed 12345,
// uniform deviates, and the draw order of the normal and gamma deviates.
#include "quil/extensions/QUILMersenneTwisterRandomizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "quil/extensions/QUILRandomizer.h"
#include "quil/src/Basics/QUILMemoryManager.h"

namespace {

// A randomizer that replays given uniform deviates and counts the draws.
class ScriptedRandomizer : public QUILRandomizer {
public:
  explicit ScriptedRandomizer(std::vector<double> uniforms) : _uniforms(uniforms) {}
  double GetUniformDeviate() override {
    double u = _uniforms[_draws % _uniforms.size()];
    ++_draws;
    return u;
  }
  size_t GetDraws() const { return _draws; }

private:
  std::vector<double> _uniforms;
  size_t _draws = 0;
};

// The base class alone, with nothing replaced.
class BareRandomizer : public QUILRandomizer {};

}  // namespace

TEST(QUILMersenneTwisterRandomizer, FollowsTheStandardEngineSeededWith12345) {
  QUILMersenneTwisterRandomizer randomizer;
  std::mt19937_64 reference(12345);
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(static_cast<std::uint64_t>(randomizer.GetRandomInteger()), reference()) << i;
  }
  EXPECT_EQ(randomizer.GetSeed(), 0) << "the seed setting is not the generator's seed";
  EXPECT_EQ(randomizer.GetLow(), 0.0);
  EXPECT_EQ(randomizer.GetHigh(), 1.0);
}

TEST(QUILMersenneTwisterRandomizer, UniformDeviatesMatchTheStandardDistribution) {
  QUILMersenneTwisterRandomizer randomizer;
  std::mt19937_64 engine(12345);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  for (int i = 0; i < 1000; ++i) {
    double u = randomizer.GetUniformDeviate();
    ASSERT_EQ(u, uniform(engine)) << i;
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
  }
}

TEST(QUILMersenneTwisterRandomizer, TwoRandomizersGiveTheSameSequence) {
  QUILMersenneTwisterRandomizer a;
  QUILMersenneTwisterRandomizer b;
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(a.GetNormalDeviate(), b.GetNormalDeviate()) << i;
    ASSERT_EQ(a.GetGammaDeviate(0.7), b.GetGammaDeviate(0.7)) << i;
  }
}

TEST(QUILMersenneTwisterRandomizer, ReseedingRestartsTheSequenceButKeepsTheSeedSetting) {
  QUILMersenneTwisterRandomizer randomizer;
  randomizer.SetSeed(7);
  std::int64_t first = randomizer.GetRandomInteger();
  randomizer.GetNormalDeviate();
  randomizer.Reseed(12345);
  EXPECT_EQ(randomizer.GetRandomInteger(), first);
  EXPECT_EQ(randomizer.GetSeed(), 7);
  // The kept normal deviate is forgotten: the next one is drawn afresh like a new randomizer's.
  randomizer.Reseed(12345);
  QUILMersenneTwisterRandomizer fresh;
  EXPECT_EQ(randomizer.GetNormalDeviate(), fresh.GetNormalDeviate());
  randomizer.Reseed(5489);
  std::mt19937_64 reference(5489);
  EXPECT_EQ(static_cast<std::uint64_t>(randomizer.GetRandomInteger()), reference());
}

TEST(QUILMersenneTwisterRandomizer, IsCountedByTheMemoryManager) {
  long before = QUILMemoryManager::GetAllocationBalance();
  QUILMersenneTwisterRandomizer* randomizer = new QUILMersenneTwisterRandomizer();
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before + 1);
  QUILRandomizer* base = randomizer;
  delete base;
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before);
}

TEST(QUILRandomizer, TheBaseClassDrawsZeros) {
  BareRandomizer bare;
  EXPECT_EQ(bare.GetRandomInteger(), 0);
  EXPECT_EQ(bare.GetUniformDeviate(), 0.0);
  EXPECT_EQ(bare.Initialize(), 0);
}

TEST(QUILRandomizer, NormalDeviatesComeInPairsByThePolarMethod) {
  // (0.95, 0.95) gives u1 = u2 = 0.9, s = 1.62, rejected; (0.75, 0.5) gives u1 = 0.5, u2 = 0.
  ScriptedRandomizer randomizer({0.95, 0.95, 0.75, 0.5});
  double f = std::sqrt(-2 * std::log(0.25) / 0.25);
  EXPECT_DOUBLE_EQ(randomizer.GetNormalDeviate(), f * 0.5);
  EXPECT_EQ(randomizer.GetDraws(), 4u);
  // The second of the pair is f * u2 = 0, which reads as "nothing kept": a new pair is drawn.
  ScriptedRandomizer kept({0.75, 0.625});
  double s = 0.25 + 0.0625;
  double g = std::sqrt(-2 * std::log(s) / s);
  EXPECT_DOUBLE_EQ(kept.GetNormalDeviate(), g * 0.5);
  EXPECT_EQ(kept.GetDraws(), 2u);
  EXPECT_DOUBLE_EQ(kept.GetNormalDeviate(), g * 0.25);
  EXPECT_EQ(kept.GetDraws(), 2u) << "the second call draws nothing";
}

TEST(QUILRandomizer, GammaBelowOneDrawsAUniformFirst) {
  // Shape 0.5: u = 0.25 first, then shape 1.5 from a normal pair (0.75, 0.625) and a uniform.
  ScriptedRandomizer randomizer({0.25, 0.75, 0.625, 0.5});
  double d = 1.5 - 0.3333333333333333;
  double c = 0.3333333333333333 / std::sqrt(d);
  double s = 0.25 + 0.0625;
  double z = std::sqrt(-2 * std::log(s) / s) * 0.5;
  double v = std::pow(1 + c * z, 3);
  // u = 0.5 is below 1 - 0.0331 z^4, so the first candidate is accepted.
  ASSERT_LT(0.5, 1 - 0.0331 * z * z * z * z);
  EXPECT_DOUBLE_EQ(randomizer.GetGammaDeviate(0.5), d * v * std::pow(0.25, 1 / 0.5));
  EXPECT_EQ(randomizer.GetDraws(), 4u);
}

TEST(QUILRandomizer, GammaDeviatesHaveTheirShapeAsMean) {
  QUILMersenneTwisterRandomizer randomizer;
  for (double shape : {0.5, 1.0, 3.0}) {
    SCOPED_TRACE(shape);
    double sum = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) sum += randomizer.GetGammaDeviate(shape);
    EXPECT_NEAR(sum / n, shape, 0.05 * shape + 0.02);
  }
}
