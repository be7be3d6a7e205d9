// What the order statistics share: the half rule and the values over
// discrete bases.
#include <algorithm>
#include <cmath>

#include "families/derived/basis_values.h"
#include "families/derived/order_family.h"

namespace quorv {

MonotoneNoise ComposedNoise(std::span<GenericRV* const> bases, double sensitivity) {
  double absolute = 0;
  for (const GenericRV* basis : bases) {
    if (basis->CDFNoise.Unknown()) return kUnknownNoise;
    // With sensitivity 3, Absolute 1e-12 and Relative 2e-12, a basis adds 3 * (1e-12 + 1e-12) =
    // 6e-12.
    absolute += sensitivity * (basis->CDFNoise.Absolute + basis->CDFNoise.Relative / 2);
  }
  return {absolute, 0};
}

int16_t SampleCountFrom(double value) {
  // NaN would pass through the clamp, and converting it to an integer is undefined; 0 is a count
  // Init refuses.
  if (std::isnan(value)) return 0;
  return static_cast<int16_t>(std::clamp(std::nearbyint(value), 0.0, 32767.0));
}

HalfRule HalfRuleFor(int32_t i, int32_t n) {
  HalfRule rule;
  // For n = 5 the threshold is 3: i = 2 sums counts 0 to 1 and i = 3 sums 3 to 5.
  rule.UpperHalf = !(i < (n + 1) / 2);
  rule.CountLo = rule.UpperHalf ? i : 0;
  rule.CountHi = rule.UpperHalf ? n : i - 1;
  return rule;
}

void OrderValues::Build(std::span<GenericRV* const> bases) {
  std::vector<double> all;
  for (GenericRV* basis : bases) {
    for (int32_t i = 1; i <= basis->NValues; ++i) all.push_back(basis->IthValue(i));
  }
  std::sort(all.begin(), all.end());
  values_.clear();
  groupTops_.clear();
  for (double v : all) {
    // Compares with the group's lowest value, not the last one merged, so a chain of close values
    // cannot stretch a group indefinitely. The sort above makes that value the lowest.
    if (!values_.empty() && MergesInto(values_.back(), v)) {
      groupTops_.back() = v;
    } else {
      values_.push_back(v);
      groupTops_.push_back(v);
    }
  }
}

double OrderValues::Value(int32_t i) const {
  // Needs at least one value, since the clamp's range is otherwise reversed; callers check Empty
  // first.
  return values_[static_cast<size_t>(std::clamp<int32_t>(i, 1, Count()) - 1)];
}

int32_t OrderValues::IndexOf(double x) const {
  auto at = std::lower_bound(values_.begin(), values_.end(), x);
  // The match is exact: a basis value merged into a lower one returns 0.
  if (at == values_.end() || *at != x) return 0;
  return static_cast<int32_t>(at - values_.begin()) + 1;
}

double OrderValues::Nearest(double x) const {
  auto above = std::lower_bound(values_.begin(), values_.end(), x);
  if (above == values_.begin()) return values_.front();
  if (above == values_.end()) return values_.back();
  double lower = *(above - 1);
  return x - lower <= *above - x ? lower : *above;  // ties go to the lower value
}

long double OrderValues::Probability(GenericRV& rv, int32_t i) const {
  if (i < 1 || i > Count()) return 0;
  size_t k = static_cast<size_t>(i - 1);
  // Differences are taken between group tops, so the probability of every merged value counts
  // towards the value that represents it.
  long double upTo = i == Count() ? 1.0L : rv.CDF(groupTops_[k]);
  long double below = i == 1 ? 0.0L : rv.CDF(groupTops_[k - 1]);
  // Rounding in the two CDF results could otherwise leave a slightly negative difference.
  return std::max(0.0L, upTo - below);
}

}  // namespace quorv
