// The discrete families as X of a run, in every mode and under each
// structure, the tabulated ones with their probability files beside the
// control file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "platform/exit_codes.h"

namespace duxel {
namespace {

using testing::CliSandbox;
using ::testing::HasSubstr;
using ::testing::StartsWith;

/// A run mode: its line and numbers, and how its report starts.
struct Mode {
  const char* lines;
  const char* reportStartsWith;
};

const Mode kModes[] = {
    {"GEN\n0.5 200\n", "! Summary of random numbers generated:"},
    {"COM\n0.5 20\n", "Normal method: NormalRho, ResultRho, ApproxSteps = "},
    {"LIM\n20\n", "Maximum correlation, ApproxSteps = "},
    {"SEA\n0.3 20 0.01\n", "Maximum correlation, ApproxSteps = "},
    {"SGE\n0.3 20 0.01 200\n", "Maximum correlation, ApproxSteps = "},
};

const char* const kSpecifications[] = {
    "Poisson(3)",         "Poisson(250)",      "Binomial(20,0.3)",  "Binomial(400,0.5)",
    "Binomial(500,0.002)", "Bins(scores.bins)", "Vals(dice.vals)",
};

/// A sandbox holding the example probability files.
void AddProbabilityFiles(const CliSandbox& box) {
  box.CopyFromSource("examples/scores.bins", "scores.bins");
  box.CopyFromSource("examples/dice.vals", "dice.vals");
}

TEST(DiscreteFamiliesTest, EveryModeRunsWithADiscreteX) {
  for (const char* spec : kSpecifications) {
    for (const Mode& mode : kModes) {
      SCOPED_TRACE(std::string(spec) + " " + mode.lines);
      CliSandbox box;
      AddProbabilityFiles(box);
      box.Write("run.In", std::string(spec) + "\nNormal(0,1)\nNOR\n" + mode.lines);
      const testing::CliResult result = box.Run({"run"});
      ASSERT_EQ(result.exitCode, 0) << result.err;
      EXPECT_THAT(box.Read("run.Dux"), StartsWith(mode.reportStartsWith));
      EXPECT_EQ(result.err, "");
    }
  }
}

TEST(DiscreteFamiliesTest, EveryStructureGeneratesWithDiscreteMarginals) {
  struct Structure {
    const char* name;
    const char* controller;  // BAN takes a number of bands
  };
  for (const Structure& structure : {Structure{"NOR", "0.5"}, Structure{"MIX", "0.5"}, Structure{"BAN", "5"}}) {
    SCOPED_TRACE(structure.name);
    CliSandbox box;
    AddProbabilityFiles(box);
    box.Write("run.In", std::string("Bins(scores.bins)\nVals(dice.vals)\n") + structure.name + "\nGEN\n" +
                            structure.controller + " 300\n");
    const testing::CliResult result = box.Run({"run"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(box.Read("run.Dux"), HasSubstr("! Y: Mu   = 7; Sigma = 2.415"));
  }
}

// A constant has no spread, so no correlation: GEN runs, the modes that
// compute a correlation stop with the driver's message.
TEST(DiscreteFamiliesTest, ConstantGeneratesButHasNoCorrelation) {
  CliSandbox box;
  box.Write("gen.In", "Constant(2)\nNormal(0,1)\nNOR\nGEN\n0.5 50\n");
  ASSERT_EQ(box.Run({"gen"}).exitCode, 0);
  EXPECT_THAT(box.Read("gen.Dux"), HasSubstr("! X: Mean = 2; SD =    0"));
  box.Write("com.In", "Constant(2)\nNormal(0,1)\nNOR\nCOM\n0.5 20\n");
  const testing::CliResult result = box.Run({"com"});
  EXPECT_EQ(result.exitCode, quorv::kExitCorrelation);
  EXPECT_THAT(result.err, HasSubstr("zero variance"));
}

// Discrete marginals are tested on cells of their support values, so a correct
// sample passes; the statistic never runs into its "=" and the line names its
// degrees of freedom.
TEST(DiscreteFamiliesTest, DiscreteSamplesPassTheirFitTests) {
  struct Case {
    const char* marginals;
    int pairs;
    const char* xDf;
    const char* yDf;
  };
  const Case cases[] = {
      {"Poisson(3)\nBinomial(10,0.3)\n", 500, "8", "7"},
      {"Poisson(3)\nBinomial(10,0.3)\n", 100000, "12", "9"},
      {"Bins(scores.bins)\nVals(dice.vals)\n", 1000, "9", "10"},
      {"Constant(2)\nMixture(0.5,Constant(0.5),Uniform(0,1))\n", 100000, "0", "100"},
  };
  const std::regex fitLine(R"(!  ([XY]): ChiSqr = +([0-9.]+), p = ([0-9.]+)(, df = ([0-9]+))?)");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.marginals) + std::to_string(c.pairs));
    CliSandbox box;
    AddProbabilityFiles(box);
    box.Write("run.In", std::string(c.marginals) + "NOR\nGEN\n0.5 " + std::to_string(c.pairs) + "\n");
    ASSERT_EQ(box.Run({"run"}).exitCode, 0);
    const std::string report = box.Read("run.Dux");
    std::vector<std::string> dfs;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
      std::smatch m;
      if (!std::regex_match(line, m, fitLine)) continue;
      EXPECT_GT(std::stod(m[3]), 0.01) << line;
      dfs.push_back(m[5].matched ? m[5].str() : "100");
    }
    EXPECT_EQ(dfs, (std::vector<std::string>{c.xDf, c.yDf})) << report;
  }
}

TEST(DiscreteFamiliesTest, ABadProbabilityFileStopsTheRun) {
  CliSandbox box;
  box.Write("p.txt", "0 10 3\n0.25\nabc\n0.25\n");
  box.Write("run.In", "Bins(p.txt)\nNormal(0,1)\nNOR\nGEN\n0.5 10\n");
  const testing::CliResult result = box.Run({"run"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_THAT(result.err, HasSubstr("Bad probability file: p.txt, line 3: expected a number, found \"abc\""));
  EXPECT_FALSE(box.Exists("run.Dat"));
}

}  // namespace
}  // namespace duxel
