#include "driver/bivariate_methods.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "driver/method_fixture.h"
#include "support/library_test.h"
#include "platform/exit_codes.h"

namespace duxel {
namespace {

using quorv::testing::ExitCodeOf;
using testing::Exponential;
using testing::MakeState;
using testing::Normal;
using testing::Uniform;

class BivariateMethodsTest : public quorv::testing::LibraryTest {};

/// A uniform marginal that counts its quantile calls.
class CountingUniformRV : public quorv::UniformRV {
 public:
  double InverseCDF(double p) override {
    ++Calls;
    return quorv::UniformRV::InverseCDF(p);
  }
  long Calls = 0;
};

/// A marginal with a single value: its grid variance is 0.
class PointRV : public quorv::UniformRV {
 public:
  double InverseCDF(double) override { return 0.1; }
};

/// A structure and the RhoController it is evaluated at.
struct StructureCase {
  BivariateStructure structure;
  double controller;
};
const StructureCase kEachStructure[] = {
    {BivariateStructure::NOR, 0.5}, {BivariateStructure::MIX, -0.5}, {BivariateStructure::BAN, 3.5}};

/// The grid correlation of `state` at `controller`; the evaluation must not end the run.
double GridCorrelationOf(DriverState& state, double controller) {
  state.Settings.RhoController = controller;
  std::ostringstream report;
  std::string err;
  double r = 0;
  EXPECT_EQ(ExitCodeOf([&] { r = EvaluateStructure(state, report); }, &err), -1) << err;
  return r;
}

TEST_F(BivariateMethodsTest, EightWorkersGiveEveryDoubleOfOne) {
  // A grid of 700 rows spans two blocks of the parallel loop; ApproxSteps 0
  // builds the tables side by side and integrates X's panels in parallel.
  for (const StructureCase& c : kEachStructure) {
    for (const int32_t steps : {700, 0}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(c.structure)) + " " + std::to_string(steps));
      DriverState one = MakeState(Exponential(2), Uniform(0, 3), c.structure, steps);
      DriverState eight = MakeState(Exponential(2), Uniform(0, 3), c.structure, steps);
      eight.Pool = std::make_shared<WorkerPool>(8);
      EXPECT_EQ(GridCorrelationOf(eight, c.controller), GridCorrelationOf(one, c.controller));
      for (auto [got, expected] : {std::pair{eight.Sums.Sx, one.Sums.Sx}, std::pair{eight.Sums.Sxx, one.Sums.Sxx},
                                   std::pair{eight.Sums.Sy, one.Sums.Sy}, std::pair{eight.Sums.Syy, one.Sums.Syy},
                                   std::pair{eight.Sums.Sxy, one.Sums.Sxy}, std::pair{eight.Stats.CovXY, one.Stats.CovXY},
                                   std::pair{eight.Stats.VarX, one.Stats.VarX}, std::pair{eight.Stats.VarY, one.Stats.VarY}}) {
        EXPECT_EQ(got, expected);
      }
    }
  }
}

TEST_F(BivariateMethodsTest, PairStatisticsOfHandCheckedSums) {
  // Pairs (1,2), (2,4), (3,3): means 2 and 3, variances 2/3, covariance 1/3, r = 1/2.
  MomentSums sums{6, 14, 9, 29, 19};
  PairStatistics s = ComputePairStatistics(3, sums);
  EXPECT_DOUBLE_EQ(s.MeanX, 2);
  EXPECT_DOUBLE_EQ(s.MeanY, 3);
  EXPECT_DOUBLE_EQ(s.VarX, 2.0 / 3);
  EXPECT_DOUBLE_EQ(s.VarY, 2.0 / 3);
  EXPECT_DOUBLE_EQ(s.CovXY, 1.0 / 3);
  EXPECT_DOUBLE_EQ(s.r, 0.5);
}

TEST_F(BivariateMethodsTest, ConstantValuesGiveZeroVarianceNotRoundingNoise) {
  // A million copies of 0.1 leave rounding residue in Sxx - N*Mean^2 (about
  // 4e-13 here); values that never varied must read as variance 0, and r as 0.
  MomentSums sums;
  for (int i = 0; i < 1000000; ++i) {
    const double y = (i % 7) * 0.5;
    sums.Sx += 0.1;
    sums.Sxx += 0.01;
    sums.Sy += y;
    sums.Syy += y * y;
    sums.Sxy += 0.1 * y;
  }
  PairStatistics s = ComputePairStatistics(1000000, sums, false, true);
  EXPECT_EQ(s.VarX, 0);
  EXPECT_NEAR(s.VarY, 1, 1e-4);  // (i mod 7)/2: variance 4/4 = 1
  EXPECT_EQ(s.r, 0);
}

