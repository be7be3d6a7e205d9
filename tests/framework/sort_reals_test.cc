#include "framework/sort_reals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace quorv {
namespace {

constexpr double kSentinel = -999;  // sits in a[0] and after a[n]; must stay put

/// Sorts values through SortReals in a 1-based array with sentinels around it.
std::vector<double> Sorted(const std::vector<double>& values) {
  std::vector<double> a = {kSentinel};
  a.insert(a.end(), values.begin(), values.end());
  a.push_back(kSentinel);
  SortReals(static_cast<int32_t>(values.size()), a.data());
  EXPECT_EQ(a.front(), kSentinel);
  EXPECT_EQ(a.back(), kSentinel);
  return std::vector<double>(a.begin() + 1, a.end() - 1);
}

TEST(SortRealsTest, SortsSmallAndAwkwardInputs) {
  const std::vector<std::vector<double>> inputs = {
      {},
      {4.5},
      {2, 1},
      {1, 2},
      {3, 1, 2},
      {5, 1, 5, 3, 1},  // duplicates
      {-0.5, -2, 7, -2, 0, 0},
      {1, 2, 3, 4, 5, 6, 7, 8},
      {17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
      {2, 2, 2, 2, 1},
  };
  for (const auto& input : inputs) {
    std::vector<double> expected = input;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Sorted(input), expected) << "n = " << input.size();
  }
}

TEST(SortRealsTest, SortsLongScrambledInputs) {
  // Sizes around the gap changes (2^k − 1 gaps) and the nominal 1000 cells.
  for (int n : {31, 32, 33, 64, 65, 1000, 1500}) {
    std::vector<double> input;
    uint32_t state = 12345;
    for (int i = 0; i < n; ++i) {
      state = state * 1103515245u + 12345u;  // a plain LCG: repeatable scrambling
      input.push_back(static_cast<double>(state >> 20) / 16.0 - 100);
    }
    std::vector<double> expected = input;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Sorted(input), expected) << "n = " << n;
  }
}

}  // namespace
}  // namespace quorv
