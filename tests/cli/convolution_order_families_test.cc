// The convolutions and order statistics as X of a run, in every mode, and as
// Y under each structure.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/run_mode_lines.h"
#include "platform/exit_codes.h"

namespace duxel {
namespace {

using testing::CliSandbox;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Sums and order statistics, over equal and unequal parts; the third is built from discrete
// distributions.
const char* const kSpecifications[] = {
    "Convolution(Normal(0,1),Exponential(1))",
    "ConvolutionIID(3,Uniform(0,1))",
    "Convolution(Binomial(5,0.3),Poisson(2))",
    "Order(2,Exponential(1),Exponential(2),Exponential(3))",
    "OrderIID(5,9,Gamma(2,1))",
    "OrdExp(2,5,1)",
    "OrdBinary(3,4,Normal(0,1),3,Exponential(1))",
};

TEST(ConvolutionOrderFamiliesTest, EveryModeRunsWithThemAsX) {
  for (const char* spec : kSpecifications) testing::ExpectEveryModeRuns(spec, "Normal(0,1)");
}

TEST(ConvolutionOrderFamiliesTest, EveryStructureGeneratesWithThemAsY) {
  // Each text holds the rest of the control file: structure, mode, then controller and number of
  // pairs. BAN's controller is a number of bands, hence 5 where the others take 0.5. With two
  // specifications this makes six runs.
  for (const char* structure : {"NOR\nGEN\n0.5 200\n", "MIX\nGEN\n0.5 200\n", "BAN\nGEN\n5 200\n"}) {
    for (const char* spec : {"ConvolutionIID(3,Exponential(1))", "OrderIID(2,3,Normal(0,1))"}) {
      SCOPED_TRACE(std::string(spec) + " " + structure);
      CliSandbox box;
      box.Write("run.In", std::string("Normal(0,1)\n") + spec + "\n" + structure);
      const testing::CliResult result = box.Run({"run"});
      // Stops the whole test at the first failed run and prints its error text.
      ASSERT_EQ(result.exitCode, 0) << result.err;
      // A warning fails the case too, even when the run ends with exit code 0.
      EXPECT_EQ(result.err, "");
    }
  }
}

/// A run whose results rest on an integration that did not converge, and
/// what its exit, its warnings and its summary must show.
struct UnconvergedRun {
  std::string control;
  int exitCode;
  std::string warning;      // on standard error
  std::string reportLine;   // a marked line of the report; empty where none is marked
  std::string closing;      // the last line on standard error, if any
};

TEST(ConvolutionOrderFamiliesTest, MomentsFromAnUnconvergedIntegralAreMarkedAndEndTheRunSo) {
  // The moments of PowerTrans(Beta(0.01,0.01),0.01) come from integrals that
  // do not converge (Mu 0.2662 against a sample mean of 0.93): the summary
  // printed them as results, with exit code 0. LIM does not use them and ends
  // normally. The limits of a convolution with a basis whose density is
  // infinite at its ends rest on CDF integrals that do not converge: they
  // ended with exit code 0 too, unmarked. (Two grid points give r = 1
  // whatever the marginals.)
  const std::string x = "PowerTrans(Beta(0.01,0.01),0.01)\nNormal(0,1)\nNOR\n";
  const std::string moments = "Moment of transformed distrib. did not converge.";
  const std::string marked = "! X: Mu   = 0.2662 (did not converge); Sigma = 0.4347 (did not converge)\n";
  const std::string markedClosing = "marked (did not converge) rest on an integration that did not converge.\n";
  const std::vector<UnconvergedRun> runs = {
      {x + "GEN\n0.5 50\n", 3, moments, marked, markedClosing},
      {x + "SGE\n0.5 10 0.01 50\n", 3, moments, marked, markedClosing},
      {x + "LIM\n10\n", 0, moments, "", ""},
      {"Convolution(Beta(0.5,0.5),Uniform(0,1))\nNormal(0,1)\nNOR\nLIM\n2\n", 3,
       "ConvolutionRV.CDF: Integral did not converge.", "Maximum correlation, ApproxSteps =  1.0000 2 (did not converge)\n",
       "The results of this run rest on an integration that did not converge (warned above).\n"},
  };
  for (const UnconvergedRun& run : runs) {
    SCOPED_TRACE(run.control);
    CliSandbox box;
    box.Write("t.In", run.control);
    const testing::CliResult result = box.Run({"!t"});
    EXPECT_EQ(result.exitCode, run.exitCode) << result.err;
    EXPECT_THAT(result.err, HasSubstr(run.warning));
    if (!run.closing.empty()) {
      EXPECT_THAT(result.err, EndsWith(run.closing));
    }
    if (run.reportLine.empty()) continue;
    EXPECT_THAT(box.Read("t.Dux"), HasSubstr(run.reportLine));
    if (run.control.find("GEN") != std::string::npos) {
      EXPECT_THAT(box.Read("t.Dux"), HasSubstr("! Y: Mu   = 0; Sigma = 1\n"));
      EXPECT_THAT(result.out, HasSubstr(run.reportLine));
    }
  }
}

TEST(ConvolutionOrderFamiliesTest, AMixedConvolutionsDensityEndsTheRunWithAFailure) {
  // A continuous and a discrete basis: the grid needs the density, which
  // cannot be computed; the run ended with exit code 0 after that message.
  CliSandbox box;
  box.Write("t.In", "Convolution(Normal(0,1),Poisson(2))\nNormal(0,1)\nNOR\nLIM\n10\n");
  const testing::CliResult result = box.Run({"!t"});
  EXPECT_EQ(result.exitCode, quorv::kExitNumerical);
  EXPECT_THAT(result.err, HasSubstr("Quorv cannot yet compute PDFs for mixed convolutions."));
  EXPECT_THAT(result.out, Not(HasSubstr("Maximum correlation")));
}

}  // namespace
}  // namespace duxel
