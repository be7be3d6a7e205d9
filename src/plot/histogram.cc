#include "plot/histogram.h"

#include <algorithm>
#include <cmath>

namespace duxel::plot {
namespace {

constexpr int kFewestBins = 10, kMostBins = 60;
/// The share of a continuous range added on each side, so that no point sits on the frame.
constexpr double kMargin = 0.03;

/// Whether every value in the range is an integer and the range spans few of them.
bool FewIntegers(std::span<const double> values, const AxisRange& range) {
  if (range.Width() > kMostBins) return false;
  return std::all_of(values.begin(), values.end(), [&](double v) { return !range.Contains(v) || v == std::floor(v); });
}

}  // namespace

Histogram HistogramOf(std::span<const double> values, quorv::GenericRV& marginal, AxisRange range) {
  Histogram h;
  int bins = 0;
  if (marginal.Continuous != quorv::kContinuous && FewIntegers(values, range)) {
    range = {std::floor(range.Lo) - 0.5, std::ceil(range.Hi) + 0.5};
    bins = static_cast<int>(std::nearbyint(range.Width()));
  } else {
    const double margin = kMargin * range.Width();
    range = {range.Lo - margin, range.Hi + margin};
    const double rice = 2 * std::cbrt(static_cast<double>(values.size()));
    bins = std::clamp(static_cast<int>(std::nearbyint(rice)), kFewestBins, kMostBins);
  }
  h.Range = range;
  h.BinWidth = range.Width() / bins;
  h.Observed.assign(static_cast<size_t>(bins), 0);
  h.Expected.assign(static_cast<size_t>(bins), 0);
  const double perValue = 1 / (static_cast<double>(values.size()) * h.BinWidth);
  for (double v : values) {
    if (!range.Contains(v)) continue;
    const int i = std::min(bins - 1, static_cast<int>((v - range.Lo) / h.BinWidth));
    h.Observed[static_cast<size_t>(i)] += perValue;
  }
  double cdfLo = marginal.CDF(range.Lo);
  for (int i = 0; i < bins; ++i) {
    const double cdfHi = marginal.CDF(i + 1 == bins ? range.Hi : h.BinLo(i + 1));
    h.Expected[static_cast<size_t>(i)] = std::max(0.0, cdfHi - cdfLo) / h.BinWidth;
    cdfLo = cdfHi;
  }
  return h;
}

}  // namespace duxel::plot