TEST_F(BivariateMethodsTest, NegativeVarianceFromTheSumsIsZero) {
  // Sums of varying values that cancel below 0: the variance is 0, never a NaN root.
  MomentSums sums{3, 2.9999999999, 3, 3, 3};
  PairStatistics s = ComputePairStatistics(3, sums);
  EXPECT_EQ(s.VarX, 0);
  EXPECT_EQ(s.VarY, 0);
  EXPECT_EQ(s.r, 0);
}

TEST_F(BivariateMethodsTest, NarrowMarginalKeepsItsVariance) {
  // r does not depend on location and scale, so Normal(1000, 0.002) must give
  // what Normal(0, 1) gives. Its variance is 4e-12 of its mean square: tiny, yet
  // the sums resolve r to about 1e-4 (the tolerance allows 1e-3); it is not 0.
  struct Case {
    BivariateStructure structure;
    double controller;
  };
  for (const Case& c : {Case{BivariateStructure::NOR, 0.6}, Case{BivariateStructure::MIX, -0.5},
                        Case{BivariateStructure::BAN, 3}}) {
    DriverState narrow = MakeState(Normal(1000, 0.002), Uniform(0, 1), c.structure, 200);
    DriverState standard = MakeState(Normal(0, 1), Uniform(0, 1), c.structure, 200);
    narrow.Settings.RhoController = standard.Settings.RhoController = c.controller;
    std::ostringstream report;
    std::string err;
    double r = 0;
    ASSERT_EQ(ExitCodeOf([&] { r = EvaluateStructure(narrow, report); }, &err), -1) << err;
    EXPECT_NEAR(r, EvaluateStructure(standard, report), 1e-3) << static_cast<int>(c.structure);
  }
}

TEST_F(BivariateMethodsTest, ScalesWhoseSquaresLeaveTheDoubleRangeGiveTheStandardCorrelation) {
  // Normal(0, 2^k) has exactly 2^k times the quantiles of Normal(0, 1), so
  // every structure must give the very same r, although for |k| near 512 and
  // beyond the plain squares overflow or underflow (r was 0, or the run halted
  // with a zero variance). Powers of two keep the comparison exact.
  for (int exponent : {-600, -565, 512, 600, 1000}) {
    for (const StructureCase& c : kEachStructure) {
      SCOPED_TRACE(::testing::Message() << "2^" << exponent << " structure " << static_cast<int>(c.structure));
      DriverState scaled = MakeState(Normal(0, std::ldexp(1.0, exponent)), Exponential(1), c.structure, 30);
      DriverState standard = MakeState(Normal(0, 1), Exponential(1), c.structure, 30);
      EXPECT_EQ(GridCorrelationOf(scaled, c.controller), GridCorrelationOf(standard, c.controller));
      EXPECT_EQ(scaled.Stats.SDX, std::ldexp(standard.Stats.SDX, exponent));
      EXPECT_EQ(scaled.Stats.MeanY, standard.Stats.MeanY);
    }
  }
}

TEST_F(BivariateMethodsTest, ScalesNearTheEndsOfTheRangeReachTheirCorrelation) {
  // Two normal marginals under NOR on the grid give about NormalRho, whatever
  // their scales: 1e154 and 1e155 square past the largest double, 1e-170 below the smallest.
  for (double sigma : {1e154, 1e155, 1e-170, 1e300}) {
    SCOPED_TRACE(sigma);
    DriverState state = MakeState(Normal(0, sigma), Normal(0, 1), BivariateStructure::NOR, 40);
    EXPECT_NEAR(GridCorrelationOf(state, 0.5), 0.5, 2e-3);
    std::ostringstream report;
    EXPECT_NEAR(CorrelationLimit(state, true, report), 1, 1e-12);
  }
}

