// The values of a discrete convolution: every sum of a value of the first
// basis and one of the second, with the product of their probabilities.
#include <algorithm>
#include <utility>

#include "families/derived/basis_values.h"
#include "families/derived/convolution_family.h"
#include "framework/number_string.h"

namespace quorv {
namespace {

constexpr size_t kMaxPairs = 1000000;
/// The values of a discrete basis with their probabilities, each PDF taken at
/// the basis's own value.
std::vector<std::pair<double, long double>> ValuesOf(GenericRV& basis) {
  std::vector<std::pair<double, long double>> values;
  values.reserve(static_cast<size_t>(basis.NValues));
  for (int32_t i = 1; i <= basis.NValues; ++i) {
    double v = basis.IthValue(i);
    values.emplace_back(v, basis.PDF(v));
  }
  return values;
}

}  // namespace

bool BuildDiscreteSums(GenericRV& first, GenericRV& second, DiscreteSums& sums, std::string& problem) {
  if (first.NValues < 1 || second.NValues < 1) {
    problem = "Trying to initialize Convolution distrib. with a basis that has no values.";
    return false;
  }
  if (static_cast<size_t>(first.NValues) * static_cast<size_t>(second.NValues) > kMaxPairs) {
    problem = "Trying to initialize Convolution distrib. with more than " + IntegerString(kMaxPairs) +
              " pairs of values.";
    return false;
  }
  std::vector<std::pair<double, long double>> a = ValuesOf(first);
  std::vector<std::pair<double, long double>> b = ValuesOf(second);
  std::vector<std::pair<double, long double>> pairs;
  pairs.reserve(a.size() * b.size());
  for (const auto& [v, p] : a) {
    for (const auto& [w, q] : b) pairs.emplace_back(v + w, p * q);
  }
  std::stable_sort(pairs.begin(), pairs.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  sums = DiscreteSums{};
  long double running = 0;
  for (const auto& [value, probability] : pairs) {
    if (!sums.Values.empty() && MergesInto(sums.Values.back(), value)) {
      sums.Probabilities.back() += probability;
    } else {
      sums.Values.push_back(value);
      sums.Probabilities.push_back(probability);
    }
  }
  sums.Cumulative.reserve(sums.Probabilities.size());
  for (long double p : sums.Probabilities) {
    running += p;
    sums.Cumulative.push_back(running);
  }
  return true;
}

}  // namespace quorv
