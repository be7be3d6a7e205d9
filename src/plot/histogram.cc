#include "plot/histogram.h"

#include <algorithm>
#include <cmath>

namespace duxel::plot {
namespace {

constexpr int kFewestBins = 10, kMostBins = 60;
/// The share of a continuous range added on each side, so that no point sits on the frame.
constexpr double kMargin = 0.03;
/// A discrete marginal with more values than this is binned like a continuous one.
constexpr int32_t kMostValuesListed = 100000;
/// How far from a lattice point a value may lie, in lattice steps, and still be on it.
constexpr double kOnLattice = 1e-9;
/// Points at which a continuous density is drawn.
constexpr int kCurvePoints = 241;

/// A discrete marginal's values in the range and their probabilities.
struct ValueList {
  std::vector<double> Values, Probabilities;
};

ValueList ValuesIn(quorv::GenericRV& marginal, const AxisRange& range) {
  ValueList list;
  for (int32_t i = 1; i <= marginal.NValues; ++i) {
    const double v = marginal.IthValue(i);
    if (!range.Contains(v)) continue;
    list.Values.push_back(v);
    list.Probabilities.push_back(static_cast<double>(marginal.PDF(v)));
  }
  return list;
}

/// The step of the lattice the values lie on (the smallest gap between
/// neighbours) when it holds them in at most kMostBins points; otherwise 0.
double LatticeStep(const std::vector<double>& values) {
  if (values.size() < 2) return 0;
  double step = values[1] - values[0];
  for (size_t i = 2; i < values.size(); ++i) step = std::min(step, values[i] - values[i - 1]);
  if (!(step > 0) || (values.back() - values.front()) / step > kMostBins - 1) return 0;
  for (double v : values) {
    const double steps = (v - values.front()) / step;
    if (std::fabs(steps - std::nearbyint(steps)) > kOnLattice * std::max(1.0, steps)) return 0;
  }
  return step;
}

/// Empty bins over the range.
Histogram EmptyBins(const AxisRange& range, int bins) {
  Histogram h;
  h.Range = range;
  h.BinWidth = range.Width() / bins;
  h.Observed.assign(static_cast<size_t>(bins), 0);
  h.Expected.assign(static_cast<size_t>(bins), 0);
  return h;
}

/// The bin of a value in the range.
size_t BinOf(const Histogram& h, double v) {
  return static_cast<size_t>(std::min(h.Count() - 1, static_cast<int>((v - h.Range.Lo) / h.BinWidth)));
}

/// About 2 N^(1/3) bins, within kFewestBins..kMostBins, over the range
/// widened by its margins, which stop at the marginal's support.
Histogram EqualBins(size_t sampleSize, const AxisRange& range, quorv::GenericRV& marginal) {
  const double margin = kMargin * range.Width();
  const double lo = std::min(range.Lo, std::max(range.Lo - margin, marginal.Minimum()));
  const double hi = std::max(range.Hi, std::min(range.Hi + margin, marginal.Maximum()));
  const double rice = 2 * std::cbrt(static_cast<double>(sampleSize));
  return EmptyBins({lo, hi}, std::clamp(static_cast<int>(std::nearbyint(rice)), kFewestBins, kMostBins));
}

/// The density at kCurvePoints evenly spaced points of the bins, and on both
/// sides of each end of the support that lies inside them.
void SampleDensity(Histogram& h, quorv::GenericRV& marginal) {
  std::vector<double> xs;
  for (int i = 0; i < kCurvePoints; ++i) xs.push_back(h.Range.Lo + h.Range.Width() * i / (kCurvePoints - 1));
  for (double end : {marginal.Minimum(), marginal.Maximum()}) {
    if (end > h.Range.Lo && end < h.Range.Hi) {
      xs.push_back(end);
      xs.push_back(std::nextafter(end, end == marginal.Minimum() ? -HUGE_VAL : HUGE_VAL));
    }
  }
  std::sort(xs.begin(), xs.end());
  for (double x : xs) {
    const bool inside = x >= marginal.Minimum() && x <= marginal.Maximum();
    const double density = inside ? static_cast<double>(marginal.PDF(x)) : 0;
    h.Curve.emplace_back(x, std::isfinite(density) ? density : HUGE_VAL);
  }
}

/// A continuous (or mixed, or very finely discrete) marginal: the
/// probability of each bin from the CDF at its ends.
void ExpectFromCdf(Histogram& h, quorv::GenericRV& marginal) {
  double cdfLo = marginal.CDF(h.Range.Lo);
  for (int i = 0; i < h.Count(); ++i) {
    const double cdfHi = marginal.CDF(i + 1 == h.Count() ? h.Range.Hi : h.BinLo(i + 1));
    h.Expected[static_cast<size_t>(i)] = std::max(0.0, cdfHi - cdfLo) / h.BinWidth;
    cdfLo = cdfHi;
  }
}

}  // namespace

Histogram HistogramOf(std::span<const double> values, quorv::GenericRV& marginal, AxisRange range) {
  Histogram h;
  const bool listed = marginal.Continuous == quorv::kDiscrete && marginal.NValues >= 1 &&
                      marginal.NValues <= kMostValuesListed;
  if (listed) {
    // The probabilities of the values themselves: a family's CDF may step
    // elsewhere than at the values it draws (Bins steps at its bins' edges).
    const ValueList list = ValuesIn(marginal, range);
    const double step = LatticeStep(list.Values);
    h = step > 0 ? EmptyBins({list.Values.front() - step / 2, list.Values.back() + step / 2},
                             static_cast<int>(std::nearbyint((list.Values.back() - list.Values.front()) / step)) + 1)
                 : EqualBins(values.size(), range, marginal);
    for (size_t i = 0; i < list.Values.size(); ++i) {
      if (!h.Range.Contains(list.Values[i])) continue;
      h.Expected[BinOf(h, list.Values[i])] += list.Probabilities[i] / h.BinWidth;
      h.Spikes.emplace_back(list.Values[i], list.Probabilities[i] / h.BinWidth);
    }
  } else {
    h = EqualBins(values.size(), range, marginal);
    ExpectFromCdf(h, marginal);
    if (marginal.Continuous == quorv::kContinuous) SampleDensity(h, marginal);
  }
  const double perValue = 1 / (static_cast<double>(values.size()) * h.BinWidth);
  for (double v : values) {
    if (h.Range.Contains(v)) h.Observed[BinOf(h, v)] += perValue;
  }
  return h;
}

}  // namespace duxel::plot
