// The stretch a picture shows of one variable, and its ticks.
#include "plot/axis_range.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "language/builder.h"
#include "support/library_test.h"

namespace duxel::plot {
namespace {

using quorv::testing::LibraryTest;

TEST(AxisRangeTest, TicksAreRoundStepsAboutFiveOfThemInsideTheRange) {
  struct Case {
    AxisRange range;
    std::vector<double> ticks;
  };
  const Case kCases[] = {
      {{45, 150}, {60, 80, 100, 120, 140}},  // step 20 gives 5; 50 would give 2
      {{-2.7, 3.1}, {-2, -1, 0, 1, 2, 3}},
      {{0, 1}, {0, 0.2, 0.4, 0.6, 0.8, 1}},  // the ends themselves are ticks
      {{1e-6, 4.4e-6}, {1e-6, 2e-6, 3e-6, 4e-6}},
      {{-0.3, -0.1}, {-0.3, -0.25, -0.2, -0.15, -0.1}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.range.Lo << ".." << c.range.Hi);
    const std::vector<double> ticks = TicksOf(c.range);
    // Has to stop the test on a mismatch, because the loop below indexes both lists by the size of
    // one.
    ASSERT_EQ(ticks.size(), c.ticks.size());
    // The tolerance grows with the range, so the ticks near 1e-6 are held to the same relative
    // accuracy as those near 100.
    for (size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], c.ticks[i], 1e-12 * c.range.Width());
  }
}

class RangeOfTest : public LibraryTest {};

TEST_F(RangeOfTest, IsTheSamplesSpanUnlessATailReachesFarPastTheMarginalsQuantiles) {
  auto normal = quorv::DistributionFromText("Normal(0,1)");
  const std::vector<double> moderate = {-1.5, 0.2, 2.5};
  const AxisRange plain = RangeOf(moderate, *normal);
  // The quantiles of Normal(0,1) at 0.001 and 0.999 are about -3.09 and 3.09, which puts the
  // limits near -6.18 and 6.18. The samples lie within them, so their span is kept exactly.
  EXPECT_EQ(plain.Lo, -1.5);
  EXPECT_EQ(plain.Hi, 2.5);

  // Cauchy(0,1): the p quantile is tan(pi (p - 1/2)); the range stops half
  // the distance between the 0.001 and 0.999 quantiles beyond each.
  auto cauchy = quorv::DistributionFromText("Cauchy(0,1)");
  const double q999 = std::tan(std::numbers::pi * 0.499);
  const std::vector<double> wild = {-3e6, 0.5, 1e7};
  const AxisRange cut = RangeOf(wild, *cauchy);
  // The quantiles lie at -q999 and q999, about 318.3 from 0. Half their distance is q999 again, so
  // the limits are twice that, about 636.6, far inside the samples.
  EXPECT_NEAR(cut.Hi, 2 * q999, 1e-6 * q999);
  EXPECT_NEAR(cut.Lo, -2 * q999, 1e-6 * q999);
}

TEST_F(RangeOfTest, OneRepeatedValueGetsARangeAroundIt) {
  auto normal = quorv::DistributionFromText("Normal(5,1)");
  const std::vector<double> same = {5, 5, 5};
  const AxisRange r = RangeOf(same, *normal);
  EXPECT_EQ(r.Lo, 4.5);
  EXPECT_EQ(r.Hi, 5.5);
  const std::vector<double> big = {200, 200};
  auto wide = quorv::DistributionFromText("Normal(200,1e-300)");
  const AxisRange rBig = RangeOf(big, *wide);
  // A spread of 1e-300 vanishes when added to 200 in double precision, so the quantiles cannot
  // widen the range; it must still have a width above zero.
  EXPECT_LT(rBig.Lo, 200);
  EXPECT_GT(rBig.Hi, 200);
}

}  // namespace
}  // namespace duxel::plot
