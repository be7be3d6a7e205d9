// The standard normal quantile, good to double precision.
#pragma once

namespace quorv {

/// The standard normal quantile z with P(Z <= z) = p, for p in (0, 1); about
/// 1e-16 relative error over the whole range, far tails included.
double StandardNormalQuantile(double p);

}  // namespace quorv
