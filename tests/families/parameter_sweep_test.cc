// Every family over a grid of its parameters, across the accepted range and
// past it: each point is refused at Init or gives a sound object. A family
// joins by adding one row.
#include <vector>

#include "support/library_test.h"
#include "support/parameter_sweep.h"

namespace quorv::testing {
namespace {

// The normal quantile (and the lognormal one through it) is good to 4.5e-4
// standard deviations, which moves the probability by at most 4.5e-4 * 0.399.
constexpr double kNormalQuantile = 2e-4;

std::vector<SweepCase> AllSweeps() {
  return {
      {"Uniform", {SignedLogAxis(1e-3, 1e3), SignedLogAxis(1e-3, 1e3)}, TextFactory("Uniform")},
      {"Exponential", {SignedLogAxis(1e-3, 1e3)}, TextFactory("Exponential")},
      {"Normal", {SignedLogAxis(1e-3, 1e3), SignedLogAxis(1e-3, 1e3)}, TextFactory("Normal"), kNormalQuantile},
      {"Gamma", {Values({-1, 0, 1, 2, 5, 30, 300}), LogAxis(1e-3, 1e2)}, TextFactory("Gamma")},
      {"RNGamma", {Values({-1, 0, 0.1, 0.5, 1, 2.5, 30, 300}), LogAxis(1e-3, 1e2)}, TextFactory("RNGamma")},
      {"ChiSquare", {Values({-1, 0, 1, 2, 4, 30, 300})}, TextFactory("ChiSquare")},
      {"LogNormal", {SignedLogAxis(1e-2, 1e1), LogAxis(1e-2, 3)}, TextFactory("LogNormal"), kNormalQuantile},
  };
}

class ParameterSweepTest : public LibraryTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(ParameterSweepTest, EveryPointIsRefusedOrSound) { EXPECT_TRUE(SweepIsSound(GetParam())); }

INSTANTIATE_TEST_SUITE_P(Families, ParameterSweepTest, ::testing::ValuesIn(AllSweeps()),
                         [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace quorv::testing
