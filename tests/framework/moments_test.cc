// The moment and summary defaults, ComputeFunction and PlotFunction.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/generic_rv.h"
#include "framework/quorv_state.h"
#include "framework/uniform_rv.h"
#include "support/library_test.h"
#include "support/test_families.h"

namespace quorv {
namespace {

using testing::CapturedStderr;
using testing::CdfOnlyRV;

std::string WarningText(const std::string& message) {
  return "   Warning from UQuorv1:\n     " + message + "\n";
}

FunctionArgs Args(std::initializer_list<double> values) {
  FunctionArgs args{};
  size_t i = 1;
  for (double v : values) args[i++] = v;
  args[0] = static_cast<double>(values.size());
  return args;
}

/// Raw moments 0 and 1 and a native third central moment of 2: what the
/// default skewness measures are built from.
class ThirdMomentRV : public GenericRV {
 public:
  ThirdMomentRV() {
    SetNative(FunctionCode::RawMoment);
    SetNative(FunctionCode::CenMoment);
  }
  double RawMoment(int power) override { return power == 2 ? 1 : 0; }
  double CenMoment(int power) override { return power == 3 ? 2 : 0; }
};

using MomentsTest = testing::LibraryTest;

TEST_F(MomentsTest, UniformMeasuresThroughTheDefaults) {
  UniformRV u;
  ASSERT_TRUE(u.Init(0, 1));
  EXPECT_DOUBLE_EQ(u.Mean(), 0.5);
  EXPECT_DOUBLE_EQ(u.Variance(), 1.0 / 12);
  EXPECT_DOUBLE_EQ(u.SD(), std::sqrt(1.0 / 12));
  EXPECT_DOUBLE_EQ(u.Median(), 0.5);
  EXPECT_EQ(u.MMMSD(), 0);
  // The third central moment is formed from raw moments; its cube root turns
  // a 1e-17 residue into about 1e-6.
  EXPECT_NEAR(u.Skewness(), 0, 1e-5);
  EXPECT_NEAR(u.RelSkewness(), 0, 1e-5);
  // c4/c2² = (1/80)/(1/144), by Romberg to 1e-7.
  EXPECT_NEAR(u.Kurtosis(), 1.8, 1e-5);
}

TEST_F(MomentsTest, TestFamiliesHaveTheirClosedFormMoments) {
  struct Case {
    const char* name;
    std::unique_ptr<GenericRV> rv;
    double mean, variance;
  };
  // Nested numerical integrals: 1e-7 on each, a few of them added.
  Case cases[] = {{"cdf only", testing::MakeCdfOnlyRV(), 2.0 / 3, 1.0 / 18},
                  {"pdf only", testing::MakePdfOnlyRV(), 0.4, 0.04},
                  {"discrete table", testing::MakeDiscreteTableRV(), 4.5, 5.05}};
  for (Case& c : cases) {
    EXPECT_NEAR(c.rv->Mean(), c.mean, 1e-6) << c.name;
    EXPECT_NEAR(c.rv->Variance(), c.variance, 1e-6) << c.name;
    EXPECT_NEAR(c.rv->CenMoment(2), c.variance, 1e-6) << c.name;
  }
}

TEST_F(MomentsTest, CdfOnlyRawMomentAddsTheBoundaryTerm) {
  struct Case {
    double a, b;
  };
  // Mean a + 2(b - a)/3 on either side of 0 and across it.
  const Case cases[] = {{2, 5}, {-5, -2}, {-1, 2}};
  for (const Case& c : cases) {
    CdfOnlyRV rv;
    ASSERT_TRUE(rv.Init(c.a, c.b));
    EXPECT_NEAR(rv.RawMoment(1), c.a + 2 * (c.b - c.a) / 3, 1e-6) << c.a;
  }
  CdfOnlyRV rv;
  ASSERT_TRUE(rv.Init(2, 5));
  EXPECT_EQ(rv.RawMoment(1), rv.CDFIntegral(2, 5, 1) + 2);
  // E[X²] = Var + Mean² = 9/18 + 16.
  EXPECT_NEAR(rv.RawMoment(2), 16.5, 1e-5);
}

TEST_F(MomentsTest, DiscreteTableShapeMeasures) {
  auto rv = testing::MakeDiscreteTableRV();
  // Deviations from 4.5 are -3.5, -2.5, -0.5, 2.5 with probabilities 0.1 .. 0.4.
  const double p[] = {0.1, 0.2, 0.3, 0.4};
  const double d[] = {-3.5, -2.5, -0.5, 2.5};
  double c3 = 0, c4 = 0;
  for (int i = 0; i < 4; ++i) {
    c3 += p[i] * std::pow(d[i], 3);
    c4 += p[i] * std::pow(d[i], 4);
  }
  EXPECT_EQ(rv->Median(), 4);
  EXPECT_NEAR(rv->MMMSD(), 0.5 / std::sqrt(5.05), 1e-12);
  EXPECT_NEAR(rv->Skewness(), -std::cbrt(-c3), 1e-12);
  EXPECT_NEAR(rv->RelSkewness(), -std::cbrt(-c3) / std::sqrt(5.05), 1e-12);
  EXPECT_NEAR(rv->Kurtosis(), c4 / (5.05 * 5.05), 1e-12);
}

TEST_F(MomentsTest, DefaultRelSkewnessIsTheCubeRootOverSd) {
  ThirdMomentRV rv;
  EXPECT_NEAR(rv.RelSkewness(), std::cbrt(2.0), 1e-15);
  EXPECT_NEAR(rv.Skewness(), std::cbrt(2.0), 1e-15);
}

TEST_F(MomentsTest, ConditionalMoments) {
  auto rv = testing::MakePdfOnlyRV();
  // On [0, 1] the whole support: the conditional moments are the plain ones.
  EXPECT_NEAR(rv->ConditionalRawMoment(0, 1, 1), 0.4, 1e-6);
  EXPECT_NEAR(rv->ConditionalCenMoment(0, 1, 2), 0.04, 1e-6);
  // Given X <= 0.5 the density is 12u(1-u)²/F(0.5) with F(0.5) = 11/16:
  // E[X; X <= 0.5] = 12(1/24 - 2/64 + 1/160) = 0.2.
  EXPECT_NEAR(rv->ConditionalRawMoment(0, 0.5, 1), 0.2 / (11.0 / 16), 1e-6);
  // No mass between the bounds: 0.
  EXPECT_EQ(rv->ConditionalRawMoment(2, 3, 1), 0);
  EXPECT_EQ(rv->ConditionalCenMoment(2, 3, 2), 0);
}

TEST_F(MomentsTest, PctileSkewComparesTheQuantilesWithTheMedian) {
  CdfOnlyRV rv;
  ASSERT_TRUE(rv.Init(0, 1));
  double a = 0.5, b = std::sqrt(0.75), m = std::sqrt(0.5);  // quantiles √p
  // Three bisections, each within 1e-7.
  EXPECT_NEAR(rv.PctileSkew(0.25), (a + b - 2 * m) / (a - b), 1e-6);

  double result = -1;
  EXPECT_EQ(CapturedStderr([&] { result = rv.PctileSkew(0.5); }), WarningText("PctileSkew"));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Quorv().LastWarning, WarningLevel::kUndefinedMeasure);
}

TEST_F(MomentsTest, HazardAndItsTail) {
  UniformRV u;
  ASSERT_TRUE(u.Init(0, 2));
  EXPECT_DOUBLE_EQ(u.Hazard(1.5), 0.5 / 0.25);
  double result = -1;
  EXPECT_EQ(CapturedStderr([&] { result = u.Hazard(2); }), "");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Quorv().LastWarning, WarningLevel::kNoUpperTail);
}

