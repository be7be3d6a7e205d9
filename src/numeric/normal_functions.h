// The standard normal density, distribution function and a refined quantile,
// in double precision from the C library's erfc.
#pragma once

namespace quorv {

/// phi(z).
double NormalDensity(double z);

/// Phi(z), accurate in the lower tail; Phi(+inf) = 1.
double NormalLower(double z);

/// 1 - Phi(z), accurate in the upper tail.
double NormalUpper(double z);

/// Phi(z) - Phi(a) for a <= z, without cancellation in either tail.
double NormalBetween(double a, double b);

/// The z with Phi(z) = p, by Newton steps from `start` (a quantile good to a
/// few digits); p in (0, 1).
double NormalQuantileRefined(double p, double start);

}  // namespace quorv
