// The second stage of a quantile search: a bracket that is narrow in x can
// still hold much probability where the density is infinite or steep, so it
// keeps halving, in x or in log x, until the probability it holds is small.
#pragma once

#include <cmath>

namespace quorv {

/// The bracket a halving ends with and the point it answers (its midpoint).
struct HalvedBracket {
  double lo;
  double hi;
  double mid;
};

/// Ends this many times apart (of one sign) are split at their geometric mean:
/// near an end where the density is infinite the quantiles spread over decades.
inline constexpr double kLogSplitRatio = 2;
/// Enough halvings to bring a bracket in log x from the whole double range to
/// adjacent doubles, and one in x from 1e-7 of a support to 1e-23 of it.
inline constexpr int kMostSpanHalvings = 64;

/// The point that halves [lo, hi]: in log x where both ends have one sign and
/// lie more than kLogSplitRatio apart, in x otherwise.
inline double SplitPoint(double lo, double hi) {
  if (lo > 0 && hi > kLogSplitRatio * lo) return std::sqrt(lo) * std::sqrt(hi);
  if (hi < 0 && lo < kLogSplitRatio * hi) return -(std::sqrt(-lo) * std::sqrt(-hi));
  return (lo + hi) / 2;
}

/// Where the probability from vLo (the CDF at b.lo) to vHi (at b.hi) is at
/// most `span`, b's own midpoint, so that a quantile the first stage resolved
/// keeps its double. Otherwise the bracket keeps halving, each split point
/// evaluated by `value` and kept as the upper end when it reaches `target`,
/// until the probability between its ends is at most `span`, or it cannot be
/// split, or kMostSpanHalvings have passed; the result is its split point
/// (b.mid where not even one split was possible).
/// A NaN at an end stops the halving (it is under every target, as in the
/// first stage). At an atom the span never falls: the bracket closes on it.
template <typename Value>
double ResolveProbabilitySpan(HalvedBracket b, double vLo, double vHi, double target, double span,
                              Value&& value) {
  if (!(vHi - vLo > span)) return b.mid;
  int halvings = 0;
  for (; halvings < kMostSpanHalvings && vHi - vLo > span; ++halvings) {
    double mid = SplitPoint(b.lo, b.hi);
    if (!(mid > b.lo && mid < b.hi)) break;
    double v = value(mid);
    if (v >= target) {
      b.hi = mid;
      vHi = v;
    } else {
      b.lo = mid;
      vLo = v;
    }
  }
  // A bracket that could not be split (adjacent doubles) keeps its midpoint.
  return halvings == 0 ? b.mid : SplitPoint(b.lo, b.hi);
}

}  // namespace quorv