TEST_F(MomentsTest, AWarningInsideTheMomentsMakesTheShapeMeasuresZero) {
  auto rv = testing::MakePdfOnlyRV();
  // With the tolerances in place the hazard at 0.5 is f/(1 - F) = 1.5/(5/16).
  EXPECT_NEAR(rv->Hazard(0.5), 1.5 / (5.0 / 16), 1e-5);
  EXPECT_EQ(Quorv().LastWarning, 0);

  // Tolerances below 0 can never be met: every integral warns (level 6), so
  // the measures built on the moments and the CDF give 0.
  Quorv().Constants.IntegrationAbsTolerance = -1;
  Quorv().Constants.IntegrationRelTolerance = -1;
  struct Case {
    const char* name;
    std::function<double()> call;
  };
  const Case cases[] = {
      {"Skewness", [&] { return rv->Skewness(); }},
      {"RelSkewness", [&] { return rv->RelSkewness(); }},
      {"Kurtosis", [&] { return rv->Kurtosis(); }},
      {"Hazard", [&] { return rv->Hazard(0.5); }},
  };
  for (const Case& k : cases) {
    rv->ClearCaches();
    Quorv().LastWarning = 0;
    double result = -1;
    CapturedStderr([&] { result = k.call(); });
    EXPECT_EQ(result, 0) << k.name;
    EXPECT_EQ(Quorv().LastWarning, WarningLevel::kNotConverged) << k.name;
  }
}

