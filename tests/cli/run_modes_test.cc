// What each run mode leaves behind: which files, in which order, and the
// console's banner, summary and closing notice.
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
using testing::LinesOf;
using ::testing::StartsWith;

const std::string kBanner = "Duxel: Generation of bivariate random numbers.";
const std::string kSummary = "! Summary of random numbers generated:";
const std::string kNoticeEnd = "above when you report results obtained with it.\n";

/// A run mode, the report's first line and whether a data file is written.
struct ModeCase {
  const char* what;
  std::string control;
  std::string reportStartsWith;
  bool writesData;
};

const std::vector<ModeCase> kModes = {
    {"GEN", "Normal(0,1)\nUniform(0,1)\nNOR\nGEN\n0.5 10 2 4 1 3\n", kSummary, true},
    {"COM", "Normal(0,1)\nUniform(0,1)\nNOR\nCOM\n0.5 20\n",
     "Normal method: NormalRho, ResultRho, ApproxSteps = ", false},
    {"LIM", "Normal(0,1)\nUniform(0,1)\nNOR\nLIM\n20\n", "Maximum correlation, ApproxSteps = ", false},
    {"SEA", "Normal(0,1)\nUniform(0,1)\nMIX\nSEA\n0.3 20 0.01\n", "Maximum correlation, ApproxSteps = ", false},
    {"SGE", "Normal(0,1)\nUniform(0,1)\nMIX\nSGE\n0.3 20 0.01 10\n", "Maximum correlation, ApproxSteps = ", true},
};

