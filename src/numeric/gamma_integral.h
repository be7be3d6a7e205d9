// The regularised lower incomplete gamma integral.
#pragma once

#include "framework/monotone_noise.h"

namespace quorv {

/// GammaIntegral as a function of x stays within this of a non-decreasing
/// function: the series rises with every term it adds, the continued fraction
/// wobbles by a fraction of its 1e-7 stopping tolerance, and the switch from
/// one to the other at x = max(1, p) falls by up to 2.5e-7 (1 - P) (dense
/// scans, p from 0.1 to 1000); the absolute part covers the rounding to double.
inline constexpr MonotoneNoise kGammaIntegralNoise{1e-15, 1e-6};

/// P(p, x) = γ(p, x)/Γ(p); the caller supplies lnGammaP = LnGamma(p).
/// p <= 0 or x < 0 writes its line and ends the run with exit code 0.
double GammaIntegral(double x, double p, double lnGammaP);

}  // namespace quorv