TEST_F(MomentsTest, LnLikelihoodFloorsImpossiblePoints) {
  UniformRV u;
  ASSERT_TRUE(u.Init(0, 2));
  const std::vector<double> data = {0.5, 1, 3};
  // Two points of density 1/2 and one outside the support, counted as 1e-35.
  EXPECT_NEAR(u.LnLikelihood(data), 2 * std::log(0.5) + std::log(1e-35), 1e-12);
  // ln 1e-35 = -35 ln 10.
  EXPECT_NEAR(u.LnLikelihood(std::vector<double>{-1}), -80.5904782547916, 1e-12);
  EXPECT_EQ(u.LnLikelihood({}), 0);
  EXPECT_EQ(u.ComputeFunction(FunctionCode::LnLikelihood, Args({0.5, 1, 3})), u.LnLikelihood(data));
}

TEST_F(MomentsTest, FitErrors) {
  auto rv = testing::MakeDiscreteTableRV();
  double rel = rv->RelSkewness();
  // Mean, Variance, RelSkewness, then E[X⁴] = Σ p x⁴ = 0.1 + 3.2 + 76.8 + 960.4.
  const std::vector<double> exact = {4.5, 5.05, rel, 1040.5};
  EXPECT_NEAR(rv->MomentError(exact), 0, 1e-18);
  const std::vector<double> off = {5.5, 5.05, rel + 2, 1040.5};
  EXPECT_NEAR(rv->MomentError(off), 1 + 4, 1e-9);

  // Pairs (target probability, point); an odd last entry is not a pair.
  const std::vector<double> pairs = {0.3, 2, 0.5, 4, 0.9};
  EXPECT_NEAR(rv->CDFError(pairs), 0.01, 1e-15);
}

TEST_F(MomentsTest, ComputeFunctionReadsItsArgumentsFromPositionOne) {
  auto rv = testing::MakePdfOnlyRV();
  EXPECT_EQ(rv->ComputeFunction(FunctionCode::ConditionalCenMoment, Args({0, 1, 2})),
            rv->ConditionalCenMoment(0, 1, 2));
  EXPECT_EQ(rv->ComputeFunction(FunctionCode::IntegralX_mutoNxPDF, Args({0, 1, 0.4, 2})),
            static_cast<double>(rv->IntegralX_muToNxPDF(0, 1, 0.4, 2)));
  EXPECT_EQ(rv->ComputeFunction(FunctionCode::CDF, Args({0.3})), rv->CDF(0.3));
  EXPECT_EQ(rv->ComputeFunction(FunctionCode::Maximum, Args({})), 1);
  // Powers round to the nearest integer, ties to even: 2.5 -> 2, 3.5 -> 4.
  EXPECT_EQ(rv->ComputeFunction(FunctionCode::RawMoment, Args({2.5})), rv->RawMoment(2));
  EXPECT_EQ(rv->ComputeFunction(FunctionCode::RawMoment, Args({3.5})), rv->RawMoment(4));
}

