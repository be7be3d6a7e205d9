#include "families/discrete/walk_table.h"

#include <algorithm>
#include <utility>

#include "framework/quorv_state.h"
#include "framework/uniform_rv.h"

namespace quorv {
namespace {

/// Whether the running sums never fall, so that the first sum reaching p can
/// be found by bisection; a NaN fails the test as well.
bool NonDecreasing(const std::vector<long double>& sums) {
  long double previous = 0;
  for (long double s : sums) {
    if (!(s >= previous)) return false;
    previous = s;
  }
  return true;
}

}  // namespace

void WalkTable::Build(GenericRV& rv) {
  std::vector<long double> sums;
  sums.reserve(static_cast<size_t>(std::max(rv.NValues, int32_t{0})));
  long double cum = 0;
  for (int32_t i = 1; i <= rv.NValues; ++i) {
    cum += rv.PDF(rv.IthValue(i));
    sums.push_back(cum);
  }
  Adopt(std::move(sums), rv.NValues);
}

void WalkTable::Adopt(std::vector<long double> sums, int32_t lastIndex) {
  Clear();
  if (lastIndex < 1 || static_cast<size_t>(lastIndex) > sums.size() || !NonDecreasing(sums)) return;
  sums_ = std::move(sums);
  lastIndex_ = lastIndex;
}

void WalkTable::Clear() {
  sums_.clear();
  lastIndex_ = 0;
}

int32_t WalkTable::StopIndex(double p) const {
  // The walk's test is cum >= p; a NaN p never passes it, so the last value
  // comes back, as it does when the sums stay below p.
  auto end = sums_.begin() + lastIndex_;
  auto reached = std::partition_point(sums_.begin(), end, [p](long double s) { return !(s >= p); });
  if (reached == end) return lastIndex_;
  return static_cast<int32_t>(reached - sums_.begin()) + 1;
}

double WalkTable::InverseCDF(GenericRV& rv, double p) const {
  if (!Built()) return rv.GenericRV::InverseCDF(p);
  return rv.IthValue(StopIndex(p));
}

double WalkTable::Random(GenericRV& rv) const {
  if (!Built()) return rv.GenericRV::Random();
  return rv.IthValue(StopIndex(StdUniform().Random()));
}

}  // namespace quorv