TEST_F(BivariateMethodsTest, SpreadsFarBelowTheLocationKeepTheirCorrelation) {
  // Normal(1e8, 10) has a variance 1e-14 of its mean square, and Sxx - N*Mean^2
  // in plain sums lost about 1% of it; Uniform(1e9, 1e9 + 1) lost all of it
  // (the run halted with a zero variance). Shifted by the midpoints of their
  // ranges, the values keep their spread, and r is what Normal(0,1) and
  // Uniform(0,1) give, up to the quantisation of mu + 10 z (1.5e-8 at 1e8).
  for (double mu : {1e8, -1e8, 1e12}) {
    for (const StructureCase& c : kEachStructure) {
      SCOPED_TRACE(::testing::Message() << mu << " structure " << static_cast<int>(c.structure));
      DriverState narrow = MakeState(Normal(mu, 10), Uniform(1e9, 1e9 + 1), c.structure, 30);
      DriverState standard = MakeState(Normal(0, 1), Uniform(0, 1), c.structure, 30);
      EXPECT_NEAR(GridCorrelationOf(narrow, c.controller), GridCorrelationOf(standard, c.controller), 1e-6);
      EXPECT_NEAR(narrow.Stats.SDX, 10 * standard.Stats.SDX, 1e-5);
      EXPECT_NEAR(narrow.Stats.MeanY, 1e9 + standard.Stats.MeanY, 1e-6);
    }
  }
}

TEST_F(BivariateMethodsTest, PairStatisticsComeBackInTheUnitsOfTheValues) {
  // The pairs of PairStatisticsOfHandCheckedSums, summed at 2^-600 and 2^700:
  // means and SDs unscale exactly; the variance of x (2/3 * 2^1200) is past
  // the double range and reads as infinite while its SD stays finite.
  MomentSums sums;
  sums.XFactor = std::ldexp(1.0, -600);
  sums.YFactor = std::ldexp(1.0, 700);
  for (auto [x, y] : {std::pair{1.0, 2.0}, std::pair{2.0, 4.0}, std::pair{3.0, 3.0}}) {
    sums.AddPair(std::ldexp(x, 600), std::ldexp(y, -700));
  }
  PairStatistics s = ComputePairStatistics(3, sums);
  EXPECT_EQ(s.MeanX, std::ldexp(2.0, 600));
  EXPECT_EQ(s.MeanY, std::ldexp(3.0, -700));
  EXPECT_EQ(s.SDX, std::ldexp(std::sqrt(2.0 / 3), 600));
  EXPECT_EQ(s.SDY, std::ldexp(std::sqrt(2.0 / 3), -700));
  EXPECT_TRUE(std::isinf(s.VarX));
  EXPECT_DOUBLE_EQ(s.r, 0.5);
}

TEST_F(BivariateMethodsTest, LimitsOfTwoUniformsAreOneAndMinusOne) {
  DriverState state = MakeState(Uniform(0, 1), Uniform(-3, 5), BivariateStructure::NOR, 200);
  std::ostringstream report;
  EXPECT_NEAR(CorrelationLimit(state, true, report), 1, 1e-12);  // rounding only
  EXPECT_NEAR(CorrelationLimit(state, false, report), -1, 1e-12);
  EXPECT_EQ(report.str(),
            "Maximum correlation, ApproxSteps =  1.0000 200\n"
            "Minimum correlation, ApproxSteps = -1.0000 200\n");
}

TEST_F(BivariateMethodsTest, MaximumOfExponentialAndUniformApproachesClosedForm) {
  // Comonotone Exponential(1) and Uniform(0,2): r = sqrt(3)/2. The midpoint grid
  // misses part of the exponential's log tail: about 7e-3 at M = 200, 1e-3 at M = 2000.
  DriverState state = MakeState(Exponential(1), Uniform(0, 2), BivariateStructure::NOR, 2000);
  std::ostringstream report;
  EXPECT_NEAR(CorrelationLimit(state, true, report), std::sqrt(3.0) / 2, 2e-3);
  EXPECT_NEAR(CorrelationLimit(state, false, report), -std::sqrt(3.0) / 2, 2e-3);
}

TEST_F(BivariateMethodsTest, NormalMethodOfTwoUniformsFollowsArcsineLaw) {
  // For uniform marginals the NOR correlation is (6/pi) asin(rho/2). The grid's
  // tail cells cost about 3e-4 at M = 200 (it shrinks as M grows).
  for (double rho : {-0.9, -0.4, 0.0, 0.3, 0.8, 1.0}) {
    DriverState state = MakeState(Uniform(0, 1), Uniform(2, 3), BivariateStructure::NOR, 200);
    state.Settings.RhoController = rho;
    std::ostringstream report;
    EXPECT_NEAR(NormalMethodCorrelation(state, report), 6 / std::numbers::pi * std::asin(rho / 2), 1e-3)
        << "rho " << rho;
  }
}