TEST_F(MomentsTest, ComputeFunctionRefusesTheMarkers) {
  auto rv = testing::MakePdfOnlyRV();
  for (FunctionCode code : {FunctionCode::UNSPECIFIED, FunctionCode::LastFunction}) {
    double result = -1;
    std::string text = CapturedStderr([&] { result = rv->ComputeFunction(code, Args({0.5})); });
    EXPECT_EQ(text, WarningText("Cannot compute function " + std::string(FunctionName(code))));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Quorv().LastWarning, WarningLevel::kMissingCapability);
  }
}

/// The lines PlotFunction wrote, without the message indent.
std::vector<std::string> PlotLines(GenericRV& rv, double lower, double upper, FunctionCode code) {
  std::istringstream text(CapturedStderr([&] { rv.PlotFunction(lower, upper, code); }));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line.substr(3));
  return lines;
}

TEST_F(MomentsTest, PlotOfACdfFillsTheGrid) {
  auto rv = testing::MakeCdfOnlyRV();
  std::vector<std::string> lines = PlotLines(*rv, 0, 1, FunctionCode::CDF);
  ASSERT_EQ(lines.size(), 20u);  // 19 grid rows and the axis labels
  // F runs from 0 to 1: the scale is [0, 1] and the zero row is the bottom one.
  EXPECT_EQ(lines[0].substr(0, 12), "          1 ");
  EXPECT_EQ(lines[18].substr(0, 12), "          0 ");
  EXPECT_EQ(lines[19], std::string(17, ' ') + "0" + std::string(44, ' ') + std::string(9, ' ') + "1");
  for (int row = 0; row < 19; ++row) ASSERT_EQ(lines[static_cast<size_t>(row)].size(), 72u) << row;
  // Column 1 (F = 0) marks the bottom row, column 60 (F = 1) the top row; a
  // middle row keeps its side bars.
  EXPECT_EQ(lines[18][12], 'x');
  EXPECT_EQ(lines[0][71], 'x');
  EXPECT_EQ(lines[9][12], 'l');
  EXPECT_EQ(lines[9][71], 'l');
  // Every column carries exactly one mark, at row Trunc(18 F(x)) + 1.
  for (int j = 0; j < 60; ++j) {
    double x = j / 59.0;
    int expectedRow = static_cast<int>(std::trunc(18 * x * x)) + 1;
    for (int row = 1; row <= 19; ++row) {
      char cell = lines[static_cast<size_t>(19 - row)][static_cast<size_t>(12 + j)];
      EXPECT_EQ(cell == 'x', row == expectedRow) << "column " << j + 1 << " row " << row;
    }
  }
}

TEST_F(MomentsTest, PlotOfANegativeFunctionPutsTheZeroRowOnTop) {
  UniformRV u;
  ASSERT_TRUE(u.Init(-2, -1));
  std::vector<std::string> lines = PlotLines(u, 0, 1, FunctionCode::InverseCDF);
  ASSERT_EQ(lines.size(), 20u);
  // Quantiles from -2 to -1: YHi = 0, YLo = -2; zero row z = 1 - Trunc(-18) = 19.
  EXPECT_EQ(lines[0].substr(0, 12), "          0 ");
  EXPECT_EQ(lines[0].substr(12), std::string(60, '-'));
  EXPECT_EQ(lines[18].substr(0, 12), "         -2 ");
}

TEST_F(MomentsTest, PlotWithEmptyRangeWarnsAndStillDraws) {
  auto rv = testing::MakeCdfOnlyRV();
  std::vector<std::string> lines = PlotLines(*rv, 0.5, 0.5, FunctionCode::CDF);
  EXPECT_EQ(Quorv().LastWarning, WarningLevel::kRefusedParameters);
  ASSERT_EQ(lines.size(), 22u);
  EXPECT_EQ(lines[0], "Warning from UQuorv1:");
  EXPECT_EQ(lines[1], "  Upper bound fails to exceed lower bound.");
}

}  // namespace
}  // namespace quorv
