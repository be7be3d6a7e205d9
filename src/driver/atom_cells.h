// The fit test of a marginal with atoms: cells of its support values (and, for
// a mixed marginal, of its atoms and of equal-probability bins over its
// continuous part), pooled until each expects at least five values.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/generic_rv.h"

namespace duxel {

/// Whether a marginal has atoms (is discrete or mixed), and so is fitted by cells.
inline bool HasAtoms(const quorv::GenericRV& marginal) { return marginal.Continuous != quorv::kContinuous; }

/// Cells for the chi-square fit of a discrete or mixed marginal's sample. A
/// value falls in the first piece whose upper bound is at least the value;
/// each piece belongs to one cell, and a cell's probability is the CDF's rise
/// over its pieces, the last piece taking the whole upper tail, so that the
/// probabilities sum to 1.
class AtomCells {
 public:
  /// The least expected count of a cell.
  static constexpr double kMinExpected = 5;

  /// The cells of `marginal` (not continuous) for a sample of `sampleSize`
  /// values, with empty counts.
  void SetUp(quorv::GenericRV& marginal, int32_t sampleSize);

  void Add(double v) {
    ++count_[static_cast<size_t>(cellOf_[PieceOf(v)])];
  }

  /// Sum over the cells of (Count - E)^2 / E, E = sampleSize * probability.
  double ChiSquare(int32_t sampleSize) const;

  /// Cells - 1.
  int DegreesOfFreedom() const { return static_cast<int>(prob_.size()) - 1; }

  size_t Cells() const { return prob_.size(); }
  double CellProbability(size_t cell) const { return prob_[cell]; }
  int32_t CellCount(size_t cell) const { return count_[cell]; }

 private:
  struct Piece {
    double upper;  // the last is +infinity
    int32_t cell;  // before pooling: the raw cell, numbered in order of first piece
  };

  size_t PieceOf(double v) const;
  /// Pieces of a discrete marginal: one a support value.
  void DiscretePieces(quorv::GenericRV& marginal);
  /// Pieces of a mixed marginal: an atom [a, a] inside the continuous bin that holds it.
  void MixedPieces(quorv::GenericRV& marginal, int32_t sampleSize);
  /// Merges raw cells, in order, until each expects kMinExpected; fills prob_.
  void Pool(quorv::GenericRV& marginal, int32_t sampleSize);

  std::vector<double> upper_;
  std::vector<int32_t> cellOf_;
  std::vector<double> prob_;
  std::vector<int32_t> count_;
  std::vector<Piece> pieces_;
};

}  // namespace duxel
