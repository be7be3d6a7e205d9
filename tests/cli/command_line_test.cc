// The program's stops before any output file is touched: the command line,
// the control file and marginals that cannot be built.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/cli_runner.h"

namespace duxel {
namespace {

using testing::CliSandbox;
using ::testing::HasSubstr;

// Expected directly after the halting line, byte for byte, in the cases that set usage.
const std::string kUsage = "Invoke with:  Duxel  RootFileName\n";

/// A run that must halt: its arguments, control file and the halting line.
struct HaltCase {
  // Names the case in the failure trace and has no part in the run.
  const char* what;
  std::vector<std::string> args;
  std::string controlFile;  // written as run.In when not empty
  std::string halt;         // the "Halting because: " line
  bool usage;               // followed by the usage line
};

// The cases that expect the usage line fail on the command line or while the control file is read.
// The last three have a readable control file and fail on what it asks for, so the halting line
// must be the end of the error text. Some messages show the input as the program altered it:
// "!absent" is reported as absent.In, and the mode "random" as "RANdom".
const std::vector<HaltCase> kHaltCases = {
    {"no argument", {}, "", "Illegal number of parameters.", true},
    {"two arguments", {"run", "more"}, "", "Illegal number of parameters.", true},
    {"a missing control file", {"absent"}, "", "Input file absent.In not found.", true},
    {"a missing control file under !", {"!absent"}, "", "Input file absent.In not found.", true},
    {"an unknown structure",
     {"run"},
     "Normal(0,1)\nNormal(0,1)\nNUL\nGEN\n0.5 10\n",
     "Unrecognized bivariate structure = NUL",
     true},
    {"an unknown mode",
     {"run"},
     "Normal(0,1)\nNormal(0,1)\nNOR\nrandom\n0.5 10\n",
     "Unrecognized run mode = RANdom",
     true},
    {"an unreadable number",
     {"run"},
     "Normal(0,1)\nNormal(0,1)\nNOR\nGEN\n0.5 x\n",
     "run.In, line 5: expected an integer, found \"x\"",
     true},
    {"a missing number line",
     {"run"},
     "Normal(0,1)\nNormal(0,1)\nNOR\nCOM\n",
     "run.In, line 5: expected a number, found the end of the file",
     true},
    {"an X whose parameters are refused",
     {"run"},
     "Uniform(3,2)\nNormal(0,1)\nNOR\nGEN\n0.5 10\n",
     "Cannot build the X distribution from: Uniform(3,2)",
     false},
    {"a Y that names no family",
     {"run"},
     "Normal(0,1)\nNoSuchFamily(1)\nNOR\nLIM\n10\n",
     "Cannot build the Y distribution from: NoSuchFamily(1)",
     false},
    {"a controlling value out of range",
     {"run"},
     "Normal(0,1)\nNormal(0,1)\nNOR\nGEN\n1.5 10\n",
     "NormalRho = 1.5 is outside -1..1.",
     false},
};

TEST(CommandLineTest, HaltsWithExitCodeOneAndTouchesNoOutput) {
  for (const HaltCase& c : kHaltCases) {
    SCOPED_TRACE(c.what);
    // A new sandbox for each case keeps a control file or an output of one case from affecting the
    // next.
    CliSandbox box;
    // The cases without control file text leave the sandbox without run.In.
    if (!c.controlFile.empty()) box.Write("run.In", c.controlFile);
    const testing::CliResult result = box.Run(c.args);
    EXPECT_EQ(result.exitCode, 1);
    const std::string halt = "Halting because: " + c.halt + "\n" + (c.usage ? kUsage : "");
    EXPECT_THAT(result.err, HasSubstr(halt));
    // The check above accepts the message anywhere; this one also requires that nothing follows
    // it, so a usage line after a halt that should have none fails the case.
    EXPECT_TRUE(result.err.ends_with(halt)) << result.err;
    EXPECT_FALSE(box.Exists("run.Dat") || box.Exists("run.Dux") || box.Exists("absent.Dat"));
    // The banner comes first; the closing notice never follows a halt.
    EXPECT_TRUE(result.out.find("Duxel: Generation of bivariate random numbers.") != std::string::npos);
    // Finding the text shows that the banner was printed; the count shows that it was not
    // repeated.
    EXPECT_EQ(testing::Occurrences(result.out, "Duxel: Generation of bivariate random numbers."), 1);
  }
}

TEST(CommandLineTest, AMarginalThatCannotBeBuiltIsReportedByTheLibraryFirst) {
  CliSandbox box;
  box.Write("run.In", "Uniform(3,2)\nNormal(0,1)\nNOR\nGEN\n0.5 10\n");
  const testing::CliResult result = box.Run({"run"});
  EXPECT_EQ(result.exitCode, 1);
  const size_t warning = result.err.find("Warning from UQuorv1:");
  // An assertion that stops the test, since the position is compared below and means nothing if
  // the warning was not found.
  ASSERT_NE(warning, std::string::npos) << result.err;
  EXPECT_LT(warning, result.err.find("Halting because: Cannot build the X distribution"));
}

}  // namespace
}  // namespace duxel
