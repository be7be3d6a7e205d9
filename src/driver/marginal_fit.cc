/*
 * Picks one of two counters at construction, and atoms_ routes the later calls to it, so the other
 * is never set up.
 */
#include "driver/marginal_fit.h"

#include "driver/generation.h"

namespace duxel {

MarginalFit::MarginalFit(quorv::GenericRV& marginal, int32_t sampleSize)
    : atoms_(HasAtoms(marginal)), sampleSize_(sampleSize) {
  if (atoms_) {
    cells_.SetUp(marginal, sampleSize);
  } else {
    SetUpFitBins(bins_, marginal);
    // The finder works over bins_, so they must be filled first.
    finder_ = std::make_unique<FitBinFinder>(bins_);
  }
}

double MarginalFit::ChiSquare() const {
  return atoms_ ? cells_.ChiSquare(sampleSize_) : ChiSquareOf(bins_, sampleSize_);
}

int MarginalFit::DegreesOfFreedom() const { return atoms_ ? cells_.DegreesOfFreedom() : kFitBins; }

}  // namespace duxel
