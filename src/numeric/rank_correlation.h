// Correlations of ranks: the mid-ranks of a sample, Spearman's rho and
// Kendall's tau-b.
#pragma once

#include <span>
#include <vector>

namespace quorv {

/// Each value's rank, 1 to n, ties sharing the middle of their ranks.
std::vector<double> MidRanks(std::span<const double> values);

/// Pearson's r of two equally long samples (divisor n), 0 when either does not vary.
double PearsonOf(std::span<const double> x, std::span<const double> y);

/// Spearman's rho: Pearson's r of the mid-ranks.
double SpearmanOf(std::span<const double> x, std::span<const double> y);

/// Kendall's tau-b, ties counted as in its definition, in n log n steps by
/// Knight's merge sort (W. R. Knight, "A computer method for calculating
/// Kendall's tau with ungrouped data", JASA 61, 1966); 0 when either sample
/// is all ties.
double KendallOf(std::span<const double> x, std::span<const double> y);

}  // namespace quorv
