#include "driver/sum_scale.h"

#include <algorithm>
#include <cmath>

namespace duxel {
namespace {

/// Magnitudes within 2^-kPlainRange..2^kPlainRange are summed unscaled: the
/// squares stay within 2^+-512 and a grid of 2^31 cells adds only 2^31 to that.
constexpr int kPlainRange = 256;
/// The largest exponent a double power of two can carry.
constexpr int kLargestExponent = 1023;

}  // namespace

double SumFactorFor(const quorv::GenericRV& marginal) {
  const double magnitude = std::max(std::fabs(marginal.Min), std::fabs(marginal.Max));
  if (!std::isfinite(magnitude) || magnitude == 0) return 1;
  const int exponent = std::ilogb(magnitude);
  if (std::abs(exponent) <= kPlainRange) return 1;
  return std::ldexp(1.0, std::clamp(-exponent, -kLargestExponent, kLargestExponent));
}

}  // namespace duxel
