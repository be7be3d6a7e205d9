// The standard deviation of a distribution whose variance leaves the double
// range, formed from its quantiles in units of its own scale.
#pragma once

namespace quorv {

class GenericRV;

/// Supports reaching beyond this magnitude may have a variance that is no
/// double although their deviation is: the square of 1e155 overflows.
inline constexpr double kLargestSquarableValue = 1e154;

/// sqrt(E[(X - mean)^2]) for X from `rv`, integrated over the probabilities
/// as c·sqrt(∫ ((Q(u) - mean)/c)² du) with Q the quantile clamped to the
/// support and c the power of two nearest its largest magnitude, so that no
/// square leaves the double range. Warns (level 6) when an integral does
/// not converge, and uses its last estimate.
double QuantileSD(GenericRV& rv, double mean);

}  // namespace quorv
