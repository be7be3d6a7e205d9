#include "driver/fit_bin_finder.h"

#include <cmath>

#include "driver/generation.h"

namespace duxel {

FitBinFinder::FitBinFinder(const FitBins& bins) : bins_(bins), ascend_(BoundsAscend(bins)) {
  const double low = bins.Bound[1];
  const double high = bins.Bound[99];
  const double range = high - low;
  tabled_ = ascend_ && std::isfinite(range) && range > 0 && std::isfinite(static_cast<double>(kCells) / range);
  if (!tabled_) return;
  low_ = low;
  cellsPerUnit_ = static_cast<double>(kCells) / range;
  for (size_t c = 0; c <= kCells; ++c) {
    const double edge = c < kCells ? low + static_cast<double>(c) * (range / static_cast<double>(kCells)) : high;
    firstBin_[c] = static_cast<uint8_t>(FitBinOf(bins, true, edge));
  }
}

int FitBinFinder::Bin(double v) const {
  if (!tabled_) return FitBinOf(bins_, ascend_, v);
  const double t = (v - low_) * cellsPerUnit_;
  // Below Bound[1], from Bound[99] up, and NaN: the plain search.
  if (!(t >= 0 && t < static_cast<double>(kCells))) return FitBinOf(bins_, true, v);
  const auto cell = static_cast<size_t>(t);
  size_t first = firstBin_[cell];
  size_t last = firstBin_[cell + 1];
  // The bin lies in first..last when Bound[first - 1] < v <= Bound[last]; the
  // rounding of t can put a value next to its cell, and then that fails.
  const auto& bound = bins_.Bound;
  if ((first > 1 && bound[first - 1] >= v) || bound[last] < v) return FitBinOf(bins_, true, v);
  while (first < last) {
    const size_t middle = (first + last) / 2;
    if (bound[middle] < v) {
      first = middle + 1;
    } else {
      last = middle;
    }
  }
  return static_cast<int>(first);
}

}  // namespace duxel
