// The sampling distributions of test statistics as the Y marginal of every run
// mode: each run ends as it should and prints no NaN and no infinite value it
// was not meant to. The grids are small, because StudRng's quantiles take a
// tenth of a millisecond each.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "platform/exit_codes.h"

namespace duxel {
namespace {

using testing::CliSandbox;
using ::testing::HasSubstr;
using ::testing::Not;

/// The structure, mode and numbers lines of one run.
const std::vector<std::string> kModes = {
    "NOR\nGEN\n0.5 200 2 4 2 4\n", "NOR\nCOM\n0.5 10\n",         "NOR\nLIM\n10\n",
    "NOR\nSEA\n0.3 10 0.01\n",     "MIX\nSGE\n0.3 10 0.01 50\n", "BAN\nSGE\n0.3 10 0.01 50\n",
};

struct FamilyCase {
  std::string y;
  bool gridsWork;  // false: a p-value function, whose grid has no variance
};

const FamilyCase kFamilies[] = {
    {"Geary(25)", true},
    {"StudRng(10,4)", true},
    {"rPearson(10)", true},
    {"Lilliefors(20)", false},
};

TEST(TestStatisticRunsTest, EveryModeEndsCleanlyWithEachFamilyAsY) {
  for (const FamilyCase& family : kFamilies) {
    for (const std::string& mode : kModes) {
      SCOPED_TRACE(family.y + " " + mode);
      CliSandbox box;
      box.Write("run.In", "Normal(0,1)\n" + family.y + "\n" + mode);
      const testing::CliResult result = box.Run({"run"});
      const bool generates = mode.find("GEN") != std::string::npos;
      if (family.gridsWork || generates) {
        EXPECT_EQ(result.exitCode, 0) << result.err;
      } else {
        EXPECT_EQ(result.exitCode, quorv::kExitCorrelation);
        EXPECT_THAT(result.err, HasSubstr("zero variance on the grid"));
      }
      for (const std::string& text : {result.out, result.err, box.Read("run.Dux")}) {
        EXPECT_THAT(text, Not(HasSubstr("NaN")));
        EXPECT_THAT(text, Not(HasSubstr("nan")));
        EXPECT_THAT(text, Not(HasSubstr("Inf")));
      }
    }
  }
}

// Its mean does not exist: the summary says so instead of printing a number.
TEST(TestStatisticRunsTest, StudRngWithOneDegreeShowsItsInfiniteMoments) {
  CliSandbox box;
  box.Write("run.In", "Normal(0,1)\nStudRng(1,3)\nNOR\nGEN\n0.5 20 2 4 2 4\n");
  const testing::CliResult result = box.Run({"run"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_THAT(box.Read("run.Dux"), HasSubstr("! Y: Mu   = Inf; Sigma = Inf"));
  EXPECT_THAT(result.err, HasSubstr("StudRng raw moment 1 does not exist for df = 1."));
}

}  // namespace
}  // namespace duxel
