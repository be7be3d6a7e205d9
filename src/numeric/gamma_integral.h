// The regularised lower incomplete gamma integral.
#pragma once

#include "numeric/monotone_noise.h"

namespace quorv {

/// GammaIntegral as a function of x stays within this of a non-decreasing
/// function: the series rises with every term it adds; the continued fraction
/// falls by up to 1.1e-7 (1 - P) where its number of steps changes, and the
/// switch from series to fraction at x = max(1, p) by up to 2.7e-7 (1 - P)
/// (every step change and dense scans across the switch, p from 1e-5 to
/// 1000). The absolute part covers the rounding to double.
inline constexpr MonotoneNoise kGammaIntegralNoise{1e-15, 1e-6};

/// P(p, x) = γ(p, x)/Γ(p); the caller supplies lnGammaP = LnGamma(p).
/// p <= 0 or x < 0 reports its line as a halt, which ends the run with
/// kExitNumerical.
double GammaIntegral(double x, double p, double lnGammaP);

}  // namespace quorv
