// Finding a generated value's fit bin in a few steps: a table over the inner
// bounds narrows the search to the bins of one cell.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "driver/driver_state.h"

namespace duxel {

/// Finds the bin of a value in a set of fit bins whose bounds stay fixed while
/// it is used: always the bin FitBinOf finds, the smallest i with
/// Bound[i] >= v (100 when there is none).
class FitBinFinder {
 public:
  /// Cells of the table between Bound[1] and Bound[99].
  static constexpr size_t kCells = 1024;

  /// `bins` must outlive the finder and keep its bounds.
  explicit FitBinFinder(const FitBins& bins);

  int Bin(double v) const;

 private:
  const FitBins& bins_;
  bool ascend_;
  bool tabled_;  // the inner bounds span a finite, non-empty range
  double low_ = 0, cellsPerUnit_ = 0;
  /// FirstBin[c]: the bin of the lower edge of cell c (c = kCells: of Bound[99]).
  std::array<uint8_t, kCells + 1> firstBin_{};
};

}  // namespace duxel
