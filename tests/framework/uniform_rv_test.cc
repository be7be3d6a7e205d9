/*
 * Checks the uniform distribution between Min and Max against closed forms: density, distribution
 * function, inverse, moments, random draws and the passing of parameters through a list. Each test
 * first gives an object its range through Init, which returns false and warns when it refuses one.
 * Refusals and undefined moments show in two places, the text on stderr and Quorv().LastWarning,
 * and the latter keeps its value until something sets it again.
 */
#include "framework/uniform_rv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "framework/quorv_state.h"
#include "framework/random_source.h"
#include "support/library_test.h"

namespace quorv {
namespace {

using testing::CapturedStderr;

constexpr const char* kRefusal =
    "   Warning from UQuorv1:\n     Trying to initialize Uniform distrib. with Min >= Max.\n";

class UniformTest : public testing::LibraryTest {
 protected:
  // Googletest builds a new fixture for each test, so no parameters carry over from one test to
  // the next.
  UniformRV rv;
};

TEST_F(UniformTest, DensityAndDistributionOnTheUnitInterval) {
  ASSERT_TRUE(rv.Init(0, 1));
  struct Case { double x, pdf, cdf; };
  // Both end points carry the density 1/Range; just past Max it is 0.
  const Case cases[] = {{-0.5, 0, 0}, {0, 1, 0}, {0.25, 1, 0.25}, {1, 1, 1}, {1.0000001, 0, 1}, {3, 0, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(rv.PDF(c.x), c.pdf) << "x = " << c.x;
    EXPECT_EQ(rv.CDF(c.x), c.cdf) << "x = " << c.x;
  }
}

TEST_F(UniformTest, InitSetsSupportRangeCodeAndName) {
  struct Case { double min, max; const char* name; };
  const Case cases[] = {{0, 1, "Uniform(0,1)"}, {-1.5, 2, "Uniform(-1.5,2)"}, {0, 1000, "Uniform(0,1000)"}};
  for (const Case& c : cases) {
    UniformRV u;
    ASSERT_TRUE(u.Init(c.min, c.max));
    EXPECT_EQ(u.Name, c.name);
    EXPECT_EQ(u.Min, c.min);
    EXPECT_EQ(u.Max, c.max);
    EXPECT_EQ(u.Range, c.max - c.min);
    EXPECT_EQ(u.FamilyCode, 1);
    EXPECT_TRUE(u.Initialized);
    EXPECT_EQ(u.Continuous, kContinuous);
  }
}

TEST_F(UniformTest, RefusesEmptyOrReversedRangeOnAFreshObject) {
  // Equal bounds are refused as well as reversed ones. The NaN row needs more than the comparison
  // Min >= Max, which is false when either side is NaN.
  const double bounds[][2] = {{2, 2}, {3, 2}, {0, std::nan("")}};
  for (const auto& b : bounds) {
    UniformRV u;
    bool accepted = true;
    EXPECT_EQ(CapturedStderr([&] { accepted = u.Init(b[0], b[1]); }), kRefusal);
    EXPECT_FALSE(accepted);
    EXPECT_FALSE(u.Initialized);
    EXPECT_EQ(Quorv().LastWarning, WarningLevel::kRefusedParameters);
  }
}

TEST_F(UniformTest, SecondRefusedInitKeepsEarlierParametersButEmptiesCaches) {
  ASSERT_TRUE(rv.Init(0, 1000));
  // Entries stored by hand, so that the counts of 0 below show that even a refused Init empties
  // both caches while Min, Max, Range and Name stay.
  rv.IntegralCache.Store(0, 1000, 1, 500);
  rv.CDFIntegralCache.Store(0, 1000, 1, 500);
  CapturedStderr([&] { EXPECT_FALSE(rv.Init(3, 2)); });
  EXPECT_EQ(Quorv().LastWarning, WarningLevel::kRefusedParameters);
  EXPECT_TRUE(rv.Initialized);
  EXPECT_EQ(rv.Name, "Uniform(0,1000)");
  EXPECT_EQ(rv.Min, 0);
  EXPECT_EQ(rv.Max, 1000);
  EXPECT_EQ(rv.Range, 1000);
  EXPECT_EQ(rv.IntegralCache.Count, 0);
  EXPECT_EQ(rv.CDFIntegralCache.Count, 0);
}

// The inverse is Min + p * Range with no check of p: 0.5 gives -1.5 + 1.75 = 0.25, and 1.5 gives
// -1.5 + 5.25 = 3.75, which lies beyond Max.
TEST_F(UniformTest, InverseIsLinearForEveryProbabilityWithoutWarning) {
  ASSERT_TRUE(rv.Init(-1.5, 2));
  std::string written = CapturedStderr([&] {
    EXPECT_EQ(rv.InverseCDF(0), -1.5);
    EXPECT_EQ(rv.InverseCDF(0.5), 0.25);
    EXPECT_EQ(rv.InverseCDF(1), 2);
    EXPECT_EQ(rv.InverseCDF(1.5), 3.75);
  });
  EXPECT_EQ(written, "");
}

TEST_F(UniformTest, RawMomentsMatchTheIntegralOfXToTheK) {
  // Closed forms of (b^(k+1) - a^(k+1)) / ((b - a)(k + 1)); k = -1 is ln|b/a| / (b - a).
  struct Case { double a, b; int k; double expected; };
  // For k = 2 on (-1.5, 2) the form gives (8 + 3.375) / (3.5 * 3) = 11.375 / 10.5. The row from -3
  // to -1 needs the absolute value in the logarithm: ln(1/3) / 2 = -ln(3) / 2. The rows with
  // negative k keep 0 out of the range, so no warning is due.
  const Case cases[] = {
      {-1.5, 2, 0, 1},
      {-1.5, 2, 1, 0.25},
      {-1.5, 2, 2, 11.375 / 10.5},
      {-1.5, 2, 3, 10.9375 / 14},
      {1, std::numbers::e, -1, 1 / (std::numbers::e - 1)},
      {-3, -1, -1, -std::log(3.0) / 2},
      {1, 2, -2, 0.5},
  };
  for (const Case& c : cases) {
    UniformRV u;
    ASSERT_TRUE(u.Init(c.a, c.b));
    EXPECT_NEAR(u.RawMoment(c.k), c.expected, 1e-14) << u.Name << " k = " << c.k;
    EXPECT_EQ(Quorv().LastWarning, 0);
  }
}

TEST_F(UniformTest, NegativePowerMomentOverZeroIsUndefined) {
  // The integral of x^k for k < 0 diverges on a range that touches 0: warning 5, result 0.
  ASSERT_TRUE(rv.Init(0, 1));
  std::string written = CapturedStderr([&] {
    EXPECT_EQ(rv.RawMoment(-1), 0);
    EXPECT_EQ(Quorv().LastWarning, WarningLevel::kUndefinedMeasure);
    // Cleared so that the conditional moment has to set the warning itself.
    Quorv().LastWarning = 0;
    // Here 0 lies inside the interval, not at its end as in the case above.
    EXPECT_EQ(rv.ConditionalRawMoment(-1, 1, -2), 0);
    EXPECT_EQ(Quorv().LastWarning, WarningLevel::kUndefinedMeasure);
  });
  EXPECT_NE(written.find("Warning from UQuorv1:"), std::string::npos);
}

TEST_F(UniformTest, ConditionalMomentUsesTheIntervalUnclipped) {
  ASSERT_TRUE(rv.Init(0, 1));
  EXPECT_DOUBLE_EQ(rv.ConditionalRawMoment(0.2, 0.6, 1), 0.4);
  EXPECT_DOUBLE_EQ(rv.ConditionalRawMoment(-1, 3, 1), 1);  // not the clipped 0.5
  // Only the point 1 of this interval belongs to Uniform(0,1), yet the result is the plain mean of
  // x^2 from 1 to 2, (8 - 1) / 3.
  EXPECT_DOUBLE_EQ(rv.ConditionalRawMoment(1, 2, 2), 7.0 / 3);
  EXPECT_DOUBLE_EQ(rv.ConditionalRawMoment(2, 4, -1), std::log(2.0) / 2);
  EXPECT_EQ(rv.ConditionalRawMoment(0.3, 0.3, 1), 0);  // no interval: no NaN
  // The zeroth moment is 1 even on an interval of no width, where the higher power above gives 0.
  EXPECT_EQ(rv.ConditionalRawMoment(0.3, 0.3, 0), 1);
}

TEST_F(UniformTest, RandomMapsEachUniformReal63OntoTheRange) {
  ASSERT_TRUE(rv.Init(-1.5, 2));
  RandomSource reference;  // the default seeds, as after start-up
  for (int i = 0; i < 5; ++i) {
    // One draw per Random call, scaled in long double and rounded to double once at the end. The
    // exact comparison holds only with the same precision and if Init uses up no draw.
    double expected = static_cast<double>(-1.5L + reference.UniformReal63() * 3.5L);
    EXPECT_EQ(rv.Random(), expected);
  }
}

TEST_F(UniformTest, ParametersTravelThroughAList) {
  ASSERT_TRUE(rv.Init(-1.5, 2));
  ParameterList list;
  list.Unconstrained = true;
  rv.ReportParameters(list);
  EXPECT_EQ(list.Values[0], -1.5);
  // Unconstrained, the second value is the square root of Max - Min = 2 + 1.5, so its square,
  // added to Min, cannot give a Max below Min.
  EXPECT_DOUBLE_EQ(list.Values[1], std::sqrt(3.5));  // Max travels above Min

  UniformRV other;
  ASSERT_TRUE(other.Init(0, 1));
  // Reporting moves both cursors on, so they go back to the start before the same list is read.
  list.FlagCursor = 0;
  list.ValueCursor = 0;
  other.SetParameters(list);
  EXPECT_EQ(Quorv().LastWarning, 0);
  EXPECT_EQ(other.Min, -1.5);
  // Max comes back as -1.5 plus the square of a rounded root, so it is compared with a tolerance,
  // while Min travels unchanged.
  EXPECT_DOUBLE_EQ(other.Max, 2);
  EXPECT_EQ(other.Name, "Uniform(-1.5,2)");
}

TEST_F(UniformTest, FixedParameterIsNeitherReportedNorChanged) {
  ASSERT_TRUE(rv.Init(0, 5));
  ParameterList list;
  list.FixedFlags[0] = 'F';  // Min held fixed
  rv.ReportParameters(list);
  // Only Max takes a slot, so it lands in Values[0] and the value cursor moves by one. Without
  // Unconstrained it is reported as it is, 5.
  EXPECT_EQ(list.ValueCursor, 1);
  EXPECT_EQ(list.Values[0], 5);

  list.FlagCursor = 0;
  list.ValueCursor = 0;
  list.Values[0] = 8;
  rv.SetParameters(list);
  EXPECT_EQ(rv.Min, 0);
  EXPECT_EQ(rv.Max, 8);

  list.FlagCursor = 0;
  list.ValueCursor = 0;
  list.Values[0] = -1;  // below the fixed Min: refused, Uniform(0,8) stays
  CapturedStderr([&] { rv.SetParameters(list); });
  EXPECT_EQ(Quorv().LastWarning, WarningLevel::kRefusedParameters);
  EXPECT_EQ(rv.Name, "Uniform(0,8)");
}

}  // namespace
}  // namespace quorv