TEST_F(BivariateMethodsTest, NormalMethodOfTwoNormalsReturnsRho) {
  // Both axes use the same normal quantile grid, so its truncated tails cancel
  // between covariance and variances; what is left at M = 200 is below 1e-6.
  for (double rho : {-0.7, 0.25, 0.95}) {
    DriverState state = MakeState(Normal(1, 2), Normal(-3, 0.5), BivariateStructure::NOR, 200);
    state.Settings.RhoController = rho;
    std::ostringstream report;
    EXPECT_NEAR(NormalMethodCorrelation(state, report), rho, 1e-5) << "rho " << rho;
  }
}

TEST_F(BivariateMethodsTest, NormalMethodReportLine) {
  DriverState state = MakeState(Uniform(0, 1), Uniform(0, 1), BivariateStructure::NOR, 200);
  state.Settings.RhoController = 0;
  std::ostringstream report;
  NormalMethodCorrelation(state, report);
  // The grid's r is a rounding residue just below zero, and keeps its sign.
  EXPECT_EQ(report.str(), "Normal method: NormalRho, ResultRho, ApproxSteps =  0.0000-0.0000 200\n");
}

TEST_F(BivariateMethodsTest, MixtureIsLinearInMatchProbBetweenTheLimits) {
  DriverState state = MakeState(Exponential(1), Uniform(0, 2), BivariateStructure::MIX, 100);
  std::ostringstream ignored;
  const double rMax = CorrelationLimit(state, true, ignored);
  const double rMin = CorrelationLimit(state, false, ignored);
  struct Case {
    double matchProb, expected;
  };
  const Case cases[] = {{1, rMax}, {0.5, 0.5 * rMax}, {0, 0}, {-0.25, 0.25 * rMin}, {-1, rMin}};
  for (const Case& c : cases) {
    state.Settings.RhoController = c.matchProb;
    std::ostringstream report;
    EXPECT_NEAR(MixtureMethodCorrelation(state, report), c.expected, 1e-12) << "MatchProb " << c.matchProb;
  }
}

TEST_F(BivariateMethodsTest, MixtureWritesTheLimitLineThenItsOwn) {
  DriverState state = MakeState(Uniform(0, 1), Uniform(0, 1), BivariateStructure::MIX, 100);
  state.Settings.RhoController = -0.5;
  std::ostringstream report;
  MixtureMethodCorrelation(state, report);
  EXPECT_EQ(report.str(),
            "Minimum correlation, ApproxSteps = -1.0000 100\n"
            "Mixture method: MatchProb, ResultRho, ApproxSteps =  0.5000-0.5000 100\n");
}

/// The BAN grid correlation of two uniforms with n bands, when n divides M:
/// x is an M-point midpoint grid, y an nM-point one, and y's band mean is the
/// band centre, so the covariance is the variance of the n centres.
struct UniformBandGrid {
  double cov, varX, varY;
  UniformBandGrid(int n, int m)
      : cov((n * n - 1.0) / (12.0 * n * n)),
        varX((1 - 1.0 / (m * m)) / 12),
        varY((1 - 1.0 / (static_cast<double>(n) * n * m * m)) / 12) {}
};

TEST_F(BivariateMethodsTest, BandsOfTwoUniformsMatchTheExactGridValue) {
  constexpr int kSteps = 60;  // divisible by 1..6
  struct Case {
    double nBands;
    int n1;
  };
  for (const Case& c : {Case{1, 1}, Case{2, 2}, Case{2.5, 2}, Case{-2.5, 2}, Case{5.25, 5}, Case{-1, 1}}) {
    DriverState state = MakeState(Uniform(0, 1), Uniform(0, 1), BivariateStructure::BAN, kSteps);
    state.Settings.RhoController = c.nBands;
    const double w1 = 1 - (std::fabs(c.nBands) - c.n1);
    const UniformBandGrid g1(c.n1, kSteps), g2(c.n1 + 1, kSteps);
    const double cov = w1 * g1.cov + (1 - w1) * g2.cov;
    const double varY = w1 * g1.varY + (1 - w1) * g2.varY;
    const double expected = (c.nBands < 0 ? -1 : 1) * cov / std::sqrt(g1.varX * varY);
    std::ostringstream report;
    EXPECT_NEAR(BandsMethodCorrelation(state, report), expected, 1e-12) << "NBands " << c.nBands;  // rounding only
  }
}

