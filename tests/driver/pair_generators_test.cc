#include "driver/pair_generators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "driver/bivariate_methods.h"
#include "driver/method_fixture.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "language/builder.h"
#include "support/library_test.h"

namespace duxel {
namespace {

using testing::Exponential;
using testing::MakeState;
using testing::Normal;
using testing::Uniform;

class PairGeneratorsTest : public quorv::testing::LibraryTest {};

/// A uniform marginal whose CDF is 1 at every value drawn.
class TopQuantileRV : public quorv::UniformRV {
 public:
  double CDF(double) override { return 1; }
};

/// Generates `size` pairs and returns them.
std::vector<std::pair<double, double>> Generate(DriverState& state, int32_t size) {
  state.Settings.SampleSize = size;
  state.Settings.FreeFormat = true;
  std::ostringstream data;
  ClearMomentSums(state.Sums);
  SetUpFitBins(state.XBins, *state.M.X);
  SetUpFitBins(state.YBins, *state.M.Y);
  // A marginal with atoms is fitted by its cells instead.
  if (state.M.X->Continuous != quorv::kContinuous) state.XCells.SetUp(*state.M.X, size);
  if (state.M.Y->Continuous != quorv::kContinuous) state.YCells.SetUp(*state.M.Y, size);
  PairEmitter emitter(state, data);
  switch (state.Settings.Structure) {
    case BivariateStructure::NOR: GenerateNormalPairs(state, emitter); break;
    case BivariateStructure::MIX: GenerateMixturePairs(state, emitter); break;
    case BivariateStructure::BAN: GenerateBandsPairs(state, emitter); break;
  }
  std::vector<std::pair<double, double>> pairs;
  std::istringstream in(data.str());
  for (double x, y; in >> x >> y;) pairs.emplace_back(x, y);
  return pairs;
}

TEST_F(PairGeneratorsTest, SampleCorrelationMatchesTheStructure) {
  // Continuum values for uniform marginals: NOR (6/pi) asin(rho/2); MIX
  // MatchProb * (+-1); BAN with n bands +-(1 - 1/n^2). With 20000 pairs the
  // standard error of r is at most 0.007; the tolerance is four of those.
  struct Case {
    BivariateStructure structure;
    double controller, expected;
  };
  const Case cases[] = {
      {BivariateStructure::NOR, 0.5, 6 / std::numbers::pi * std::asin(0.25)},
      {BivariateStructure::NOR, 0, 0},
      {BivariateStructure::MIX, -0.5, -0.5},
      {BivariateStructure::MIX, 0.8, 0.8},
      {BivariateStructure::BAN, 2, 0.75},
      {BivariateStructure::BAN, -4, -0.9375},
      {BivariateStructure::BAN, 1, 0},
  };
  for (const Case& c : cases) {
    DriverState state = MakeState(Uniform(0, 1), Uniform(0, 1), c.structure, 0);
    state.Settings.RhoController = c.controller;
    Generate(state, 20000);
    EXPECT_NEAR(ComputePairStatistics(20000, state.Sums).r, c.expected, 0.03)
        << static_cast<int>(c.structure) << " " << c.controller;
  }
}

/// A state whose X is built from a specification, Y Normal(0,1), at `controller`.
DriverState StateWithX(const char* xSpec, BivariateStructure structure, double controller) {
  DriverState state = MakeState(quorv::DistributionFromText(xSpec), Normal(0, 1), structure, 0);
  state.Settings.RhoController = controller;
  return state;
}

TEST_F(PairGeneratorsTest, DiscreteOrMixedXKeepsYsDistribution) {
  // The quantile handed to Y is spread across X's CDF step, so Y is still
  // Normal(0,1): its mean within four standard errors (4 / sqrt(20000)) and
  // its fit test passing. Taking the top of the step gave Poisson(3) under
  // MIX 1 a Y of 13 values and a mean of 0.31.
  struct Case {
    const char* x;
    BivariateStructure structure;
    double controller;
  };
  const Case cases[] = {
      {"Poisson(3)", BivariateStructure::MIX, 1},
      {"Poisson(3)", BivariateStructure::BAN, 4},
      {"Binomial(5,0.5)", BivariateStructure::MIX, -0.8},
      {"Binomial(5,0.5)", BivariateStructure::BAN, -2.5},
      {"Mixture(0.5,Normal(0,1),Constant(0))", BivariateStructure::MIX, 1},
  };
  constexpr int32_t kPairs = 20000;
  for (const Case& c : cases) {
    DriverState state = StateWithX(c.x, c.structure, c.controller);
    Generate(state, kPairs);
    const PairStatistics s = ComputePairStatistics(kPairs, state.Sums);
    EXPECT_NEAR(s.MeanY, 0, 4 / std::sqrt(kPairs)) << c.x << " " << c.controller;
    EXPECT_GT(FitPValue(ChiSquareOf(state.YBins, kPairs)), 0.001) << c.x << " " << c.controller;
  }
}

TEST_F(PairGeneratorsTest, DiscreteXPairsFollowTheCoupling) {
  // Poisson(3) with Normal(0,1): the sample r of 100000 pairs within four
  // standard errors of the coupling's correlation. The standard errors, 0.0002
  // (MIX 1) and 0.00085 (BAN 4), are the spread of r over 200 simulated
  // samples of 100000 pairs (numpy). Exact values (scipy): MIX 1 is
  // sum_k k * (norm.pdf(norm.ppf(poisson.cdf(k-1,3))) - norm.pdf(norm.ppf(poisson.cdf(k,3)))) / sqrt(3);
  // BAN 4 sums, over the four bands, E[X; V in band] * E[Y | band] / sqrt(3),
  // V uniform across each step of X's CDF.
  struct Case {
    BivariateStructure structure;
    double controller, expected, tolerance;
  };
  const Case cases[] = {
      {BivariateStructure::MIX, 1, 0.974485325126901, 0.0008},
      {BivariateStructure::BAN, 4, 0.835718486966769, 0.0034},
  };
  constexpr int32_t kPairs = 100000;
  for (const Case& c : cases) {
    DriverState state = StateWithX("Poisson(3)", c.structure, c.controller);
    Generate(state, kPairs);
    EXPECT_NEAR(ComputePairStatistics(kPairs, state.Sums).r, c.expected, c.tolerance) << c.controller;
  }
}

TEST_F(PairGeneratorsTest, DiscreteXMixtureSampleAgreesWithTheGrid) {
  // What COM reports for MIX is what GEN then generates: the grid at 2000
  // steps lies within 1e-5 of the exact 0.974485 (numpy: corrcoef of
  // poisson.ppf(p, 3) and norm.ppf(p) on the grid), well inside the
  // tolerance of four standard errors of r at 100000 pairs.
  DriverState state = StateWithX("Poisson(3)", BivariateStructure::MIX, 1);
  state.Settings.ApproxSteps = 2000;
  std::ostringstream report;
  const double grid = MixtureMethodCorrelation(state, report);
  Generate(state, 100000);
  EXPECT_NEAR(ComputePairStatistics(100000, state.Sums).r, grid, 0.0008);
}

/// The data text of `pairs` pairs drawn from the default seeds by the steps of
/// each structure, in their documented order, with the library's own objects.
std::string ReplayedDraws(DriverState& state, int pairs) {
  quorv::ResetQuorvForTests();
  quorv::GenericRV& x = *state.M.X;
  quorv::GenericRV& y = *state.M.Y;
  const double c = state.Settings.RhoController;
  std::string text;
  for (int t = 0; t < pairs; ++t) {
    double xv = 0, yv = 0;
    switch (state.Settings.Structure) {
      case BivariateStructure::NOR: {
        const double z1 = quorv::StdNormal().Random();
        const double z2 = quorv::StdNormal().Random();
        const double zy = c * z1 + std::sqrt(1 - c * c) * z2;
        if (state.M.BothNormal) {
          xv = z1 * x.SD() + x.Mean();
          yv = zy * y.SD() + y.Mean();
        } else {
          xv = x.InverseCDF(quorv::StdNormal().CDF(z1));
          yv = y.InverseCDF(quorv::StdNormal().CDF(zy));
        }
        break;
      }
      case BivariateStructure::MIX: {
        xv = x.Random();
        if (quorv::StdUniform().Random() <= std::fabs(c)) {
          const double v = x.CDF(xv);
          yv = y.InverseCDF(c < 0 ? 1 - v : v);
        } else {
          yv = y.Random();
        }
        break;
      }
      case BivariateStructure::BAN: {  // |NBands| 2.5 here: 2 bands with probability 0.5, else 3
        const double bw = quorv::StdUniform().Random() > 0.5 ? 1.0 / 3 : 0.5;
        xv = x.Random();
        const double v = c < 0 ? 1 - x.CDF(xv) : x.CDF(xv);
        const double lo = std::trunc(v / bw) * bw;
        yv = y.InverseCDF(lo + quorv::StdUniform().Random() * bw);
        break;
      }
    }
    text += quorv::NumberString(xv) + " " + quorv::NumberString(yv) + "\n";
  }
  return text;
}

TEST_F(PairGeneratorsTest, DrawsFollowTheDocumentedOrder) {
  // The same seeds must give the same pairs as the documented steps; any other
  // order of draws gives other values.
  struct Case {
    BivariateStructure structure;
    double controller;
    bool normals;
  };
  const Case cases[] = {{BivariateStructure::NOR, 0.6, false}, {BivariateStructure::NOR, -0.3, true},
                        {BivariateStructure::MIX, -0.7, false}, {BivariateStructure::BAN, 2.5, false},
                        {BivariateStructure::BAN, -2.5, false}};
  for (const Case& c : cases) {
    DriverState state = c.normals ? MakeState(Normal(10, 2), Normal(-1, 0.5), c.structure, 0)
                                  : MakeState(Uniform(0, 1), Exponential(2), c.structure, 0);
    state.Settings.RhoController = c.controller;
    state.Settings.SampleSize = 40;
    state.Settings.FreeFormat = true;
    quorv::ResetQuorvForTests();
    ClearMomentSums(state.Sums);
    SetUpFitBins(state.XBins, *state.M.X);
    SetUpFitBins(state.YBins, *state.M.Y);
    std::ostringstream data;
    PairEmitter emitter(state, data);
    switch (c.structure) {
      case BivariateStructure::NOR: GenerateNormalPairs(state, emitter); break;
      case BivariateStructure::MIX: GenerateMixturePairs(state, emitter); break;
      case BivariateStructure::BAN: GenerateBandsPairs(state, emitter); break;
    }
    EXPECT_EQ(data.str(), ReplayedDraws(state, 40)) << static_cast<int>(c.structure) << " " << c.controller;
  }
}

TEST_F(PairGeneratorsTest, TwoNormalsArePlainBivariateNormal) {
  // Without quantile transforms each y is exactly rho*z1 + s*z2 scaled, so the
  // pairs lie on the marginals' own scale.
  DriverState state = MakeState(Normal(10, 2), Normal(-1, 0.5), BivariateStructure::NOR, 0);
  ASSERT_TRUE(state.M.BothNormal);
  state.Settings.RhoController = -0.6;
  Generate(state, 20000);
  PairStatistics s = ComputePairStatistics(20000, state.Sums);
  EXPECT_NEAR(s.MeanX, 10, 0.06);  // 4 standard errors
  EXPECT_NEAR(std::sqrt(s.VarY), 0.5, 0.01);
  EXPECT_NEAR(s.r, -0.6, 0.03);
}

TEST_F(PairGeneratorsTest, NegativeMatchProbPairsOppositeQuantiles) {
  // MatchProb -1: every y is Y's quantile at 1 - F(x): for two uniforms, y = 1 - x.
  DriverState state = MakeState(Uniform(0, 1), Uniform(0, 1), BivariateStructure::MIX, 0);
  state.Settings.RhoController = -1;
  for (auto [x, y] : Generate(state, 200)) EXPECT_NEAR(x + y, 1, 1e-4) << x;  // at least four printed decimals
}

TEST_F(PairGeneratorsTest, QuantileOfOneUsesTheLastBand) {
  for (double nBands : {4.0, 4.5}) {
    auto x = std::make_unique<TopQuantileRV>();
    x->Init(0, 1);
    DriverState state = MakeState(std::move(x), Uniform(0, 1), BivariateStructure::BAN, 0);
    state.Settings.RhoController = nBands;
    for (auto [xv, y] : Generate(state, 200)) {
      EXPECT_GE(y, 0.75) << nBands;  // the last of 4 (or of 5) bands
      EXPECT_LE(y, 1) << nBands;
    }
  }
}

TEST_F(PairGeneratorsTest, MirroredBandsOfTheTopQuantileUseTheFirstBand) {
  auto x = std::make_unique<TopQuantileRV>();
  x->Init(0, 1);
  DriverState state = MakeState(std::move(x), Exponential(1), BivariateStructure::BAN, 0);
  state.Settings.RhoController = -2;
  const double median = std::log(2.0);
  for (auto [xv, y] : Generate(state, 200)) EXPECT_LE(y, median + 1e-6);
}

}  // namespace
}  // namespace duxel
