// Every family over a grid of its parameters, across the accepted range and
// past it: each point is refused at Init or gives a sound object. A family
// joins by adding one row.
#include <cmath>
#include <span>
#include <vector>

#include "support/library_test.h"
#include "support/parameter_sweep.h"

namespace quorv::testing {
namespace {

// The normal quantile (and the lognormal one through it) is good to 4.5e-4
// standard deviations, which moves the probability by at most 4.5e-4 * 0.399.
constexpr double kNormalQuantile = 2e-4;

// Values near the ends of the double range and across it, with both signs.
const SweepAxis kExtremeSigned = Values({-1.7e308, -1e308, -1e200, -1e154, -1, -1e-170, -1e-300, 0, 1e-300, 1e-170, 1,
                                         1e154, 1e200, 1e308, 1.7e308});
// Positive scales and rates from the smallest subnormal to the largest double.
const SweepAxis kExtremeScales = Values({4.9e-324, 1e-310, 1e-300, 1e-170, 1e-20, 1e-8, 1, 1e3, 1e5, 1e6, 1e8, 1e20,
                                         1e154, 1e155, 1e300, 1.7e308});

/// Uniform(a, a + |a| w): ranges narrow beside their location.
SweepFactory NarrowUniform() {
  return [](std::span<const double> point) {
    const double a = point[0];
    const double b = a + std::fabs(a) * point[1];
    return TextFactory("Uniform")(std::vector<double>{a, b});
  };
}

// The narrowest uniform accepted, 1e-12 of its location wide, has its
// quantiles on the spacing of doubles there: 2.2e-4 of its range.
constexpr double kSpacingAtNarrowestUniform = 2.5e-4;

std::vector<SweepCase> AllSweeps() {
  return {
      {"Uniform", {SignedLogAxis(1e-3, 1e3), SignedLogAxis(1e-3, 1e3)}, TextFactory("Uniform")},
      {"Exponential", {SignedLogAxis(1e-3, 1e3)}, TextFactory("Exponential")},
      {"Normal", {SignedLogAxis(1e-3, 1e3), SignedLogAxis(1e-3, 1e3)}, TextFactory("Normal"), kNormalQuantile},
      {"Gamma", {Values({-1, 0, 1, 2, 5, 30, 300}), LogAxis(1e-3, 1e2)}, TextFactory("Gamma")},
      {"RNGamma", {Values({-1, 0, 0.1, 0.5, 1, 2.5, 30, 300}), LogAxis(1e-3, 1e2)}, TextFactory("RNGamma")},
      {"ChiSquare", {Values({-1, 0, 1, 2, 4, 30, 300})}, TextFactory("ChiSquare")},
      {"LogNormal", {SignedLogAxis(1e-2, 1e1), LogAxis(1e-2, 3)}, TextFactory("LogNormal"), kNormalQuantile},
      // The edges of the double range: scales whose squares overflow or
      // underflow, shapes far from 1, and the points just past what is accepted.
      {"UniformExtremes", {kExtremeSigned, kExtremeSigned}, TextFactory("Uniform")},
      {"UniformNarrow",
       {Values({-1e300, -1e12, -1e8, -1e-300, 1e-300, 1e8, 1e12, 1e300}), Values({1e-15, 0.9e-12, 1.1e-12, 1e-9})},
       NarrowUniform(), kSpacingAtNarrowestUniform},
      {"ExponentialExtremes", {kExtremeScales}, TextFactory("Exponential")},
      {"NormalExtremes", {kExtremeSigned, kExtremeScales}, TextFactory("Normal"), kNormalQuantile},
      {"GammaExtremes", {Values({1, 2, 1000, 32767, 32768}), kExtremeScales}, TextFactory("Gamma")},
      {"RNGammaExtremes",
       {Values({1e-20, 1e-5, 1e-3, 0.01, 0.04, 0.5, 1e3, 1e5, 1e7, 1.5e7, 1e15, 1e20}), kExtremeScales},
       TextFactory("RNGamma")},
      {"ChiSquareExtremes", {Values({1, 32767, 32768, 1e6})}, TextFactory("ChiSquare")},
      {"LogNormalExtremes",
       {Values({-1e300, -800, -700, -1, 0, 1, 695, 700, 800, 1e300}), Values({1e-300, 1e-20, 1, 20, 26, 30, 50, 1e3})},
       TextFactory("LogNormal"), kNormalQuantile},
  };
}

class ParameterSweepTest : public LibraryTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(ParameterSweepTest, EveryPointIsRefusedOrSound) { EXPECT_TRUE(SweepIsSound(GetParam())); }

INSTANTIATE_TEST_SUITE_P(Families, ParameterSweepTest, ::testing::ValuesIn(AllSweeps()),
                         [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace quorv::testing
