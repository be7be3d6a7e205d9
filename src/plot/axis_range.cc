#include "plot/axis_range.h"

#include <algorithm>
#include <cmath>

namespace duxel::plot {
namespace {

/// The quantiles that mark where a tail counts as far.
constexpr double kLowQuantile = 0.001, kHighQuantile = 0.999;
/// How far past those quantiles, in their distance, the picture still reaches.
constexpr double kTailReach = 0.5;
/// The sample's points that bound the picture, and the share of their span added on each side.
constexpr double kLowPoint = 0.005, kHighPoint = 0.995;
constexpr double kWiden = 0.05;
/// A 0.5% to 99.5% span this many times the interquartile range hides the bulk
/// (a normal sample's is about 3.8 times, an exponential's 4.8, a lognormal's
/// of sigma 1 about 9, a Cauchy's about 63).
constexpr double kBulkHidden = 15;

/// The finite values, sorted.
std::vector<double> SortedFinite(std::span<const double> values) {
  std::vector<double> sorted;
  for (double v : values) {
    if (std::isfinite(v)) sorted.push_back(v);
  }
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

/// The sorted sample's value at fraction p of the way from its first to its
/// last, rounded outwards (down below the middle, up above it).
double SamplePoint(const std::vector<double>& sorted, double p) {
  const double at = p * static_cast<double>(sorted.size() - 1);
  return sorted[static_cast<size_t>(p < 0.5 ? std::floor(at) : std::ceil(at))];
}

}  // namespace

AxisRange RangeOf(std::span<const double> values, quorv::GenericRV& marginal) {
  const std::vector<double> sorted = SortedFinite(values);
  double lo = sorted.empty() ? values[0] : sorted.front();
  double hi = sorted.empty() ? values[0] : sorted.back();
  if (!sorted.empty()) {
    const double pLo = SamplePoint(sorted, kLowPoint), pHi = SamplePoint(sorted, kHighPoint);
    const double widen = kWiden * (pHi - pLo);
    lo = std::max(lo, pLo - widen);
    hi = std::min(hi, pHi + widen);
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

bool HidesTheBulk(std::span<const double> values) {
  const std::vector<double> sorted = SortedFinite(values);
  if (sorted.size() < 4) return false;
  const double quartiles = SamplePoint(sorted, 0.75) - SamplePoint(sorted, 0.25);
  const double span = SamplePoint(sorted, kHighPoint) - SamplePoint(sorted, kLowPoint);
  return quartiles > 0 && span > kBulkHidden * quartiles;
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
