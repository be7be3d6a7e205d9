// The convolutions and order statistics as X of a run, in every mode, and as
// Y under each structure.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "support/cli_runner.h"
#include "support/run_mode_lines.h"

namespace duxel {
namespace {

using testing::CliSandbox;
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

}  // namespace
}  // namespace duxel
