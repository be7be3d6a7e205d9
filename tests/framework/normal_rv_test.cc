#include "framework/normal_rv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "framework/quorv_state.h"
#include "framework/random_source.h"
#include "support/library_test.h"

namespace quorv {
namespace {

using testing::CapturedStderr;

/// The standard normal CDF from the library's complementary error function.
double Phi(double z) { return 0.5 * std::erfc(-z / std::numbers::sqrt2); }

class NormalTest : public testing::LibraryTest {
 protected:
  NormalRV rv;
};

TEST_F(NormalTest, CdfFollowsTheReferenceOnBothBranches) {
  ASSERT_TRUE(rv.Init(0, 1));
  EXPECT_EQ(rv.CDF(0), 0.5);
  // AS 66 is accurate to about 1e-9 relative to the smaller tail; the split
  // between its inner series and its tail fraction is at |z| = 1.28.
  for (double z : {-5.0, -2.5, -1.2800001, -1.28, -0.7, 0.3, 1.0, 1.28, 1.2800001, 2.5, 4.0, 5.5}) {
    double reference = Phi(z);
    double tolerance = std::max(1e-9 * std::min(reference, 1 - reference), 1e-15);
    EXPECT_NEAR(rv.CDF(z), reference, tolerance) << "z = " << z;
  }
}

TEST_F(NormalTest, BranchesAgreeAcrossTheSplit) {
  ASSERT_TRUE(rv.Init(0, 1));
  // Over a step of 1e-7 the CDF rises by phi(1.28) * 1e-7; each branch is
  // within 1e-9 of the truth, so a mismatch shows as a larger jump.
  const double step = 1e-7;
  const double density = std::exp(-0.5 * 1.28 * 1.28) / std::sqrt(2 * std::numbers::pi);
  EXPECT_NEAR(rv.CDF(1.28 + step) - rv.CDF(1.28), density * step, 2e-9);
  EXPECT_NEAR(rv.CDF(-1.28) - rv.CDF(-1.28 - step), density * step, 2e-9);
}

TEST_F(NormalTest, SupportIsCutAtTheTailQuantiles) {
  ASSERT_TRUE(rv.Init(0, 1));
  EXPECT_EQ(rv.FamilyCode, 7);
  EXPECT_NEAR(rv.Max, 5.612001243305505, 1e-14);  // scipy.special.ndtri(0.99999999)
  EXPECT_EQ(rv.Min, -rv.Max);
  EXPECT_EQ(rv.CDF(6), 1);
  EXPECT_EQ(rv.CDF(-6), 0);
  EXPECT_EQ(rv.PDF(6), 0);
  EXPECT_EQ(rv.PDF(-6), 0);
  EXPECT_NEAR(static_cast<double>(rv.PDF(0)), 1 / std::sqrt(2 * std::numbers::pi), 1e-16);
  EXPECT_NEAR(static_cast<double>(rv.PDF(1)), 0.24197072451914337, 1e-16);
}

TEST_F(NormalTest, InverseIsTheQuantileScaledAndShifted) {
  ASSERT_TRUE(rv.Init(0, 1));
  EXPECT_EQ(rv.InverseCDF(0.5), 0);
  // Published table value 1.959964; an approximation good only to 4.4e-4
  // gave 1.960395 here. scipy.special.ndtri(0.975) = 1.959963984540054.
  EXPECT_NEAR(rv.InverseCDF(0.975), 1.959963984540054, 2e-15);
  // 10 + 2 scipy.special.ndtri(p): the scaling keeps the double precision.
  ASSERT_TRUE(rv.Init(10, 2));
  struct Case { double p, x; };
  const Case cases[] = {{0.025, 10 + 2 * -1.959963984540054}, {0.3, 10 + 2 * -0.5244005127080409},
                        {0.9, 10 + 2 * 1.2815515655446004},   {1e-300, 10 + 2 * -37.0470962993612}};
  for (const Case& c : cases) EXPECT_NEAR(rv.InverseCDF(c.p), c.x, 4e-15 * std::fabs(c.x)) << "p = " << c.p;
  double smallest = rv.InverseCDF(std::numeric_limits<double>::denorm_min());
  EXPECT_NEAR(smallest, 10 + 2 * -38.467405617144344, 1e-13);  // scipy.special.ndtri(5e-324)
}

TEST_F(NormalTest, InverseOfTheEndProbabilitiesIsTheSupportEnd) {
  ASSERT_TRUE(rv.Init(2, 3));
  std::string written = CapturedStderr([&] {
    EXPECT_EQ(rv.InverseCDF(1), rv.Max);
    EXPECT_EQ(rv.InverseCDF(0), rv.InverseCDF(LowerTailProb()));
  });
  EXPECT_EQ(written, "");
}

TEST_F(NormalTest, InverseOutsideTheUnitIntervalWarnsAndClamps) {
  ASSERT_TRUE(rv.Init(2, 3));
  const double lowEnd = rv.InverseCDF(LowerTailProb());
  const double highEnd = rv.InverseCDF(UpperTailProb());
  struct Case { double p, expected; };
  for (const Case& c : {Case{-0.5, lowEnd}, Case{1.5, highEnd}, Case{std::nan(""), 2.0}}) {
    double result = 0;
    std::string written = CapturedStderr([&] { result = rv.InverseCDF(c.p); });
    EXPECT_EQ(written, "   Warning from UQuorv1:\n     Illegal probability requested from Normal.InverseCDF\n");
    EXPECT_EQ(Quorv().LastWarning, WarningLevel::kOutsideDomain);
    EXPECT_EQ(result, c.expected) << "p = " << c.p;
  }
}

TEST_F(NormalTest, RefusesSigmaThatIsNotPositive) {
  for (double sigma : {0.0, -1.0}) {
    NormalRV n;
    bool accepted = true;
    std::string written = CapturedStderr([&] { accepted = n.Init(0, sigma); });
    EXPECT_EQ(written,
              "   Warning from UQuorv1:\n     Trying to initialize Normal distrib. with negative/zero standard "
              "deviation.\n");
    EXPECT_FALSE(accepted);
    EXPECT_FALSE(n.Initialized);
    EXPECT_EQ(Quorv().LastWarning, WarningLevel::kRefusedParameters);
  }
  ASSERT_TRUE(rv.Init(-3, 0.25));
  CapturedStderr([&] { EXPECT_FALSE(rv.Init(1, 0)); });
  EXPECT_EQ(rv.Name, "Normal(-3,0.25)");
  EXPECT_EQ(rv.Mu, -3);
  EXPECT_EQ(rv.Sigma, 0.25);
}

TEST_F(NormalTest, ClosedFormMoments) {
  ASSERT_TRUE(rv.Init(10, 2));
  EXPECT_EQ(rv.Mean(), 10);
  EXPECT_EQ(rv.Variance(), 4);
  EXPECT_EQ(rv.RelSkewness(), 0);
  EXPECT_EQ(rv.Kurtosis(), 3);
  EXPECT_EQ(rv.RawMoment(0), 1);
  EXPECT_EQ(rv.RawMoment(1), 10);
  EXPECT_EQ(rv.RawMoment(2), 104);
  for (int k : {-3, -1, 1, 3, 5}) EXPECT_EQ(rv.CenMoment(k), 0) << "k = " << k;
  EXPECT_EQ(rv.CenMoment(0), 1);
  EXPECT_EQ(rv.CenMoment(2), 4);
  EXPECT_EQ(rv.CenMoment(4), 48);
  EXPECT_EQ(rv.MGF(0), 1);
  EXPECT_NEAR(rv.MGF(0.5), std::exp(5.5), 1e-12 * std::exp(5.5));  // exp(theta mu + (theta sigma)^2 / 2)
}

TEST_F(NormalTest, OtherMomentsComeFromIntegration) {
  ASSERT_TRUE(rv.Init(10, 2));
  // E[X^3] = mu^3 + 3 mu sigma^2 and E[(X - mu)^6] = 15 sigma^6; the support
  // cut at 1e-8 leaves about 1e-6 of the third and 5e-5 of the sixth moment.
  EXPECT_NEAR(rv.RawMoment(3), 1120, 1120 * 1e-6);
  EXPECT_NEAR(rv.CenMoment(6), 960, 960 * 2e-4);
}

TEST_F(NormalTest, Names) {
  struct Case { double mu, sigma; const char* name; };
  for (const Case& c : {Case{-3, 0.25, "Normal(-3,0.25)"}, Case{0, 0.001, "Normal(0,0.001)"},
                        Case{100, 15, "Normal(100,15)"}}) {
    NormalRV n;
    ASSERT_TRUE(n.Init(c.mu, c.sigma));
    EXPECT_EQ(n.Name, c.name);
  }
}

TEST_F(NormalTest, RandomIsThePolarMethodOnV2) {
  ASSERT_TRUE(rv.Init(1, 2));
  RandomSource reference;  // the default seeds, as after start-up
  for (int i = 0; i < 5; ++i) {
    long double v2 = 0;
    long double s = 0;
    do {
      long double v1 = reference.SignedReal63();
      v2 = reference.SignedReal63();
      s = v1 * v1 + v2 * v2;
    } while (!(s > 0 && s < 1));
    EXPECT_EQ(rv.Random(), static_cast<double>(1 + 2 * v2 * std::sqrt(-2 * std::log(s) / s)));
  }
  EXPECT_EQ(Quorv().Random.UniformReal63(), reference.UniformReal63());  // nothing carried over
}

TEST_F(NormalTest, ParametersTravelThroughAList) {
  ASSERT_TRUE(rv.Init(-3, 0.25));
  ParameterList list;
  list.Unconstrained = true;
  rv.ReportParameters(list);
  EXPECT_EQ(list.Values[0], -3);
  EXPECT_DOUBLE_EQ(list.Values[1], 0.5);  // Sigma travels as its root above 0

  NormalRV other;
  ASSERT_TRUE(other.Init(0, 1));
  list.FlagCursor = 0;
  list.ValueCursor = 0;
  other.SetParameters(list);
  EXPECT_EQ(other.Name, "Normal(-3,0.25)");

  ParameterList fixedMu;
  fixedMu.FixedFlags[0] = 'F';
  fixedMu.Values[0] = 2;
  other.SetParameters(fixedMu);
  EXPECT_EQ(Quorv().LastWarning, 0);
  EXPECT_EQ(other.Mu, -3);
  EXPECT_EQ(other.Sigma, 2);
}

}  // namespace
}  // namespace quorv
