// Whole runs whose marginals lie at the ends of the double range: each gives
// its answer without Inf or NaN, or ends with exit 1 and names the limit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/cli_runner.h"

namespace duxel {
namespace {

using testing::CliSandbox;
using ::testing::HasSubstr;
using ::testing::Not;

/// A control file (X, Y, structure, mode, numbers) that must be refused.
struct RefusedRun {
  std::string control;
  std::string reason;  // in the warning on standard error
};

/// The refusal of a support whose ends or width leave the double range.
constexpr const char* kWidthBeyond = "whose range from Min to Max exceeds the largest double (1.8E308)";

TEST(ExtremeParametersCliTest, ParametersPastTheNumericsEndTheRunNamingTheLimit) {
  const std::vector<RefusedRun> runs = {
      {"RNGamma(1e15,1)\nNormal(0,1)\nNOR\nGEN\n0.5 200\n", "N > 1e7"},
      {"Normal(0,1)\nRNGamma(1e20,1)\nNOR\nCOM\n0.5 10\n", "N > 1e7"},
      {"RNGamma(1e-20,1)\nNormal(0,1)\nNOR\nGEN\n0.5 5\n", "over 1e-6 of its mass below 1e-8"},
      {"RNGamma(1e-5,1)\nNormal(0,1)\nNOR\nGEN\n0.5 5\n", "over 1e-6 of its mass below 1e-8"},
      {"Exponential(4.9e-324)\nNormal(0,1)\nNOR\nGEN\n0.5 5\n", "largest draw, 43.67 / Rate, above 1.8e308"},
      {"LogNormal(0,50)\nNormal(0,1)\nNOR\nGEN\n0.5 5\n", "Mu + Sigma^2 above 709"},
      // Supports whose width is no double: they wrote Inf as data with exit 0,
      // and LIM and COM said "zero variance on the grid".
      {"Rayleigh(1e308)\nNormal(0,1)\nNOR\nGEN\n0.5 500\n", kWidthBeyond},
      {"Laplace(0,1e308)\nNormal(0,1)\nNOR\nGEN\n0.5 50\n", kWidthBeyond},
      {"Logistic(0,1e308)\nNormal(0,1)\nNOR\nLIM\n10\n", kWidthBeyond},
      {"ExtremeVal(0,1e308)\nNormal(0,1)\nNOR\nCOM\n0.5 10\n", kWidthBeyond},
      {"Cauchy(0,1e306)\nNormal(0,1)\nNOR\nGEN\n0.5 50\n", kWidthBeyond},
      {"ConvolutionIID(2,Uniform(0,1e308))\nNormal(0,1)\nNOR\nGEN\n0.5 50\n", kWidthBeyond},
      {"ConvolutionIID(3,Exponential(2.5e-307))\nNormal(0,1)\nNOR\nGEN\n0.5 50\n", kWidthBeyond},
      {"Convolution(Uniform(1e308,1.7e308),Uniform(1e308,1.7e308))\nNormal(0,1)\nNOR\nGEN\n0.5 50\n", kWidthBeyond},
      // It wrote only 0, a value the distribution never takes.
      {"Mixture(0.5,Uniform(1e307,1.7e308),Uniform(-1.7e308,-1e307))\nNormal(0,1)\nNOR\nGEN\n0.5 50\n", kWidthBeyond},
      {"Uniform(-1e308,1e308)\nNormal(0,1)\nNOR\nGEN\n0.5 50\n", kWidthBeyond},
  };
  for (const RefusedRun& run : runs) {
    SCOPED_TRACE(run.control);
    CliSandbox box;
    box.Write("t.In", run.control);
    const testing::CliResult result = box.Run({"!t"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_THAT(result.err, HasSubstr(run.reason));
    EXPECT_THAT(result.err, HasSubstr("Halting because: Cannot build the "));
  }
}

TEST(ExtremeParametersCliTest, HugeAndTinyScalesGenerateWithFiniteSummaries) {
  // Values whose squares overflow: the summary shows the distributions' own
  // Sigma and a sample SD that is not 0, never Inf or NaN. (Tiny scales such
  // as 1e-170 are summed as well, but the compact form writes them as 0.)
  for (const char* x : {"Normal(0,1e155)", "Uniform(-8e307,8e307)", "Exponential(1e-300)", "Gamma(2,1e-300)",
                        "LogNormal(700,1)", "Laplace(0,1e300)", "Logistic(0,1e300)", "Rayleigh(1e300)",
                        "ExtremeVal(0,1e300)", "Weibull(1e300,1,0)", "OrdExp(1,3,1e-300)",
                        "Mixture(0.5,Normal(0,1e300),Normal(0,1))", "Convolution(Normal(0,1e300),Normal(0,1))"}) {
    SCOPED_TRACE(x);
    CliSandbox box;
    box.Write("t.In", std::string(x) + "\nNormal(0,1)\nNOR\nGEN\n0.5 50\n");
    const testing::CliResult result = box.Run({"!t"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string report = box.Read("t.Dux");
    for (const char* bad : {"Inf", "NaN", "nan", "inf", "SD =    0\n", "undefined"}) {
      EXPECT_THAT(report, Not(HasSubstr(bad))) << report;
    }
    EXPECT_THAT(box.Read("t.Dat"), Not(HasSubstr("Inf")));
  }
}

TEST(ExtremeParametersCliTest, SupportsWiderThanTheGuidesCellsFindTheirLimits) {
  // The inverse's guide table multiplied the width by its cell index and
  // overflowed; its refinement then split an infinite cell forever (SIGSEGV,
  // an empty report). The correlation limits do not depend on the scale: each
  // must give what the same family at an ordinary scale gives.
  struct ScaledRun {
    const char* huge;
    const char* ordinary;
  };
  const std::vector<ScaledRun> runs = {
      {"Gamma(3,1e-306)", "Gamma(3,1)"},
      {"RNGamma(2.5,1e-305)", "RNGamma(2.5,1)"},
      {"OrdExp(1,3,1e-306)", "OrdExp(1,3,1)"},
      {"Mixture(0.5,Normal(0,1e306),Normal(0,1))", "Mixture(0.5,Normal(0,1e6),Normal(0,1))"},
      {"Mixture(0.5,Uniform(0,1e307),Uniform(0,1))", "Mixture(0.5,Uniform(0,1e7),Uniform(0,1))"},
      {"Convolution(Uniform(0,1e307),Uniform(0,1))", "Convolution(Uniform(0,1e7),Uniform(0,1))"},
      {"ConvolutionIID(2,Uniform(0,1e307))", "ConvolutionIID(2,Uniform(0,1))"},
      {"Order(1,Normal(0,1e306),Uniform(0,1))", nullptr},
      {"OrderIID(2,3,Normal(0,1e306))", "OrderIID(2,3,Normal(0,1))"},
      {"OrdBinary(1,2,Normal(0,1e306),2,Normal(0,1))", nullptr},
  };
  for (const ScaledRun& run : runs) {
    SCOPED_TRACE(run.huge);
    CliSandbox box;
    box.Write("t.In", std::string(run.huge) + "\nNormal(0,1)\nNOR\nLIM\n10\n");
    const testing::CliResult result = box.Run({"!t"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string report = box.Read("t.Dux");
    EXPECT_THAT(report, HasSubstr("Maximum correlation, ApproxSteps = "));
    if (run.ordinary == nullptr) continue;  // a mixture of scales: no ordinary twin
    CliSandbox twin;
    twin.Write("t.In", std::string(run.ordinary) + "\nNormal(0,1)\nNOR\nLIM\n10\n");
    ASSERT_EQ(twin.Run({"!t"}).exitCode, 0);
    EXPECT_EQ(report, twin.Read("t.Dux"));
  }
}

/// A grid run and the report it must write.
struct GridRun {
  std::string control;
  std::string report;
};

TEST(ExtremeParametersCliTest, GridEvaluationsOfExtremeScalesGiveTheCorrelation) {
  // r does not depend on scale: Normal(0, s) against Normal(0, 1) under NOR
  // gives what two standard normals give. It was 0.0000 at 1e154 (squares
  // past the largest double) and "zero variance on the grid" at 1e-170 and
  // for spreads far below their location.
  const std::vector<GridRun> runs = {
      {"Normal(0,1e154)\nNormal(0,1)\nNOR\nCOM\n0.5 5\n",
       "Normal method: NormalRho, ResultRho, ApproxSteps =  0.5000 0.5000 5\n"},
      {"Normal(0,1e155)\nNormal(0,1)\nNOR\nCOM\n0.5 5\n",
       "Normal method: NormalRho, ResultRho, ApproxSteps =  0.5000 0.5000 5\n"},
      {"Normal(0,1e-170)\nNormal(0,1)\nNOR\nCOM\n0.5 5\n",
       "Normal method: NormalRho, ResultRho, ApproxSteps =  0.5000 0.5000 5\n"},
      {"Normal(0,1e-170)\nNormal(0,1)\nNOR\nLIM\n5\n",
       "Maximum correlation, ApproxSteps =  1.0000 5\nMinimum correlation, ApproxSteps = -1.0000 5\n"},
      {"Normal(0,1e155)\nNormal(0,1)\nBAN\nLIM\n5\n",
       "Maximum correlation, ApproxSteps =  1.0000 5\nMinimum correlation, ApproxSteps = -1.0000 5\n"},
      // A spread 1e-8 of the location: the plain sums lost its variance to rounding.
      {"Uniform(100000000,100000001)\nNormal(-1e8,1)\nNOR\nLIM\n5\n",
       "Maximum correlation, ApproxSteps =  0.9972 5\nMinimum correlation, ApproxSteps = -0.9972 5\n"},
  };
  for (const GridRun& run : runs) {
    SCOPED_TRACE(run.control);
    CliSandbox box;
    box.Write("t.In", run.control);
    const testing::CliResult result = box.Run({"!t"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(box.Read("t.Dux"), run.report);
  }
}

TEST(ExtremeParametersCliTest, SearchAtAHugeScaleFindsItsTarget) {
  CliSandbox box;
  box.Write("t.In", "Normal(0,1e155)\nNormal(0,1)\nMIX\nSEA\n0.5 5 0.01\n");
  const testing::CliResult result = box.Run({"!t"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_THAT(box.Read("t.Dux"), HasSubstr("Search result: RhoController, ComputedRho =    0.50000  0.5000\n"));
}

}  // namespace
}  // namespace duxel
