/*
 * Multiplies a closed-form starting value up to b in unit steps, so the cost grows with b.
 */
#include "numeric/half_step_gamma_ratio.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace quorv {

long double HalfStepGammaRatio(long double b) {
  long double twice = 2 * b;
  if (!(b >= 1) || twice != std::floor(twice)) return std::numeric_limits<long double>::quiet_NaN();
  const long double rootPi = std::sqrt(std::numbers::pi_v<long double>);
  bool whole = b == std::floor(b);
  long double at = whole ? 1.0L : 1.5L;
  long double ratio = whole ? rootPi : 2 / rootPi;
  // For b = 2.5, at starts at 1.5 and the one factor is 1 / 1.5.
  for (; at < b; at += 1) ratio *= (at - 0.5L) / at;
  return ratio;
}

}  // namespace quorv
