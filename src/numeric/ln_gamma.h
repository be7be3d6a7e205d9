// The logarithm of the gamma function.
#pragma once

namespace quorv {

/// ln Γ(x) for x > 0 (Lanczos series, six terms; good to about 2e-10).
/// For x <= 0, where the series sum need not be positive, the result is
/// +infinity, the value at a pole, rather than a NaN.
double LnGamma(double x);

}  // namespace quorv
