/*
 * Measures how two samples move together, by ranks or by counting pairs. The rank route turns each
 * sample into mid-ranks and correlates those. The pair route sorts indices by x, gathers y in that
 * order and lets a merge sort count the inversions, with ties counted from runs in sorted order. y
 * is read at the indices of x, so the samples must be equally long.
 */
#include "numeric/rank_correlation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace quorv {
namespace {

/// Pairs (n - 1 over 2) within the runs of equal values of a sorted sequence.
template <typename Equal>
int64_t TiedPairs(size_t n, Equal equal) {
  int64_t tied = 0;
  for (size_t i = 0; i < n;) {
    size_t j = i + 1;
    while (j < n && equal(i, j)) ++j;
    const auto run = static_cast<int64_t>(j - i);
    // A run of 3 equal values adds 3 * 2 / 2 = 3 pairs, and a run of 1 adds none.
    tied += run * (run - 1) / 2;
    i = j;
  }
  return tied;
}

/// Sorts v by merging and returns the number of swaps (pairs out of order) it took.
int64_t MergeCount(std::vector<double>& v, std::vector<double>& scratch, size_t lo, size_t hi) {
  if (hi - lo < 2) return 0;
  const size_t middle = lo + (hi - lo) / 2;
  int64_t swaps = MergeCount(v, scratch, lo, middle) + MergeCount(v, scratch, middle, hi);
  size_t i = lo, j = middle, k = lo;
  while (i < middle && j < hi) {
    // The strict test takes the left value first on a tie, so equal values never count as swaps.
    if (v[j] < v[i]) {
      // The left half is sorted, so v[j] passes everything still waiting there: merging 2, 5 with
      // 1, 7 adds 2 when the 1 is taken.
      swaps += static_cast<int64_t>(middle - i);
      scratch[k++] = v[j++];
    } else {
      scratch[k++] = v[i++];
    }
  }
  while (i < middle) scratch[k++] = v[i++];
  while (j < hi) scratch[k++] = v[j++];
  std::copy(scratch.begin() + static_cast<std::ptrdiff_t>(lo), scratch.begin() + static_cast<std::ptrdiff_t>(hi),
            v.begin() + static_cast<std::ptrdiff_t>(lo));
  return swaps;
}

}  // namespace

std::vector<double> MidRanks(std::span<const double> values) {
  std::vector<size_t> order(values.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return values[a] < values[b]; });
  std::vector<double> ranks(values.size());
  for (size_t i = 0; i < order.size();) {
    size_t j = i;
    while (j < order.size() && values[order[j]] == values[order[i]]) ++j;
    // Positions are 0-based and ranks start at 1: a tie at positions 1 and 2 has i = 1, j = 3 and
    // gets 3 / 2 + 1 = 2.5.
    const double middle = static_cast<double>(i + j - 1) / 2 + 1;
    for (size_t k = i; k < j; ++k) ranks[order[k]] = middle;
    i = j;
  }
  return ranks;
}

double PearsonOf(std::span<const double> x, std::span<const double> y) {
  const auto n = static_cast<double>(x.size());
  if (x.empty()) return 0;
  long double mx = 0, my = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    mx += x[i];
    my += y[i];
  }
  mx /= n;
  my /= n;
  long double sxx = 0, syy = 0, sxy = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    const long double dx = x[i] - mx, dy = y[i] - my;
    sxx += dx * dx;
    syy += dy * dy;
    sxy += dx * dy;
  }
  // Written as a negation so that NaN sums also give 0.
  if (!(sxx > 0 && syy > 0)) return 0;
  return static_cast<double>(sxy / std::sqrt(sxx * syy));
}

double SpearmanOf(std::span<const double> x, std::span<const double> y) {
  const std::vector<double> rx = MidRanks(x), ry = MidRanks(y);
  return PearsonOf(rx, ry);
}

double KendallOf(std::span<const double> x, std::span<const double> y) {
  const size_t n = x.size();
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), size_t{0});
  // Breaking ties of x by y leaves those pairs in ascending order, so the merge does not count
  // them as discordant.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return x[a] < x[b] || (x[a] == x[b] && y[a] < y[b]); });
  const int64_t tiedX = TiedPairs(n, [&](size_t i, size_t j) { return x[order[i]] == x[order[j]]; });
  const int64_t tiedBoth =
      TiedPairs(n, [&](size_t i, size_t j) { return x[order[i]] == x[order[j]] && y[order[i]] == y[order[j]]; });
  std::vector<double> ys(n), scratch(n);
  for (size_t i = 0; i < n; ++i) ys[i] = y[order[i]];
  // Sorted by x (and y within ties of x), the pairs the merge sort of y must
  // swap are the discordant ones.
  const int64_t discordant = MergeCount(ys, scratch, 0, n);
  // Must come after MergeCount, which leaves ys sorted and so puts equal values side by side.
  const int64_t tiedY = TiedPairs(n, [&](size_t i, size_t j) { return ys[i] == ys[j]; });
  const auto all = static_cast<int64_t>(n) * static_cast<int64_t>(n - (n > 0 ? 1 : 0)) / 2;
  const double untiedX = static_cast<double>(all - tiedX), untiedY = static_cast<double>(all - tiedY);
  if (!(untiedX > 0 && untiedY > 0)) return 0;
  // Pairs tied in both samples were subtracted twice, so they are added back once. For x = 1, 2, 3
  // and y = 1, 3, 2 this is 3 - 2 * 1 = 1, and the result is 1 / 3.
  const auto concordantLessDiscordant = static_cast<double>(all - tiedX - tiedY + tiedBoth - 2 * discordant);
  return concordantLessDiscordant / std::sqrt(untiedX * untiedY);
}

}  // namespace quorv
