// The running sums of the discrete walk, kept so that Random and InverseCDF
// find by bisection the value the walk would stop at, without walking.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/generic_rv.h"

namespace quorv {

/// The generic discrete walk adds PDF(IthValue(1)), PDF(IthValue(2)), ... in
/// extended precision and stops at the first value whose running sum reaches
/// p, or at IthValue(NValues) when the sum stays below p. This table holds
/// those running sums, formed in the same order and the same precision, so a
/// search over it stops at the very value the walk stops at.
class WalkTable {
 public:
  /// The walk's running sums over IthValue(1) .. IthValue(NValues) of rv.
  void Build(GenericRV& rv);
  /// Running sums formed by the family (entry i - 1 is the sum through value
  /// i, in the walk's order); they may run past the walk's last index.
  void Adopt(std::vector<long double> sums, int32_t lastIndex);
  void Clear();

  /// False before a Build, and when the sums ever fall (a negative or NaN
  /// probability), where a search could not stand in for the walk.
  bool Built() const { return lastIndex_ > 0; }
  /// The index at which the walk stops for p.
  int32_t StopIndex(double p) const;
  /// The number of running sums held (at least the walk's last index).
  int32_t Size() const { return static_cast<int32_t>(sums_.size()); }
  /// The running sum through value i, 1 <= i <= Size().
  long double SumThrough(int32_t i) const { return sums_[static_cast<size_t>(i - 1)]; }

  /// InverseCDF of the walk: from the table when built, else by the walk.
  double InverseCDF(GenericRV& rv, double p) const;
  /// Random of the walk: one uniform draw, then as InverseCDF.
  double Random(GenericRV& rv) const;

 private:
  std::vector<long double> sums_;
  int32_t lastIndex_ = 0;
};

}  // namespace quorv
