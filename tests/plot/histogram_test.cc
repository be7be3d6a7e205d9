// A marginal's histogram and what its distribution expects in the same bins.
#include "plot/histogram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numeric>
#include <vector>

#include "language/builder.h"
#include "support/cli_runner.h"
#include "support/library_test.h"
#include "support/test_families.h"

namespace duxel::plot {
namespace {

using quorv::testing::LibraryTest;

class HistogramTest : public LibraryTest {};

/// Sum of the densities times the bin width: the share of probability in the bins.
double Mass(const std::vector<double>& densities, double width) {
  return std::accumulate(densities.begin(), densities.end(), 0.0) * width;
}

TEST_F(HistogramTest, ExpectedDensitiesAreTheDistributionsProbabilitiesOfTheBins) {
  auto normal = quorv::DistributionFromText("Normal(0,1)");
  std::vector<double> values;
  for (int i = 0; i < 1000; ++i) values.push_back(-2 + 4.0 * i / 999);
  const Histogram h = HistogramOf(values, *normal, {-2, 2});
  ASSERT_EQ(h.Count(), 20);  // 2 * 1000^(1/3)
  // The bins reach 3% of the span past each end: Phi(2.12) - Phi(-2.12), as erfc.
  const double reach = 2 + 0.03 * 4;
  EXPECT_NEAR(h.Range.Hi, reach, 1e-12);
  EXPECT_NEAR(Mass(h.Expected, h.BinWidth), 1 - std::erfc(reach / std::sqrt(2.0)), 1e-7);
  // The middle bin, from its own ends.
  const double lo = h.BinLo(10), hi = lo + h.BinWidth;
  const double p = 0.5 * (std::erfc(-hi / std::sqrt(2.0)) - std::erfc(-lo / std::sqrt(2.0)));
  EXPECT_NEAR(h.Expected[10], p / h.BinWidth, 1e-7);
  EXPECT_NEAR(Mass(h.Observed, h.BinWidth), 1, 1e-12);
}

TEST_F(HistogramTest, BinCountFollowsTheSampleSizeWithinTenToSixty) {
  auto normal = quorv::DistributionFromText("Normal(0,1)");
  struct Case {
    size_t n;
    int bins;
  };
  for (const Case& c : {Case{8, 10}, Case{1000, 20}, Case{8000, 40}, Case{100000, 60}}) {
    std::vector<double> values(c.n);
    for (size_t i = 0; i < c.n; ++i) values[i] = static_cast<double>(i) / static_cast<double>(c.n);
    EXPECT_EQ(HistogramOf(values, *normal, {0, 1}).Count(), c.bins) << c.n;
  }
}

TEST_F(HistogramTest, ValuesOutsideTheRangeAreInNoBinButStillCountInTheDensities) {
  auto normal = quorv::DistributionFromText("Normal(0,1)");
  const std::vector<double> values = {0, 0.5, 1, 50};
  const Histogram h = HistogramOf(values, *normal, {0, 1});
  EXPECT_NEAR(Mass(h.Observed, h.BinWidth), 0.75, 1e-12);
}

TEST_F(HistogramTest, ADiscreteMarginalOfFewIntegersGetsUnitBinsAroundThem) {
  // The values 1, 2, 4, 7 with probabilities 0.1, 0.2, 0.3, 0.4.
  auto table = quorv::testing::MakeDiscreteTableRV();
  const std::vector<double> values = {1, 2, 2, 4, 4, 4, 7, 7, 7, 7};
  const Histogram h = HistogramOf(values, *table, {1, 7});
  ASSERT_EQ(h.Count(), 7);
  EXPECT_EQ(h.Range.Lo, 0.5);
  EXPECT_EQ(h.BinWidth, 1);
  const double expected[] = {0.1, 0.2, 0, 0.3, 0, 0, 0.4};
  for (int i = 0; i < 7; ++i) {
    EXPECT_NEAR(h.Expected[static_cast<size_t>(i)], expected[i], 1e-12) << i;
    EXPECT_NEAR(h.Observed[static_cast<size_t>(i)], expected[i], 1e-12) << i;
  }
}

TEST_F(HistogramTest, ADiscreteMarginalIsExpectedAtItsValuesNotWhereItsCdfSteps) {
  // Bins draws the midpoints 5, 15, .., 95, while its CDF steps at the bins'
  // lower edges 0, 10, .., 90: each plot bin must hold its midpoint's probability.
  testing::InTemporaryDirectory here;
  std::ofstream("scores.bins") << "0 100 10\n0.01\n0.02\n0.05\n0.10\n0.17\n0.22\n0.19\n0.13\n0.08\n0.03\n";
  auto bins = quorv::DistributionFromText("Bins(scores.bins)");
  ASSERT_TRUE(bins && bins->Initialized);
  const std::vector<double> values = {5, 55, 55, 95};
  const Histogram h = HistogramOf(values, *bins, {5, 95});
  ASSERT_EQ(h.Count(), 10);
  EXPECT_EQ(h.Range.Lo, 0);
  EXPECT_EQ(h.BinWidth, 10);
  const double probabilities[] = {0.01, 0.02, 0.05, 0.10, 0.17, 0.22, 0.19, 0.13, 0.08, 0.03};
  for (size_t i = 0; i < 10; ++i) EXPECT_NEAR(h.Expected[i] * 10, probabilities[i], 1e-9) << i;
  EXPECT_NEAR(h.Observed[5] * 10, 0.5, 1e-12);
}

}  // namespace
}  // namespace duxel::plot
