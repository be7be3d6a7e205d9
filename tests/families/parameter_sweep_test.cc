// Every family over a grid of its parameters, across the accepted range and
// past it: each point is refused at Init or gives a sound object. A family
// joins by adding one row.
#include <vector>

#include "support/library_test.h"
#include "support/parameter_sweep.h"
#include "support/probability_files.h"

namespace quorv::testing {
namespace {

// The normal quantile (and the lognormal one through it) is good to 4.5e-4
// standard deviations, which moves the probability by at most 4.5e-4 * 0.399.
constexpr double kNormalQuantile = 2e-4;

/// Bins from a file: (Min, Max, NBins) with equal probabilities; a count
/// below 1 is written as such, with one probability line.
SweepFactory BinsFiles() {
  return [](std::span<const double> point) {
    int count = static_cast<int>(point[2]);
    std::string text = BinsFileText(point[0], point[1], std::vector<double>(static_cast<size_t>(std::max(count, 1)), 1.0 / std::max(count, 1)));
    text.replace(text.find('\n') - std::to_string(std::max(count, 1)).size(), std::to_string(std::max(count, 1)).size(),
                 std::to_string(count));
    return FromProbabilityFile("Bins", text);
  };
}

/// Vals from a file: (NValues, Scale): values Scale * (i mod 7 - 3) / 3 in that
/// order, so that they repeat and need sorting, with equal probabilities.
SweepFactory ValsFiles() {
  return [](std::span<const double> point) {
    int count = static_cast<int>(point[0]);
    std::vector<std::pair<double, double>> entries;
    for (int i = 0; i < std::max(count, 1); ++i) entries.emplace_back(point[1] * (i % 7 - 3) / 3, 1.0 / std::max(count, 1));
    std::string text = ValsFileText(entries);
    text.replace(2, std::to_string(entries.size()).size(), std::to_string(count));
    return FromProbabilityFile("Vals", text);
  };
}

std::vector<SweepCase> AllSweeps() {
  return {
      {"Uniform", {SignedLogAxis(1e-3, 1e3), SignedLogAxis(1e-3, 1e3)}, TextFactory("Uniform")},
      {"Exponential", {SignedLogAxis(1e-3, 1e3)}, TextFactory("Exponential")},
      {"Normal", {SignedLogAxis(1e-3, 1e3), SignedLogAxis(1e-3, 1e3)}, TextFactory("Normal"), kNormalQuantile},
      {"Gamma", {Values({-1, 0, 1, 2, 5, 30, 300}), LogAxis(1e-3, 1e2)}, TextFactory("Gamma")},
      {"RNGamma", {Values({-1, 0, 0.1, 0.5, 1, 2.5, 30, 300}), LogAxis(1e-3, 1e2)}, TextFactory("RNGamma")},
      {"ChiSquare", {Values({-1, 0, 1, 2, 4, 30, 300})}, TextFactory("ChiSquare")},
      {"LogNormal", {SignedLogAxis(1e-2, 1e1), LogAxis(1e-2, 3)}, TextFactory("LogNormal"), kNormalQuantile},
      {"Constant", {Values({-1e39, -1.7e38, -1, -1e-40, 0, 1e-3, 0.1, 2, 1e38, 1.7e38, 1e39})}, TextFactory("Constant"),
       1e-6, true},
      {"Poisson", {Values({-1, 0, 1e-9, 1e-3, 0.5, 1, 4.5, 20, 100, 1e3, 1e4, 1e5, 1e6, 1.0000001e6, 1e7})},
       TextFactory("Poisson"), 1e-6, true},
      {"Binomial",
       {Values({-1, 0, 1, 2, 10, 100, 2000, 1e5, 2147483647, 3e9}),
        Values({-0.1, 0, 1e-9, 1e-4, 0.01, 0.3, 0.5, 0.99, 0.9999, 1 - 1e-9, 1, 1.1})},
       TextFactory("Binomial"), 1e-6, true},
      {"Bins",
       {Values({-1e300, -5, 0, 1e-9, 3, 9999999999.99999}), Values({-1, 0, 1e-9, 3, 1e10, 1e300}),
        Values({-1, 0, 1, 2, 7, 10921, 10922})},
       BinsFiles(), 1e-6, true},
      {"Vals", {Values({-1, 0, 1, 2, 50, 10921, 10922}), Values({0, 1e-12, 1, 1e30, 1e38, 1e39})}, ValsFiles(), 1e-6,
       true},
  };
}

class ParameterSweepTest : public LibraryTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(ParameterSweepTest, EveryPointIsRefusedOrSound) { EXPECT_TRUE(SweepIsSound(GetParam())); }

INSTANTIATE_TEST_SUITE_P(Families, ParameterSweepTest, ::testing::ValuesIn(AllSweeps()),
                         [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace quorv::testing
