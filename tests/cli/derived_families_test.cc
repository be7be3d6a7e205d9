// The derived families as X of a run, in every mode, over continuous and
// discrete bases and nested in each other.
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

const char* const kSpecifications[] = {
    "LinearTrans(Normal(0,1),2,3)",
    "InverseTrans(Gamma(4,1))",
    "ExpTrans(Normal(0,0.5))",
    "LnTrans(Gamma(2,1))",
    "PowerTrans(Uniform(0,1),2)",
    "Truncated(Gamma(2,1),1,3)",
    "TruncatedP(Normal(0,1),0.025,0.975)",
    "Mixture(0.3,Normal(0,1),0.7,Gamma(2,1))",
    "LinearTrans(Binomial(10,0.5),2,1)",
    "Truncated(Mixture(0.5,Poisson(2),0.5,Binomial(10,0.5)),1,8)",
};

TEST(DerivedFamiliesTest, EveryModeRunsWithADerivedX) {
  for (const char* spec : kSpecifications) testing::ExpectEveryModeRuns(spec, "Normal(0,1)");
}

TEST(DerivedFamiliesTest, TheExampleComputesItsCorrelation) {
  CliSandbox box;
  box.CopyFromSource("examples/com_mixture.In", "com_mixture.In");
  const testing::CliResult result = box.Run({"com_mixture"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_THAT(box.Read("com_mixture.Dux"), StartsWith("Normal method: NormalRho, ResultRho, ApproxSteps =  0.5000 "));
}

/// How often `message` stands in `text`.
size_t Occurrences(const std::string& text, const std::string& message) {
  size_t count = 0;
  for (size_t at = text.find(message); at != std::string::npos; at = text.find(message, at + 1)) ++count;
  return count;
}

// Weights rounded to four places add up to 0.9999: the run goes on with them
// as given, and the sum is warned about once, not for every value generated.
// The last component takes the draws beyond 0.9999, also said once.
TEST(DerivedFamiliesTest, MixtureWeightsOffOneRunWithOneWarning) {
  CliSandbox box;
  box.Write("run.In",
            "Mixture(0.3333,Normal(0,1),0.3333,Normal(1,1),0.3333,Normal(2,1))\nNormal(0,1)\nNOR\nGEN\n0.5 20000\n");
  const testing::CliResult result = box.Run({"run"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(Occurrences(result.err, "1 > Sum of Mixture probabilities = 0.9999"), 1u) << result.err;
  EXPECT_LE(Occurrences(result.err, "Mixture probabilities do not sum to 1.0."), 1u) << result.err;
  EXPECT_TRUE(box.Exists("run.Dat"));
}

}  // namespace
}  // namespace duxel
