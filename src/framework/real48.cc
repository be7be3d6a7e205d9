#include "framework/real48.h"

#include <cmath>
#include <limits>

namespace quorv {
namespace {

constexpr int kSignificandBits = 40;  // the implicit leading bit included

/// x rounded to kSignificandBits significant bits, ties to even, with no
/// range limits.
double RoundSignificand(double x) {
  int exponent = 0;
  const double fraction = std::frexp(x, &exponent);  // |fraction| in [0.5, 1)
  // Scaled into [2^39, 2^40) the significand is an integer; nearbyint rounds
  // it to nearest, ties to even, in the default rounding mode.
  const double scaled = std::nearbyint(std::ldexp(fraction, kSignificandBits));
  return std::ldexp(scaled, exponent - kSignificandBits);
}

}  // namespace

double Real48::Round(double x) {
  if (x == 0 || !std::isfinite(x)) return x == 0 ? 0.0 : x;
  const double r = RoundSignificand(x);
  if (std::fabs(r) < kMinPositive) return 0.0;
  if (std::fabs(r) > kMax) return std::copysign(std::numeric_limits<double>::infinity(), x);
  return r;
}

bool Real48::Fits(double x) {
  return !std::isnan(x) && std::fabs(RoundSignificand(x)) <= kMax;
}

}  // namespace quorv