TEST_F(BivariateMethodsTest, BandsWithOneBandIsIndependent) {
  DriverState state = MakeState(Exponential(2), Normal(0, 1), BivariateStructure::BAN, 100);
  state.Settings.RhoController = 1;
  std::ostringstream report;
  EXPECT_NEAR(BandsMethodCorrelation(state, report), 0, 1e-12);
  EXPECT_EQ(report.str(), "Bands method: NBands, ResultRho, ApproxSteps =  1.0000 0.0000 100\n");
}

TEST_F(BivariateMethodsTest, BandsReportLineKeepsTheSign) {
  DriverState state = MakeState(Uniform(0, 1), Uniform(0, 1), BivariateStructure::BAN, 60);
  state.Settings.RhoController = -2;
  std::ostringstream report;
  BandsMethodCorrelation(state, report);
  // Two bands: 0.75 on a continuum, 0.75013 on the 60-step grid.
  EXPECT_EQ(report.str(), "Bands method: NBands, ResultRho, ApproxSteps = -2.0000-0.7501 60\n");
}

TEST_F(BivariateMethodsTest, BandCacheServesBandCountsSeenBefore) {
  auto y = std::make_unique<CountingUniformRV>();
  y->Init(0, 1);
  CountingUniformRV* counting = y.get();
  DriverState state = MakeState(Uniform(0, 1), std::move(y), BivariateStructure::BAN, 30);
  std::ostringstream report;

  state.Settings.RhoController = 2.5;  // bands 2 and 3, both new
  const double first = BandsMethodCorrelation(state, report);
  EXPECT_GT(counting->Calls, 0);

  counting->Calls = 0;
  state.Settings.RhoController = 3.5;  // band 3 cached, band 4 new: one band's worth of calls
  BandsMethodCorrelation(state, report);
  EXPECT_EQ(counting->Calls, 30 * 30);

  counting->Calls = 0;
  state.Settings.RhoController = 2.5;
  EXPECT_EQ(BandsMethodCorrelation(state, report), first);
  EXPECT_EQ(counting->Calls, 0);
}

TEST_F(BivariateMethodsTest, BandCountsAboveTheCacheAreEvaluatedEveryTime) {
  auto y = std::make_unique<CountingUniformRV>();
  y->Init(0, 1);
  CountingUniformRV* counting = y.get();
  DriverState state = MakeState(Uniform(0, 1), std::move(y), BivariateStructure::BAN, 20);
  std::ostringstream report;
  state.Settings.RhoController = 150;
  const double first = BandsMethodCorrelation(state, report);
  counting->Calls = 0;
  EXPECT_EQ(BandsMethodCorrelation(state, report), first);
  EXPECT_EQ(counting->Calls, 2 * 20 * 20);
  // 150 bands on a 20-step grid: y falls in x's own thin band, so r is close to 1.
  EXPECT_GT(first, 0.99);
}

TEST_F(BivariateMethodsTest, ZeroVarianceOnTheGridHaltsNamingTheMarginal) {
  struct Case {
    BivariateStructure structure;
    bool pointIsX;
    const char* message;
  };
  const Case cases[] = {
      {BivariateStructure::NOR, true, "The X distribution has zero variance on the grid"},
      {BivariateStructure::MIX, false, "The Y distribution has zero variance on the grid"},
      {BivariateStructure::BAN, false, "The Y distribution has zero variance on the grid"},
  };
  for (const Case& c : cases) {
    auto point = std::make_unique<PointRV>();
    point->Init(0, 1);
    DriverState state = c.pointIsX ? MakeState(std::move(point), Uniform(0, 1), c.structure, 50)
                                   : MakeState(Uniform(0, 1), std::move(point), c.structure, 50);
    state.Settings.RhoController = c.structure == BivariateStructure::BAN ? 2 : 0.5;
    std::ostringstream report;
    std::string err;
    EXPECT_EQ(ExitCodeOf([&] { EvaluateStructure(state, report); }, &err), quorv::kExitCorrelation);
    EXPECT_NE(err.find(std::string(c.message) + ", so its correlation is undefined."), std::string::npos) << err;
    EXPECT_EQ(err.find("nan"), std::string::npos);
  }
}

TEST_F(BivariateMethodsTest, SetBandsSplitsAFractionalCount) {
  BandSetting b = SetBands(2.5);
  EXPECT_EQ(b.N1, 2);
  EXPECT_EQ(b.N2, 3);
  EXPECT_DOUBLE_EQ(b.w1, 0.5);
  EXPECT_DOUBLE_EQ(b.BW1, 0.5);
  EXPECT_DOUBLE_EQ(b.BW2, 1.0 / 3);
}

}  // namespace
}  // namespace duxel
