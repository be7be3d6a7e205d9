// --help, -h and --version: answered on standard output, exit code 0, and no
// file read or written; anything else with them is an ordinary run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/cli_runner.h"

namespace duxel {
namespace {

using testing::CliSandbox;
using ::testing::HasSubstr;

/// The names in the working directory.
std::vector<std::string> Listing(const CliSandbox& box) {
  std::vector<std::string> names;
  // directory_iterator visits entries in an unspecified order and does not enter subfolders.
  // Sorting makes two listings comparable with ==, but only names are compared, so a change of
  // content goes unseen here.
  for (const auto& entry : std::filesystem::directory_iterator(box.Dir())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(InformationTest, HelpNamesTheArgumentTheControlFileTheModesTheExitCodesAndTheManual) {
  for (const char* flag : {"--help", "-h"}) {
    SCOPED_TRACE(flag);
    CliSandbox box;
    const testing::CliResult result = box.Run({flag});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    // Each item is looked for on its own, so the help text may reorder its parts, but rewording
    // one of these pieces or changing its spacing fails the test.
    for (const char* item : {"duxel [options] RootFileName", "--seed N", "--stream S", "--csv", "--json", "--replications R", "--threads N", "DUXEL_THREADS", "  3  the outputs are written", "  7  a numerical step", "--overwrite", "--append", "'!run'", "+run", "RootFileName.In", "NOR, MIX or BAN",
                             "GEN  RhoController SampleSize", "COM  RhoController ApproxSteps", "LIM  ApproxSteps",
                             "SEA  DesiredCorrelation ApproxSteps Tolerance", "SGE  DesiredCorrelation", "Exit codes",
                             "docs/", "library.md"}) {
      EXPECT_THAT(result.out, HasSubstr(item));
    }
    // Neither the banner nor the seed announcement: this is not a run.
    EXPECT_THAT(result.out, ::testing::Not(HasSubstr("Using default random number generator seeds.")));
  }
}

TEST(InformationTest, VersionIsTheBannersFirstLine) {
  CliSandbox box;
  const testing::CliResult version = box.Run({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.err, "");
  // No absent.In exists, so this run halts, yet it still prints its banner on standard output,
  // which gives the text to compare with.
  const testing::CliResult halted = box.Run({"absent"});
  const std::string bannerLine = "Duxel: Generation of bivariate random numbers.";
  const size_t at = halted.out.find(bannerLine);
  ASSERT_NE(at, std::string::npos) << halted.out;
  // The search for the line end starts at the banner, so earlier output does not matter. The + 1
  // keeps the newline: a 46-character line at offset 0 gives 47 characters, and --version must
  // print exactly those.
  EXPECT_EQ(version.out, halted.out.substr(at, halted.out.find('\n', at) + 1 - at));
}

TEST(InformationTest, TouchesNoFileNotEvenTheSeedFile) {
  CliSandbox box;
  box.CopyFromSource("examples/seeds/Quorv.Rnd", "Quorv.Rnd");
  // With a control file of this name present, taking --help as a root name would start a real run,
  // whose output files would show in the listing.
  box.CopyFromSource("examples/gen_normal.In", "--help.In");
  const std::string seeds = box.Read("Quorv.Rnd");
  const std::vector<std::string> before = Listing(box);
  for (const char* flag : {"--help", "-h", "--version"}) {
    EXPECT_EQ(box.Run({flag}).exitCode, 0) << flag;
  }
  EXPECT_EQ(Listing(box), before);
  // A seed file rewritten in place leaves the listing unchanged, so its bytes are compared as
  // well.
  EXPECT_EQ(box.Read("Quorv.Rnd"), seeds);
}

TEST(InformationTest, HelpBeforeARootNameIsStillTheAnswer) {
  CliSandbox box;
  // The root name has a usable control file, so a missing more.Dat shows that --help prevented the
  // run, not that the input was absent.
  box.CopyFromSource("examples/gen_normal.In", "more.In");
  const testing::CliResult result = box.Run({"--help", "more"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_THAT(result.out, HasSubstr("Exit codes"));
  EXPECT_FALSE(box.Exists("more.Dat"));
}

}  // namespace
}  // namespace duxel
