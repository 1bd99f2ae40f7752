// QUILRandomizer: abstract source of the engine's random numbers, deriving normal and gamma
// deviates from the uniform deviates of its implementation so that a seed fixes every draw.
#pragma once

#include <cstdint>

class QUILRandomizer {
public:
  QUILRandomizer();
  virtual ~QUILRandomizer() = 0;
  QUILRandomizer(const QUILRandomizer&) = delete;
  QUILRandomizer& operator=(const QUILRandomizer&) = delete;

  // 0 in both classes; kept for the layout of the interface.
  virtual int Initialize();
  // The next raw 64-bit draw; 0 here.
  virtual std::int64_t GetRandomInteger();
  // A uniform deviate; 0.0 here.
  virtual double GetUniformDeviate();

  // The number the engine records as its seed setting; it does not seed any generator.
  int GetSeed() const { return _seed; }
  void SetSeed(int seed) { _seed = seed; }

  // Standard normal deviate by the polar method: the second value of each pair is kept and
  // returned by the next call without drawing.
  double GetNormalDeviate();
  // Gamma deviate of unit scale (Marsaglia and Tsang; a shape below 1 draws one uniform deviate
  // first and raises it to 1/shape). The shape must be above 0.
  double GetGammaDeviate(double shape);

protected:
  // Forgets a kept normal deviate, for implementations that restart their sequence.
  void _ClearNormalDeviate() { _normalDeviate = 0; }

private:
  int _seed;
  double _normalDeviate;
};
