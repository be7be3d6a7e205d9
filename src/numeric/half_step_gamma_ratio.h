// The ratio of two gamma functions half a step apart, for the constants of
// the distributions whose degrees of freedom are whole numbers.
#pragma once

namespace quorv {

/// Gamma(b - 1/2) / Gamma(b) for b a whole multiple of 1/2 and at least 1, by
/// the recurrence Gamma(b + 1/2) / Gamma(b + 1) = (b - 1/2) / b times the ratio
/// at b, from sqrt(pi) at b = 1 or 2 / sqrt(pi) at b = 3/2: in extended
/// precision, exact to about b * 1e-19, and without the process-wide sign
/// that lgamma writes (so safe from many threads at once). Below 1, and for
/// b not a multiple of 1/2, the result is NaN.
long double HalfStepGammaRatio(long double b);

}  // namespace quorv
