// The histogram of one marginal beside what its distribution expects in the
// same bins.
#pragma once

#include <span>
#include <utility>
#include <vector>

#include "framework/generic_rv.h"
#include "plot/axis_range.h"

namespace duxel::plot {

/// Equal-width bins over a range: the sample's density in each (count over
/// all values and the bin width) and the distribution's (its probability over
/// the bin width, from the CDF at the bin's ends).
struct Histogram {
  AxisRange Range;
  double BinWidth = 1;
  std::vector<double> Observed, Expected;
  /// A continuous marginal's density at many points across the bins, in
  /// order of x, with its steps at the ends of the support kept sharp.
  std::vector<std::pair<double, double>> Curve;
  /// A listed discrete marginal's values in the bins, each with its
  /// probability over the bin width (the height of its bin's expected bar).
  std::vector<std::pair<double, double>> Spikes;
  int Count() const { return static_cast<int>(Observed.size()); }
  double BinLo(int i) const { return Range.Lo + i * BinWidth; }
};

/// The bins of a sample. A discrete marginal whose values in `range` lie on a
/// lattice of at most 60 points gets one bin around each point, and its
/// values' own probabilities; otherwise about 2 N^(1/3) bins (10 to 60) over
/// `range` and a little beyond, but not past the marginal's support. Values
/// outside the bins are counted in none.
Histogram HistogramOf(std::span<const double> values, quorv::GenericRV& marginal, AxisRange range);

}  // namespace duxel::plot
