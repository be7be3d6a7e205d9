// The standard deviation of a family whose variance can leave the double
// range although the deviation itself does not (a spread of 1e200 has a
// variance of 1e400; one of 1e-170 a variance below the smallest double).
#pragma once

#include <cmath>

namespace quorv {

/// The root of `variance` while that is a positive normal double, so ordinary
/// objects give exactly the root of their variance; otherwise `unsquared`,
/// the same deviation formed without squaring.
inline double StandardDeviation(double variance, double unsquared) {
  return std::isnormal(variance) && variance > 0 ? std::sqrt(variance) : unsquared;
}

}  // namespace quorv
