// The fit test of one marginal's sample: the 100 equal-probability bins of a
// continuous marginal, the cells of one with atoms.
#pragma once

#include <cstdint>
#include <memory>

#include "driver/atom_cells.h"
#include "driver/driver_state.h"
#include "driver/fit_bin_finder.h"
#include "framework/generic_rv.h"

namespace duxel {

/// Counts a sample of `sampleSize` values of one marginal and tests its fit.
class MarginalFit {
 public:
  MarginalFit(quorv::GenericRV& marginal, int32_t sampleSize);
  MarginalFit(const MarginalFit&) = delete;
  MarginalFit& operator=(const MarginalFit&) = delete;

  void Add(double v) {
    if (atoms_) {
      cells_.Add(v);
    } else {
      ++bins_.Count[static_cast<size_t>(finder_->Bin(v))];
    }
  }

  double ChiSquare() const;
  int DegreesOfFreedom() const;

 private:
  bool atoms_;
  int32_t sampleSize_;
  FitBins bins_;
  std::unique_ptr<FitBinFinder> finder_;  // over bins_, which stay in place
  AtomCells cells_;
};

}  // namespace duxel
