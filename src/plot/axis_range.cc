#include "plot/axis_range.h"

#include <algorithm>
#include <cmath>

namespace duxel::plot {
namespace {

/// The quantiles that mark where a tail counts as far.
constexpr double kLowQuantile = 0.001, kHighQuantile = 0.999;
/// How far past those quantiles, in their distance, the picture still reaches.
constexpr double kTailReach = 0.5;

}  // namespace

AxisRange RangeOf(std::span<const double> values, quorv::GenericRV& marginal) {
  double lo = values[0], hi = values[0];
  for (double v : values) {
    if (std::isfinite(v)) {
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  }
  const double qLo = marginal.InverseCDF(kLowQuantile);
  const double qHi = marginal.InverseCDF(kHighQuantile);
  const double reach = kTailReach * (qHi - qLo);
  if (std::isfinite(reach) && reach > 0) {
    lo = std::max(lo, qLo - reach);
    hi = std::min(hi, qHi + reach);
  }
  if (!(hi > lo)) {
    // One value (or none finite): a unit around it, or a tenth of its size.
    const double centre = std::isfinite(lo) ? lo : 0;
    const double half = std::max(0.5, std::fabs(centre) * 0.1);
    return {centre - half, centre + half};
  }
  return {lo, hi};
}

std::vector<double> TicksOf(const AxisRange& range, int count) {
  // The step of 1, 2, 5 or 10 times a power of ten whose tick count is nearest `count`.
  const double rough = range.Width() / count;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  double step = power;
  for (double factor : {2.0, 5.0, 10.0}) {
    if (std::fabs(range.Width() / (factor * power) - count) < std::fabs(range.Width() / step - count)) {
      step = factor * power;
    }
  }
  std::vector<double> ticks;
  // A tick on an end of the range stays, whichever way the division rounds.
  constexpr double kSlack = 1e-9;
  for (double k = std::ceil(range.Lo / step - kSlack); k * step <= range.Hi + kSlack * step; ++k) {
    // k * step rather than a running sum keeps 0.3 from becoming 0.30000000000000004 worse.
    ticks.push_back(k * step == 0 ? 0.0 : k * step);
  }
  return ticks;
}

}  // namespace duxel::plot
