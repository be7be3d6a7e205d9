#include "driver/sum_frame.h"

#include <algorithm>
#include <cmath>

namespace duxel {
namespace {

/// A range narrower than 2^-kNarrowRange of its magnitude is shifted. At that
/// width the plain sums lose about 1e-4 of the variance to rounding; wider
/// ranges (Normal(1000,0.002) spans 2^-15.5) keep the plain sums.
constexpr int kNarrowRange = 16;
/// Magnitudes within 2^-kPlainRange..2^kPlainRange are summed unscaled: the
/// squares stay within 2^+-512 and a grid of 2^31 cells adds only 2^31 to that.
constexpr int kPlainRange = 256;
/// The largest exponent a double power of two can carry.
constexpr int kLargestExponent = 1023;

/// The power of two that brings `magnitude` near 1, or 1 where none is needed.
double FactorFor(double magnitude) {
  if (!std::isfinite(magnitude) || magnitude == 0) return 1;
  const int exponent = std::ilogb(magnitude);
  if (std::abs(exponent) <= kPlainRange) return 1;
  return std::ldexp(1.0, std::clamp(-exponent, -kLargestExponent, kLargestExponent));
}

}  // namespace

SumFrame SumFrameFor(const quorv::GenericRV& marginal) {
  const double lo = marginal.Min;
  const double hi = marginal.Max;
  SumFrame frame;
  if (!std::isfinite(lo) || !std::isfinite(hi)) return frame;
  const double magnitude = std::max(std::fabs(lo), std::fabs(hi));
  // Halves, so that neither the width nor the midpoint can overflow.
  const double halfWidth = hi / 2 - lo / 2;
  if (halfWidth < std::ldexp(magnitude, -kNarrowRange - 1)) {
    frame.Shift = lo / 2 + hi / 2;
    frame.Factor = FactorFor(halfWidth);
  } else {
    frame.Factor = FactorFor(magnitude);
  }
  return frame;
}

}  // namespace duxel
