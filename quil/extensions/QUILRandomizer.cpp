// QUILRandomizer: normal and gamma deviates built on an implementation's uniform deviates.
#include "quil/extensions/QUILRandomizer.h"

#include <cmath>

QUILRandomizer::QUILRandomizer() : _seed(0), _normalDeviate(0) {}

QUILRandomizer::~QUILRandomizer() {}

int QUILRandomizer::Initialize() { return 0; }

std::int64_t QUILRandomizer::GetRandomInteger() { return 0; }

double QUILRandomizer::GetUniformDeviate() { return 0.0; }

double QUILRandomizer::GetNormalDeviate() {
  if (_normalDeviate != 0) {
    double kept = _normalDeviate;
    _normalDeviate = 0;
    return kept;
  }
  double u1, u2, s;
  do {
    u1 = 2 * GetUniformDeviate() - 1;
    u2 = 2 * GetUniformDeviate() - 1;
    s = u1 * u1 + u2 * u2;
  } while (!(s > 0 && s < 1));
  double f = std::sqrt(-2 * std::log(s) / s);
  _normalDeviate = f * u2;
  return f * u1;
}

double QUILRandomizer::GetGammaDeviate(double shape) {
  // The order of the draws is part of the behaviour: it fixes the results for a seed.
  if (shape < 1) {
    double u = GetUniformDeviate();
    double g = GetGammaDeviate(shape + 1);
    return g * std::pow(u, 1 / shape);
  }
  const double third = 0.3333333333333333;
  double d = shape - third;
  double c = third / std::sqrt(d);
  for (;;) {
    double z, v;
    do {
      z = GetNormalDeviate();
      v = 1 + c * z;
    } while (v <= 0);
    v = v * v * v;
    double u = GetUniformDeviate();
    if (u < 1 - 0.0331 * z * z * z * z) return d * v;
    if (std::log(u) < 0.5 * z * z + d * (1 - v + std::log(v))) return d * v;
  }
}
