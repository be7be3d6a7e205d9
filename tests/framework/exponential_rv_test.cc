/*
 * Checks an exponential variable from set-up to parameter exchange: the rates Init refuses, the
 * truncated support it derives, the closed forms inside that support and the random draws. A test
 * needs a successful Init before it asks for values, since support, name and rate come from there.
 * Refusals are judged by the return value and the state left behind, and for a fresh object also
 * by the warning text and the library-wide LastWarning.
 */
#include "framework/exponential_rv.h"

#include <gtest/gtest.h>

#include <cmath>

#include "framework/quorv_state.h"
#include "framework/random_source.h"
#include "support/library_test.h"

namespace quorv {
namespace {

using testing::CapturedStderr;

constexpr const char* kRefusal =
    "   Warning from UQuorv1:\n     Trying to initialize Exponential distrib. with negative rate.\n";

class ExponentialTest : public testing::LibraryTest {
 protected:
  ExponentialRV rv;
};

TEST_F(ExponentialTest, RefusesRatesThatAreNotPositive) {
  // NaN is in the list because it fails every ordered comparison: a check written as rate <= 0
  // would let it through.
  for (double rate : {0.0, -1.0, std::nan("")}) {
    ExponentialRV e;
    bool accepted = true;
    EXPECT_EQ(CapturedStderr([&] { accepted = e.Init(rate); }), kRefusal) << "rate " << rate;
    EXPECT_FALSE(accepted);
    EXPECT_FALSE(e.Initialized);
    EXPECT_EQ(Quorv().LastWarning, WarningLevel::kRefusedParameters);
  }
}

TEST_F(ExponentialTest, RefusedReinitKeepsTheEarlierRate) {
  ASSERT_TRUE(rv.Init(2));
  // An entry is planted so that the zero count below proves the refused Init emptied the cache,
  // while rate and name survive.
  rv.MuIntegralCache.Store(0, 1, 2, 0.1L, 0.5);
  CapturedStderr([&] { EXPECT_FALSE(rv.Init(-1)); });
  EXPECT_TRUE(rv.Initialized);
  EXPECT_EQ(rv.Rate, 2);
  EXPECT_EQ(rv.Name, "Exponential(2)");
  EXPECT_EQ(rv.MuIntegralCache.Count, 0);
}

TEST_F(ExponentialTest, SupportEndsAreTheTailProbabilityAndItsQuantile) {
  ASSERT_TRUE(rv.Init(2));
  EXPECT_EQ(rv.FamilyCode, 4);
  EXPECT_EQ(rv.Min, 1e-8);  // the probability itself, not a quantile
  EXPECT_NEAR(rv.Max, std::log(1e8) / 2, 1e-6);  // about 9.21
  EXPECT_EQ(rv.InverseCDF(1), rv.Max);
  // The upper tail here is 5e-9, less than the 1e-8 cut off, so the unbounded quantile ln(2e8) /
  // 2, about 9.56, gives way to Max.
  EXPECT_EQ(rv.InverseCDF(0.999999995), rv.Max);
  EXPECT_EQ(rv.PDF(0), 0);  // 0 lies below Min
  EXPECT_EQ(rv.CDF(0), 0);
  EXPECT_EQ(rv.CDF(rv.Max), 1);
  EXPECT_EQ(rv.PDF(rv.Max + 1e-9), 0);
}

TEST_F(ExponentialTest, ClosedFormsAtInteriorPoints) {
  ASSERT_TRUE(rv.Init(2));
  // F(x) = 1 - exp(-2x), f(x) = 2 exp(-2x): at x = 0.5 the exponent is -1.
  const double atHalf = 1 - std::exp(-1.0);
  EXPECT_NEAR(rv.CDF(0.5), atHalf, 1e-15);
  EXPECT_NEAR(static_cast<double>(rv.PDF(0.5)), 2 * std::exp(-1.0), 1e-15);
  EXPECT_NEAR(rv.InverseCDF(atHalf), 0.5, 1e-14);
  // -ln(1 - p) / 2 = (p + p^2 / 2 + ...) / 2: a small p keeps its digits.
  EXPECT_NEAR(rv.InverseCDF(1e-12), 0.5e-12 * (1 + 0.5e-12), 1e-27);
  EXPECT_EQ(rv.InverseCDF(0), 0);
}

TEST_F(ExponentialTest, SummaryMeasures) {
  ASSERT_TRUE(rv.Init(2));
  EXPECT_EQ(rv.Mean(), 0.5);
  EXPECT_EQ(rv.Variance(), 0.25);
  EXPECT_EQ(rv.RelSkewness(), 2);
  // This is the plain fourth standardized moment; the excess form would give 6.
  EXPECT_EQ(rv.Kurtosis(), 9);
}

TEST_F(ExponentialTest, Names) {
  struct Case { double rate; const char* name; };
  for (const Case& c : {Case{0.5, "Exponential(0.5)"}, Case{2.5, "Exponential(2.5)"}, Case{1, "Exponential(1)"}}) {
    ExponentialRV e;
    ASSERT_TRUE(e.Init(c.rate));
    EXPECT_EQ(e.Name, c.name);
  }
}

TEST_F(ExponentialTest, RandomIsMinusLogOfEachUniformReal63) {
  ASSERT_TRUE(rv.Init(2.5));
  RandomSource reference;  // the default seeds, as after start-up
  for (int i = 0; i < 5; ++i) {
    // Both generators must advance by one uniform per pass; an extra draw in Random would shift
    // every later comparison.
    double expected = static_cast<double>(-std::log(reference.UniformReal63()) / 2.5);
    EXPECT_EQ(rv.Random(), expected);
  }
}

TEST_F(ExponentialTest, RateTravelsThroughAList) {
  ASSERT_TRUE(rv.Init(2.5));
  ParameterList list;
  list.Unconstrained = true;
  rv.ReportParameters(list);
  EXPECT_DOUBLE_EQ(list.Values[0], std::sqrt(2.5));  // the rate travels above 0

  ExponentialRV other;
  ASSERT_TRUE(other.Init(1));
  // Reporting and setting walk the same list, so both cursors go back to the start before it is
  // read.
  list.FlagCursor = 0;
  list.ValueCursor = 0;
  other.SetParameters(list);
  EXPECT_EQ(Quorv().LastWarning, 0);
  EXPECT_DOUBLE_EQ(other.Rate, 2.5);

  ParameterList fixed;
  fixed.FixedFlags[0] = 'F';
  other.ReportParameters(fixed);
  EXPECT_EQ(fixed.ValueCursor, 0);
  fixed.FlagCursor = 0;
  other.SetParameters(fixed);
  EXPECT_DOUBLE_EQ(other.Rate, 2.5);
  EXPECT_EQ(Quorv().LastWarning, 0);
}

}  // namespace
}  // namespace quorv
