// The histogram of one marginal beside what its distribution expects in the
// same bins.
#pragma once

#include <span>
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
  int Count() const { return static_cast<int>(Observed.size()); }
  double BinLo(int i) const { return Range.Lo + i * BinWidth; }
};

/// The bins of a sample: unit bins around the integers for a discrete
/// marginal whose values are few integers, otherwise about 2 N^(1/3) bins
/// (10 to 60) over `range`. Values outside it are counted in no bin.
Histogram HistogramOf(std::span<const double> values, quorv::GenericRV& marginal, AxisRange range);

}  // namespace duxel::plot
