// Every family over a grid of its parameters, across the accepted range and
// past it: each point is refused at Init or gives a sound object. A family
// joins by adding one row.
#include <cstdio>
#include <memory>
#include <string>
#include <span>
#include <vector>

#include "families/continuous/beta_family.h"
#include "language/builder.h"
#include "support/library_test.h"
#include "support/parameter_sweep.h"

namespace quorv::testing {
namespace {

// The normal quantile (and the lognormal one through it) is good to 4.5e-4
// standard deviations, which moves the probability by at most 4.5e-4 * 0.399.
constexpr double kNormalQuantile = 2e-4;

// Shapes from below the smallest accepted (1e-10) to above the largest (1e6).
const SweepAxis kBetaShapes = Values({-1, 0, 1e-11, 1e-10, 1e-4, 0.1, 0.5, 1, 2, 10, 1e3, 1e5, 1e6, 2e6});
// The language takes whole numbers up to 32767 only.
const SweepAxis kFDegrees = Values({-1, 0, 1, 2, 3, 5, 30, 1000, 32767, 32768});
// The search for F's Max stays below 10000. With up to four denominator
// degrees of freedom more than 1e-6 lies beyond, with one up to 0.8%
// (F(32767,1)), and the quantiles above 1 minus that stop at Max.
constexpr double kFCappedMaxLoss = 1e-2;
// t(1), t(2) and t(3) are built on F(1,1..3), whose Max stops at 10000, so
// they end at +-100: beyond that t(1) has 0.32% in each tail, t(3) 1.1e-6.
constexpr double ktCappedMaxLoss = 4e-3;

// Programs may give F any real degrees of freedom; Init takes 1 .. 2000000.
const SweepAxis kFRealDegrees = Values({0.5, 1, 1.5, 7.25, 1e5, 2e6, 3e6});

std::unique_ptr<GenericRV> MakeFDirectly(std::span<const double> point) {
  auto f = std::make_unique<FRV>();
  f->Init(point[0], point[1]);
  return f;
}

/// A composite's specification with each "{}" of the pattern replaced, in
/// order, by one value of the point (17 significant digits), built through
/// the language.
SweepFactory Nested(std::string pattern) {
  return [pattern](std::span<const double> point) {
    std::string text;
    size_t next = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
      if (pattern.compare(i, 2, "{}") == 0 && next < point.size()) {
        char value[32];
        std::snprintf(value, sizeof value, "%.17g", point[next++]);
        text += value;
        ++i;
      } else {
        text += pattern[i];
      }
    }
    return DistributionFromText(text);
  };
}

// Order statistics: indices and sizes from below 1 to past the largest sample.
const SweepAxis kOrderIndices = Values({-1, 0, 1, 2, 3, 4});
const SweepAxis kScales = Values({1e-3, 1, 1e3});

std::vector<SweepCase> AllSweeps() {
  return {
      {"Uniform", {SignedLogAxis(1e-3, 1e3), SignedLogAxis(1e-3, 1e3)}, TextFactory("Uniform")},
      {"Exponential", {SignedLogAxis(1e-3, 1e3)}, TextFactory("Exponential")},
      {"Normal", {SignedLogAxis(1e-3, 1e3), SignedLogAxis(1e-3, 1e3)}, TextFactory("Normal"), kNormalQuantile},
      {"Gamma", {Values({-1, 0, 1, 2, 5, 30, 300}), LogAxis(1e-3, 1e2)}, TextFactory("Gamma")},
      {"RNGamma", {Values({-1, 0, 0.1, 0.5, 1, 2.5, 30, 300}), LogAxis(1e-3, 1e2)}, TextFactory("RNGamma")},
      {"ChiSquare", {Values({-1, 0, 1, 2, 4, 30, 300})}, TextFactory("ChiSquare")},
      {"LogNormal", {SignedLogAxis(1e-2, 1e1), LogAxis(1e-2, 3)}, TextFactory("LogNormal"), kNormalQuantile},
      {"Beta", {kBetaShapes, kBetaShapes}, TextFactory("Beta")},
      {"F", {kFDegrees, Values({-1, 0, 5, 30, 1000, 32767, 32768})}, TextFactory("F")},
      {"FCappedMax", {kFDegrees, Values({1, 2, 3, 4})}, TextFactory("F"), kFCappedMaxLoss},
      {"t", {Values({-1, 0, 4, 5, 10, 100, 1000, 32767, 32768})}, TextFactory("t")},
      {"FRealDegrees", {kFRealDegrees, kFRealDegrees}, MakeFDirectly, kFCappedMaxLoss},
      {"tCappedMax", {Values({1, 2, 3})}, TextFactory("t"), ktCappedMaxLoss},
      {"Weibull",
       {Values({-1, 0, 1e-3, 1e-1, 1, 1e1, 1e3}), Values({-1, 0, 1e-4, 3e-3, 5e-3, 0.01, 0.1, 0.5, 1, 2, 10, 300, 1e4}),
        Values({-1e3, 0, 5})},
       TextFactory("Weibull")},
      {"ExpoNo", {SignedLogAxis(1e-2, 1e3, 1), SignedLogAxis(1e-3, 1e2, 1)}, TextFactory("ExpoNo"), kNormalQuantile},
      {"Laplace", {SignedLogAxis(1e-3, 1e3, 1), SignedLogAxis(1e-3, 1e3, 1)}, TextFactory("Laplace")},
      {"Logistic", {SignedLogAxis(1e-3, 1e3, 1), SignedLogAxis(1e-3, 1e3, 1)}, TextFactory("Logistic")},
      {"Cauchy", {SignedLogAxis(1e-3, 1e3, 1), SignedLogAxis(1e-3, 1e3, 1)}, TextFactory("Cauchy")},
      {"Rayleigh", {SignedLogAxis(1e-3, 1e3)}, TextFactory("Rayleigh")},
      {"ExtremeVal", {SignedLogAxis(1e-3, 1e3, 1), SignedLogAxis(1e-3, 1e3, 1)}, TextFactory("ExtremeVal")},
      {"Cosine", {}, TextFactory("Cosine")},
      {"Convolution", {Values({-1e3, 0}), kScales, kScales}, Nested("Convolution(Normal({},{}),Exponential({}))")},
      {"ConvolutionChain", {kScales, kScales}, Nested("Convolution(Uniform(0,{}),Exponential({}),Normal(0,1))")},
      {"ConvolutionIID", {Values({-1, 0, 1, 2, 3, 20, 21})}, Nested("ConvolutionIID({},Uniform(0,1))")},
      {"ConvolutionIIDScale", {Values({2, 5}), Values({1e-3, 1e3})}, Nested("ConvolutionIID({},Normal(0,{}))")},
      {"Order", {kOrderIndices, kScales}, Nested("Order({},Exponential({}),Exponential(2),Normal(0,1))")},
      {"OrderIID", {Values({-1, 0, 1, 5, 9, 10, 5000, 5001}), Values({-1, 0, 1, 9, 5000, 5001})},
       Nested("OrderIID({},{},Gamma(2,1))")},
      {"OrderIIDScale", {Values({1, 2, 3}), kScales}, Nested("OrderIID({},3,Normal(0,{}))")},
      {"OrdExp", {Values({-1, 0, 1, 2, 5, 6}), Values({0, 1, 5, 5000}), Values({-1, 0, 1e-3, 1, 1e3})},
       Nested("OrdExp({},{},{})")},
      {"OrdBinary", {Values({0, 1, 3, 8, 260, 261}), Values({0, 1, 4, 130, 131}), Values({1, 4, 130})},
       Nested("OrdBinary({},{},Normal(0,1),{},Exponential(1))")},
  };
}

class ParameterSweepTest : public LibraryTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(ParameterSweepTest, EveryPointIsRefusedOrSound) { EXPECT_TRUE(SweepIsSound(GetParam())); }

INSTANTIATE_TEST_SUITE_P(Families, ParameterSweepTest, ::testing::ValuesIn(AllSweeps()),
                         [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace quorv::testing