// Two normals under NOR take the plain bivariate path: correlated polar-method
// deviates, no quantile. The README's pairs of examples/gen_normal, from the
// default seeds, stay exactly those it shows.
TEST(RunModesTest, TwoNormalsUnderNorAreDrawnWithoutTheQuantile) {
  CliSandbox box;
  box.CopyFromSource("examples/gen_normal.In", "gen_normal.In");
  const testing::CliResult result = box.Run({"gen_normal"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_THAT(box.Read("gen_normal.Dat"),
              StartsWith("107.4698  -1.4037\n 89.5736  -0.7617\n134.7388   2.0516\n 94.1917   0.1333\n"));
}

TEST(RunModesTest, EachModeWritesItsFilesAndEndsWithTheNotice) {
  for (const ModeCase& c : kModes) {
    SCOPED_TRACE(c.what);
    CliSandbox box;
    box.Write("run.In", c.control);
    const testing::CliResult result = box.Run({"run"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(box.Read("run.Dux"), StartsWith(c.reportStartsWith));
    EXPECT_EQ(box.Exists("run.Dat"), c.writesData);
    // The banner at the start and again in the closing notice, which ends the output.
    EXPECT_EQ(testing::Occurrences(result.out, kBanner), 2);
    EXPECT_TRUE(result.out.ends_with(kNoticeEnd)) << result.out;
    EXPECT_EQ(result.out.find(kSummary) != std::string::npos, c.writesData);
  }
}

TEST(RunModesTest, LimWritesTheMaximumThenTheMinimum) {
  CliSandbox box;
  box.Write("run.In", "Normal(0,1)\nNormal(5,2)\nNOR\nLIM\n20\n");
  ASSERT_EQ(box.Run({"run"}).exitCode, 0);
  const std::vector<std::string> lines = LinesOf(box.Read("run.Dux"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_THAT(lines[0], StartsWith("Maximum correlation, ApproxSteps = "));
  EXPECT_THAT(lines[1], StartsWith("Minimum correlation, ApproxSteps = "));
}

TEST(RunModesTest, GenWritesTheSummaryToTheReportAndTheConsoleAlike) {
  CliSandbox box;
  box.Write("run.In", "Normal(0,1)\nUniform(0,1)\nNOR\nGEN\n0.5 10 2 4 1 3\n");
  const testing::CliResult result = box.Run({"run"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::string report = box.Read("run.Dux");
  EXPECT_EQ(LinesOf(report).size(), 10u);
  EXPECT_THAT(result.out, HasSubstr(report));
  // XIntDigits 2 and XDecimals 4 give a field of 7; YIntDigits 1, YDecimals 3 one of 5.
  for (const std::string& line : LinesOf(box.Read("run.Dat"))) EXPECT_EQ(line.size(), 13u) << line;
}

// t(2) has no variance: its Sigma is infinite, shown as Inf, never NaN.
TEST(RunModesTest, AMissingMomentShowsAsInfInTheSummary) {
  CliSandbox box;
  box.Write("run.In", "Beta(0.5,0.5)\nt(2)\nNOR\nGEN\n0.5 200\n");
  const testing::CliResult result = box.Run({"run"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::string report = box.Read("run.Dux");
  EXPECT_THAT(report, HasSubstr("! X: Mu   = 0.5; Sigma = 0.3536\n"));
  EXPECT_THAT(report, HasSubstr("! Y: Mu   = 0; Sigma = Inf\n"));
  for (const char* notANumber : {"nan", "NaN"}) EXPECT_EQ(report.find(notANumber), std::string::npos) << report;
  EXPECT_EQ(result.err, "   Warning from UQuorv1:\n     t variance does not exist for df <= 2.\n");
}

TEST(RunModesTest, ASearchThatStopsSaysWhyInTheReportAndOnStandardError) {
  struct Case {
    const char* what;
    std::string control;
    std::string stopStartsWith;
    int exitCode;
  };
  const Case cases[] = {
      // Uniform against an exponential cannot reach 0.99 even when comonotone.
      // The line after "Desired correlation not attainable." gives the range, +-0.903588 on
      // the 20-step grid (numpy: corrcoef of uniform.ppf(p) and expon.ppf(p), p = (k - 0.5)/20).
      {"unattainable", "Uniform(0,1)\nExponential(1)\nMIX\nSGE\n0.99 20 0.001 10\n",
       "Attainable range: Minimum, Maximum, ApproxSteps = -0.9036 0.9036 20", quorv::kExitCorrelation},
      // The grid correlation at NormalRho 0 is a hair off the desired 0, and
      // the next step would evaluate the same NormalRho again.
      {"a controller that no longer moves", "Exponential(2)\nUniform(0,2)\nNOR\nSEA\n0 50 0\n",
       "Search stopped after 1 steps; closest: RhoController = 0 -> Correlation ", quorv::kExitSearchStopped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CliSandbox box;
    box.Write("run.In", c.control);
    const testing::CliResult result = box.Run({"run"});
    EXPECT_EQ(result.exitCode, c.exitCode);
    const std::vector<std::string> lines = LinesOf(box.Read("run.Dux"));
    ASSERT_FALSE(lines.empty());
    EXPECT_THAT(lines.back(), StartsWith(c.stopStartsWith));
    EXPECT_THAT(result.err, HasSubstr(lines.back() + "\n"));
    EXPECT_FALSE(box.Exists("run.Dat"));
  }
}

TEST(RunModesTest, StandardOutputThatCannotBeWrittenEndsWithTheInputOutputCode) {
  for (const ModeCase& c : kModes) {
    SCOPED_TRACE(c.what);
    CliSandbox box;
    box.Write("run.In", c.control);
    const testing::CliResult result = box.RunWithOutputTo("/dev/full", {"!run"});
    EXPECT_EQ(result.exitCode, quorv::kExitInputOutput);
    // The system's reason is added when the last flush still knows it.
    EXPECT_THAT(LinesOf(result.err).back(), StartsWith("Halting because: cannot write to standard output"))
        << result.err;
    // The files of the run are written all the same.
    EXPECT_THAT(box.Read("run.Dux"), StartsWith(c.reportStartsWith));
  }
}

}  // namespace
}  // namespace duxel
