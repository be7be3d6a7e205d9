// Marginals without a finite variance: the evaluations refuse them, and a
// generation says what its r is worth.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "driver/exit_codes.h"
#include "support/cli_runner.h"

namespace duxel {
namespace {

using testing::CliSandbox;
using ::testing::HasSubstr;

// The halt text shared by the cases whose X is Cauchy(0,1). It keeps its final newline because the
// test compares it with the very end of the error output.
const std::string kCauchyX =
    "Halting because: The X distribution Cauchy(0,1) has infinite variance, so its Pearson correlation is undefined.\n";

// Puts a marginal of infinite variance through SEA, COM, LIM and SGE, on a grid and at ApproxSteps
// 0, as X, as Y and inside a derived family. Each case is one control file in a sandbox of its
// own, so no output of an earlier case can meet the file checks.
TEST(UndefinedCorrelationTest, EvaluatingModesHaltAndNameTheMarginal) {
  // Before the refusal SEA reported ComputedRho 0.5000 for the Cauchy case,
  // and COM gave 0.50 at 100 steps but 0.27 at 1000.
  struct Case {
    const char* what;
    std::string control;
    std::string halt;
  };
  const Case cases[] = {
      {"SEA under NOR", "Cauchy(0,1)\nNormal(0,1)\nNOR\nSEA\n0.5 100 0.001\n", kCauchyX},
      {"COM under NOR", "Cauchy(0,1)\nNormal(0,1)\nNOR\nCOM\n0.5 100\n", kCauchyX},
      {"LIM", "Cauchy(0,1)\nNormal(0,1)\nMIX\nLIM\n50\n", kCauchyX},
      {"SGE under BAN", "Cauchy(0,1)\nNormal(0,1)\nBAN\nSGE\n0.3 50 0.01 100\n", kCauchyX},
      // The exact evaluation refuses them too.
      {"COM at ApproxSteps 0", "Cauchy(0,1)\nNormal(0,1)\nNOR\nCOM\n0.5 0\n", kCauchyX},
      {"SEA at ApproxSteps 0", "Cauchy(0,1)\nNormal(0,1)\nMIX\nSEA\n0.5 0 0.001\n", kCauchyX},
      {"a Y of t(2)", "Normal(0,1)\nt(2)\nNOR\nCOM\n0.5 100\n",
       "Halting because: The Y distribution t(2) has infinite variance, so its Pearson correlation is undefined.\n"},
      {"a derived family's basis", "LinearTrans(Cauchy(0,1),2,1)\nExponential(1)\nMIX\nCOM\n0.5 100\n",
       "Halting because: The X distribution LinearTrans(Cauchy(0,1),2,1) has infinite variance, so its Pearson "
       "correlation is undefined.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CliSandbox box;
    box.Write("run.In", c.control);
    const testing::CliResult result = box.Run({"run"});
    // The named code pins the kind of halt; the comparison with 0 below still fails if that
    // constant ever became the code of success.
    EXPECT_EQ(result.exitCode, kUndefinedCorrelationExitCode);
    EXPECT_NE(result.exitCode, 0);
    // Other text may come before the message, but nothing may follow it.
    EXPECT_TRUE(result.err.ends_with(c.halt)) << result.err;
    EXPECT_FALSE(box.Exists("run.Dux"));  // nothing reported as if it were a result
    EXPECT_FALSE(box.Exists("run.Dat"));
  }
}

// GEN with the marginals that halt the other modes must exit with 0 and leave its data file.
TEST(UndefinedCorrelationTest, GenerationGoesOnAndItsSummarySaysRMeansNothing) {
  CliSandbox box;
  box.Write("run.In", "Cauchy(0,1)\nNormal(0,1)\nNOR\nGEN\n0.5 200\n");
  const testing::CliResult result = box.Run({"run"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::string line =
      "! r(XY) estimates nothing. The X distribution Cauchy(0,1) has infinite variance, so its Pearson correlation "
      "is undefined.\n";
  const std::string report = box.Read("run.Dux");
  // The r line is still printed, at the start of a line; the warning comes in addition to it, in
  // the report and on the console.
  EXPECT_THAT(report, HasSubstr("\n! r(XY) = "));
  EXPECT_THAT(report, HasSubstr(line));
  EXPECT_THAT(result.out, HasSubstr(line));
  EXPECT_TRUE(box.Exists("run.Dat"));
}

}  // namespace
}  // namespace duxel
