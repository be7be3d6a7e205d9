#include "driver/draw_quantile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "framework/quorv_state.h"
#include "framework/uniform_rv.h"
#include "language/builder.h"
#include "support/library_test.h"
#include "support/probability_files.h"

namespace duxel {
namespace {

class DrawQuantileTest : public quorv::testing::LibraryTest {};

TEST_F(DrawQuantileTest, StepsOfEachKindOfFamily) {
  // The step F(x-), P(X = x) of discrete, transformed and mixed objects, and
  // no step for a continuous one or for a mixture's continuous part. Within
  // 1e-9: the mixed step is read from CDF differences 1e-7 wide.
  struct Case {
    const char* spec;
    double x, below, mass;
  };
  const Case cases[] = {
      // scipy.stats.poisson.cdf(1, 3), scipy.stats.poisson.pmf(2, 3)
      {"Poisson(3)", 2, 0.1991482734714558, 0.22404180765538775},
      // scipy.stats.binom.cdf(4, 5, 0.5), scipy.stats.binom.pmf(5, 5, 0.5): the top value
      {"Binomial(5,0.5)", 5, 0.96875, 0.03125},
      // -2x + 1 = -3 at x = 2, decreasing: below it lie x > 2, scipy.stats.poisson.sf(2, 3)
      {"LinearTrans(Poisson(3),-2,1)", -3, 0.5768099188731566, 0.22404180765538775},
      {"Constant(4)", 4, 0, 1},
      // half the normal below 0, and the constant's atom at 0
      {"Mixture(0.5,Normal(0,1),Constant(0))", 0, 0.25, 0.5},
      // 0.5 * scipy.stats.norm.cdf(0.3) + 0.5: the continuous part has no step
      {"Mixture(0.5,Normal(0,1),Constant(0))", 0.3, 0.8089557110944763, 0},
      {"Mixture(0.25,Exponential(1),Constant(0))", 0, 0, 0.75},  // the atom at the lower end
      // max(Z, 0): P(Z <= 0) = 0.5 sits at 0, nothing below it
      {"Order(2,Normal(0,1),Constant(0))", 0, 0, 0.5},
      {"Normal(0,1)", 0, 0.5, 0},
  };
  for (const Case& c : cases) {
    std::unique_ptr<quorv::GenericRV> rv = quorv::DistributionFromText(c.spec);
    ASSERT_TRUE(rv && rv->Initialized) << c.spec;
    const CdfStep step = CdfStepAt(*rv, c.x);
    EXPECT_NEAR(step.Below, c.below, 1e-9) << c.spec << " at " << c.x;
    EXPECT_NEAR(step.Mass, c.mass, 1e-9) << c.spec << " at " << c.x;
  }
}

TEST_F(DrawQuantileTest, StepsOfTabulatedFamilies) {
  // The tables' own probabilities: a Vals value, and a Bins value (the middle
  // of bin 2 of three on 0..9).
  struct Case {
    const char* family;
    std::string content;
    double x, below, mass;
  };
  const Case cases[] = {
      {"Vals", quorv::testing::ValsFileText({{1, 0.2}, {2.5, 0.5}, {4, 0.3}}), 2.5, 0.2, 0.5},
      {"Bins", quorv::testing::BinsFileText(0, 9, {0.1, 0.3, 0.6}), 4.5, 0.1, 0.3},
  };
  for (const Case& c : cases) {
    std::unique_ptr<quorv::GenericRV> rv = quorv::testing::FromProbabilityFile(c.family, c.content);
    ASSERT_TRUE(rv && rv->Initialized) << c.family;
    const CdfStep step = CdfStepAt(*rv, c.x);
    EXPECT_NEAR(step.Below, c.below, 1e-9) << c.family;  // 6-byte table entries: 12 digits
    EXPECT_NEAR(step.Mass, c.mass, 1e-9) << c.family;
  }
}

TEST_F(DrawQuantileTest, QuantileOfAnAtomLiesInsideItsStep) {
  // Poisson(3) at 2: the step runs from F(1) to F(2) (scipy.stats.poisson.cdf(1, 3), .cdf(2, 3)).
  std::unique_ptr<quorv::GenericRV> rv = quorv::DistributionFromText("Poisson(3)");
  double lowest = 1, highest = 0;
  for (int i = 0; i < 2000; ++i) {
    const double v = QuantileOfDraw(*rv, 2);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  EXPECT_GE(lowest, 0.1991482734714558 - 1e-12);
  EXPECT_LE(highest, 0.42319008112684364 + 1e-12);
  // 2000 uniform draws leave gaps of about 1e-4 of the step at its ends.
  EXPECT_LT(lowest, 0.1991482734714558 + 0.01 * 0.22404180765538775);
  EXPECT_GT(highest, 0.42319008112684364 - 0.01 * 0.22404180765538775);
}

TEST_F(DrawQuantileTest, ContinuousDrawIsItsCdfAndDrawsNothing) {
  std::unique_ptr<quorv::GenericRV> rv = quorv::DistributionFromText("Exponential(2)");
  quorv::ResetQuorvForTests();
  const double v = QuantileOfDraw(*rv, 0.5);
  const double next = quorv::StdUniform().Random();
  quorv::ResetQuorvForTests();
  EXPECT_EQ(v, rv->CDF(0.5));
  EXPECT_EQ(next, quorv::StdUniform().Random());  // the random source did not move
}

}  // namespace
}  // namespace duxel
