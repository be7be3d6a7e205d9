// Each way a run ends has its own exit code, so that a script can tell them apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/exit_codes.h"
#include "support/cli_runner.h"

namespace duxel {
namespace {

using testing::CliSandbox;

/// A run, the exit code it must end with, and a line of its standard error.
struct ExitCase {
  const char* what;
  std::vector<std::string> args;
  std::string control;  // written as run.In
  int exitCode;
  std::string errHas;
  std::string existingData;  // written as run.Dat first when not empty
};

const std::vector<ExitCase> kCases = {
    {"an answer", {"!run"}, "Normal(0,1)\nNormal(0,1)\nNOR\nGEN\n0.5 10\n", quorv::kExitAnswered, "", ""},
    {"a layout mistake", {"!run"}, "Normal(0,1)\nNormal(0,1)\nNUL\nGEN\n0.5 10\n", quorv::kExitInvalidInput,
     "Unrecognized bivariate structure = NUL", ""},
    {"a marginal that cannot be built", {"!run"}, "Uniform(3,2)\nNormal(0,1)\nNOR\nGEN\n0.5 10\n",
     quorv::kExitInvalidInput, "Cannot build the X distribution", ""},
    {"an unknown option", {"-v"}, "", quorv::kExitUsage, "Unknown option -v.", ""},
    {"no root name", {}, "", quorv::kExitUsage, "Illegal number of parameters.", ""},
    // Exited 0 before: the library's default had no density for it and said so.
    {"a numerical default that cannot continue",
     {"!run"},
     "Convolution(Normal(0,1),Binomial(3,0.5))\nNormal(0,1)\nNOR\nGEN\n0.5 10\n",
     quorv::kExitNumerical,
     "Quorv cannot yet compute PDFs for mixed convolutions.",
     ""},
    {"an unattainable correlation", {"!run"}, "Uniform(0,1)\nExponential(1)\nMIX\nSGE\n0.99 20 0.001 10\n",
     quorv::kExitCorrelation, "Desired correlation not attainable.", ""},
    {"an undefined correlation", {"!run"}, "Constant(2)\nNormal(0,1)\nNOR\nCOM\n0.5 20\n", quorv::kExitCorrelation,
     "zero variance", ""},
    {"a correlation of a marginal without a finite variance", {"!run"}, "t(2)\nNormal(0,1)\nNOR\nCOM\n0.5 20\n",
     quorv::kExitCorrelation, "", ""},
    {"a search that stopped", {"!run"}, "Exponential(2)\nUniform(0,2)\nNOR\nSEA\n0 50 0\n",
     quorv::kExitSearchStopped, "Search stopped after 1 steps", ""},
    {"an output file that cannot be replaced", {"!run"}, "Normal(0,1)\nNormal(0,1)\nNOR\nLIM\n10\n",
     quorv::kExitInputOutput, "Cannot replace output file run.Dux", ""},
    {"standard input ending at the question", {"run"}, "Normal(0,1)\nNormal(0,1)\nNOR\nGEN\n0.5 10\n",
     quorv::kExitInputOutput, "end of input while waiting for an answer.", "old\n"},
};

TEST(ExitCodesTest, EachEndHasItsOwnCode) {
  for (const ExitCase& c : kCases) {
    SCOPED_TRACE(c.what);
    CliSandbox box;
    if (!c.control.empty()) box.Write("run.In", c.control);
    if (!c.existingData.empty()) box.Write("run.Dat", c.existingData);
    // A report that cannot be created: a folder stands where it would go.
    if (c.errHas == "Cannot replace output file run.Dux") std::filesystem::create_directory(box.Dir() / "run.Dux");
    const testing::CliResult result = box.Run(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    EXPECT_NE(result.err.find(c.errHas), std::string::npos) << result.err;
  }
}

TEST(ExitCodesTest, StandardOutputThatCannotBeWrittenIsAnInputOutputFailure) {
  CliSandbox box;
  box.Write("run.In", "Normal(0,1)\nNormal(0,1)\nNOR\nGEN\n0.5 10\n");
  for (const std::vector<std::string>& args : {std::vector<std::string>{"!run"}, {"--csv=-", "!run"}}) {
    const testing::CliResult result = box.RunWithOutputTo("/dev/full", args);
    EXPECT_EQ(result.exitCode, quorv::kExitInputOutput) << result.err;
  }
}

}  // namespace
}  // namespace duxel
