// The program's stops before any output file is touched: the command line,
// the control file and marginals that cannot be built.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/exit_codes.h"
#include "support/cli_runner.h"

namespace duxel {
namespace {

using quorv::kExitInvalidInput;
using quorv::kExitUsage;
using testing::CliSandbox;

// Runs the program in a fresh sandbox for each case and checks its exit code, its error text and
// the files it leaves. A table drives the first test, one row per way to halt; the second covers
// worker counts from the option and from the environment, and the third the order of two messages
// on standard error. This control file is the valid baseline: two marginals, the structure, the
// mode, then the controlling value and the number of pairs. Rows that pair it with bad options
// show that the options alone cause the halt.
const std::string kGenTen = "Normal(0,1)\nNormal(0,1)\nNOR\nGEN\n0.5 10\n";
using ::testing::HasSubstr;

// Expected after control-file errors, whereas the longer text below follows command-line errors.
const std::string kUsage = "Invoke with:  Duxel  RootFileName\n";
const std::string kCommandUsage =
    "Invoke with:  Duxel  [options]  RootFileName\nThe options and the exit codes: duxel --help\n";

/// A run that must halt: its arguments, control file and the halting line.
struct HaltCase {
  // Names the row in failure output through SCOPED_TRACE.
  const char* what;
  std::vector<std::string> args;
  std::string controlFile;  // written as run.In when not empty
  // Holds the message alone; the test adds the "Halting because: " prefix and the line end.
  std::string halt;         // the "Halting because: " line
  // Empty where no usage text may follow, as for marginals that cannot be built or a controlling
  // value out of range.
  std::string usage;        // the lines that follow it
  int exitCode;
};

// Command-line errors come first and expect kExitUsage, then control-file and marginal errors,
// which expect kExitInvalidInput. Boundaries are chosen tightly: 4294967296 is one more than the
// largest seed accepted. The mode row writes "random" and expects "RANdom", so the message must
// show the first three letters in capitals. Rows with an empty control file name "run" without
// creating run.In, so the argument error has to be reported before the file is looked for.
const std::vector<HaltCase> kHaltCases = {
    {"no argument", {}, "", "Illegal number of parameters.", kCommandUsage, kExitUsage},
    {"two arguments", {"run", "more"}, "", "Illegal number of parameters.", kCommandUsage, kExitUsage},
    {"an unknown option, once a file name", {"-v"}, "", "Unknown option -v.", kCommandUsage, kExitUsage},
    {"an unknown option before a name", {"--sed", "3", "run"}, "", "Unknown option --sed.", kCommandUsage, kExitUsage},
    {"an option after the name",
     {"run", "--seed", "3"},
     kGenTen,
     "Option --seed after the control-file name run: options go before the name.",
     kCommandUsage,
     kExitUsage},
    {"a repeated option", {"--csv", "--csv", "run"}, kGenTen, "Option --csv is given twice.", kCommandUsage,
     kExitUsage},
    {"a repeated option in its two forms",
     {"--seed", "1", "--seed=2", "run"},
     kGenTen,
     "Option --seed is given twice.",
     kCommandUsage,
     kExitUsage},
    {"a seed that is not a number",
     {"--seed", "x1", "run"},
     kGenTen,
     "--seed needs a whole number from 0 to 4294967295, found \"x1\".",
     kCommandUsage,
     kExitUsage},
    {"a seed beyond 32 bits",
     {"--seed=4294967296", "run"},
     kGenTen,
     "--seed needs a whole number from 0 to 4294967295, found \"4294967296\".",
     kCommandUsage,
     kExitUsage},
    {"a seed with no value", {"--seed"}, "", "Option --seed needs a value.", kCommandUsage, kExitUsage},
    {"a stream without a seed",
     {"--stream", "1", "run"},
     kGenTen,
     "--stream needs --seed: a stream is one of a seed's.",
     kCommandUsage,
     kExitUsage},
    {"a flag given a value", {"--csv=yes", "run"}, kGenTen, "Option --csv takes no value.", kCommandUsage,
     kExitUsage},
    {"a missing control file", {"absent"}, "", "Input file absent.In not found.", kUsage, kExitInvalidInput},
    {"a missing control file under !", {"!absent"}, "", "Input file absent.In not found.", kUsage, kExitInvalidInput},
    {"an unknown structure",
     {"run"},
     "Normal(0,1)\nNormal(0,1)\nNUL\nGEN\n0.5 10\n",
     "Unrecognized bivariate structure = NUL. run.In, line 3: expected the bivariate structure NOR, MIX or BAN. Did "
     "you mean NOR?",
     kUsage,
     kExitInvalidInput},
    {"an unknown mode",
     {"run"},
     "Normal(0,1)\nNormal(0,1)\nNOR\nrandom\n0.5 10\n",
     "Unrecognized run mode = RANdom. run.In, line 4: expected the run mode GEN, COM, LIM, SEA or SGE.",
     kUsage,
     kExitInvalidInput},
    {"an unreadable number",
     {"run"},
     "Normal(0,1)\nNormal(0,1)\nNOR\nGEN\n0.5 x\n",
     "run.In, line 5: expected an integer, found \"x\"",
     kUsage,
     kExitInvalidInput},
    {"a missing number line",
     {"run"},
     "Normal(0,1)\nNormal(0,1)\nNOR\nCOM\n",
     "run.In, line 5: expected a number, found the end of the file",
     kUsage,
     kExitInvalidInput},
    {"an X whose parameters are refused",
     {"run"},
     "Uniform(3,2)\nNormal(0,1)\nNOR\nGEN\n0.5 10\n",
     "Cannot build the X distribution from: Uniform(3,2)",
     "",
     kExitInvalidInput},
    {"a Y that names no family",
     {"run"},
     "Normal(0,1)\nNoSuchFamily(1)\nNOR\nLIM\n10\n",
     "Cannot build the Y distribution from: NoSuchFamily(1)",
     "",
     kExitInvalidInput},
    {"a controlling value out of range",
     {"run"},
     "Normal(0,1)\nNormal(0,1)\nNOR\nGEN\n1.5 10\n",
     "NormalRho = 1.5 is outside -1..1.",
     "",
     kExitInvalidInput},
};

TEST(CommandLineTest, HaltsWithItsExitCodeAndTouchesNoOutput) {
  for (const HaltCase& c : kHaltCases) {
    SCOPED_TRACE(c.what);
    // A new sandbox for each row, so files left by one case cannot satisfy or spoil the checks of
    // the next.
    CliSandbox box;
    if (!c.controlFile.empty()) box.Write("run.In", c.controlFile);
    box.CopyFromSource("examples/seeds/Quorv.Rnd", "Quorv.Rnd");
    // Taken before the run, so the comparison below shows that a halted run leaves the seed file
    // unchanged.
    const std::string seeds = box.Read("Quorv.Rnd");
    const testing::CliResult result = box.Run(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode);
    const std::string halt = "Halting because: " + c.halt + "\n" + c.usage;
    EXPECT_THAT(result.err, HasSubstr(halt));
    // Stricter than the substring check: nothing may follow the halt and its usage lines. Text
    // before them is allowed, since a refused marginal also prints a library warning.
    EXPECT_TRUE(result.err.ends_with(halt)) << result.err;
    // The control-file name differs between rows, so the data file of "absent" is checked besides
    // the outputs of "run".
    EXPECT_FALSE(box.Exists("run.Dat") || box.Exists("run.Dux") || box.Exists("absent.Dat"));
    EXPECT_EQ(box.Read("Quorv.Rnd"), seeds);
    // The banner comes first; the closing notice never follows a halt.
    EXPECT_TRUE(result.out.find("Duxel: Generation of bivariate random numbers.") != std::string::npos);
    // Exactly one banner, so a halt must not print it a second time.
    EXPECT_EQ(testing::Occurrences(result.out, "Duxel: Generation of bivariate random numbers."), 1);
  }
}

TEST(CommandLineTest, AWorkerCountThatCannotBeUsedHaltsBeforeTheRun) {
  struct Case {
    std::vector<std::string> args;
    // Environment variables for the run; empty when the bad count comes from the option.
    std::map<std::string, std::string> env;
    std::string halt;
  };
  // Both rows break the same range, 1 to 1024, once with a number below it and once with a word.
  // Each message must name its own source, the option or the variable.
  const Case cases[] = {
      {{"--threads", "0", "run"}, {}, "--threads needs a whole number from 1 to 1024, found \"0\"."},
      {{"run"}, {{"DUXEL_THREADS", "eight"}}, "DUXEL_THREADS needs a whole number from 1 to 1024, found \"eight\"."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.halt);
    CliSandbox box;
    // A valid control file, so the worker count is the only reason left to halt.
    box.Write("run.In", kGenTen);
    const testing::CliResult result = box.Run(c.args, "", c.env);
    EXPECT_EQ(result.exitCode, kExitUsage);
    EXPECT_TRUE(result.err.ends_with("Halting because: " + c.halt + "\n" + kCommandUsage)) << result.err;
    EXPECT_FALSE(box.Exists("run.Dat") || box.Exists("run.Dux"));
  }
  // A count the variable gives is used like the option's.
  CliSandbox box;
  box.Write("run.In", kGenTen);
  // 3 lies within 1 to 1024 and no --threads is given, so the run must complete with the
  // variable's count.
  EXPECT_EQ(box.Run({"run"}, "", {{"DUXEL_THREADS", "3"}}).exitCode, 0);
}

TEST(CommandLineTest, AMarginalThatCannotBeBuiltIsReportedByTheLibraryFirst) {
  CliSandbox box;
  box.Write("run.In", "Uniform(3,2)\nNormal(0,1)\nNOR\nGEN\n0.5 10\n");
  const testing::CliResult result = box.Run({"run"});
  EXPECT_EQ(result.exitCode, 1);
  // The position is kept, not just the presence, because the order of the two messages is what
  // this test is about.
  const size_t warning = result.err.find("Warning from UQuorv1:");
  // Fatal, since without the warning there is no position to compare; the captured error text is
  // printed to show what came instead.
  ASSERT_NE(warning, std::string::npos) << result.err;
  // The library's warning gives the detail and must stand before the program's own halting line.
  EXPECT_LT(warning, result.err.find("Halting because: Cannot build the X distribution"));
}

}  // namespace
}  // namespace duxel
