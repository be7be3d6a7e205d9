// The detection-measure families as X and as Y of a run, in every mode and
// under each structure, and the worked example of correlated d'.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "support/cli_runner.h"
#include "support/run_mode_lines.h"

namespace duxel {
namespace {

using testing::CliSandbox;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// One of each family, and each kind of table (the histogram: 32400 pairs).
const char* const kSpecifications[] = {
    "ZfromP(30,0.4,0)",          "YNdPrime(20,0.8,20,0.3,0.5)", "YNdPrime(1000,0.5,1000,0.5,0.5)",
    "YNdPrimeSym(25,1.2,0.5)",   "APrime(20,0.8,20,0.2)",       "APrime(1000,0.8,1000,0.2)",
    "APrimeSym(14,0.8)",         "PGM(2,10,1,1,2)",
};

TEST(DetectionFamiliesTest, EveryModeRunsWithADetectionMeasure) {
  for (const char* spec : kSpecifications) {
    testing::ExpectEveryModeRuns(spec, "Normal(0,1)");
    testing::ExpectEveryModeRuns("Normal(0,1)", spec);
  }
}

TEST(DetectionFamiliesTest, EveryStructureGeneratesWithDetectionMarginals) {
  struct Structure {
    const char* name;
    const char* controller;  // BAN takes a number of bands
  };
  for (const Structure& structure : {Structure{"NOR", "0.5"}, Structure{"MIX", "0.5"}, Structure{"BAN", "5"}}) {
    SCOPED_TRACE(structure.name);
    CliSandbox box;
    box.Write("run.In", std::string("ZfromP(10,0.5,0.5)\nAPrimeSym(20,0.8)\n") + structure.name + "\nGEN\n" +
                            structure.controller + " 300\n");
    const testing::CliResult result = box.Run({"run"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(box.Read("run.Dux"), HasSubstr("! X: Mu   = 0; Sigma = "));
    EXPECT_THAT(box.Read("run.Dux"), HasSubstr("! Y: Mu   = 0.8733;"));  // APrimeSym(20,0.8), see its unit test
  }
}

// The run the manual walks through, from the default seeds.
TEST(DetectionFamiliesTest, WorkedExampleOfCorrelatedDPrime) {
  CliSandbox box;
  box.CopyFromSource("examples/sge_dprime.In", "sge_dprime.In");
  const testing::CliResult result = box.Run({"sge_dprime"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_THAT(result.out, HasSubstr("RhoController = 0.6009 -> Correlation  0.5998"));
  EXPECT_THAT(box.Read("sge_dprime.Dat"), StartsWith("  1.1657   1.1307\n  0.8262   1.2966\n"));
  std::string report = box.Read("sge_dprime.Dux");
  EXPECT_THAT(report, HasSubstr("! X: Mu   = 1.018; Sigma = 0.2689\n"));
  EXPECT_THAT(report, HasSubstr("! r(XY) =  0.5923\n"));
}

}  // namespace
}  // namespace duxel
