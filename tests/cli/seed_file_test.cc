// The seed file Quorv.Rnd across runs: read at start-up, written back only
// after a generating run, never created.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <functional>

#include <filesystem>
#include <string>
#include <vector>

#include "support/cli_runner.h"

namespace duxel {
namespace {

using testing::CliSandbox;
using testing::Occurrences;

const std::string kStarterSeeds = "examples/seeds/Quorv.Rnd";
const std::string kDefaultSeedsLine = "Using default random number generator seeds.";

// Only the pair count varies between calls, so samples from different tests can be compared byte
// for byte. GenControl(25) ends in the line "0.3 25".
std::string GenControl(int pairs) {
  return "Normal(10,2)\nExponential(1)\nNOR\nGEN\n0.3 " + std::to_string(pairs) + "\n";
}

TEST(SeedFileTest, WithoutASeedFileTheDefaultsAreAnnouncedOnceAndNoneIsCreated) {
  CliSandbox box;
  box.Write("run.In", GenControl(10));
  const testing::CliResult first = box.Run({"!run"});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(Occurrences(first.out, kDefaultSeedsLine), 1);
  EXPECT_FALSE(box.Exists("Quorv.Rnd"));
  // Kept in memory because the second run writes run.Dat again under the same name.
  const std::string data = box.Read("run.Dat");
  // Default seeds each time: the same sample again.
  ASSERT_EQ(box.Run({"!run"}).exitCode, 0);
  EXPECT_EQ(box.Read("run.Dat"), data);
  EXPECT_FALSE(box.Exists("Quorv.Rnd"));
}

/// A run mode and whether it must rewrite the seed file.
struct ModeCase {
  const char* what;
  std::string control;
  bool rewrites;
};

// SGE and SEA share marginals, structure and search numbers; SGE adds a count of 10 pairs to
// generate, and that alone makes it a mode that must rewrite the seeds.
const std::vector<ModeCase> kModes = {
    {"GEN", GenControl(10), true},
    {"SGE", "Normal(0,1)\nUniform(0,1)\nMIX\nSGE\n0.3 20 0.01 10\n", true},
    {"COM", "Normal(0,1)\nUniform(0,1)\nNOR\nCOM\n0.5 20\n", false},
    {"LIM", "Normal(0,1)\nUniform(0,1)\nNOR\nLIM\n20\n", false},
    {"SEA", "Normal(0,1)\nUniform(0,1)\nMIX\nSEA\n0.3 20 0.01\n", false},
};

TEST(SeedFileTest, OnlyGeneratingRunsRewriteAFoundSeedFile) {
  for (const ModeCase& c : kModes) {
    SCOPED_TRACE(c.what);
    CliSandbox box;
    box.CopyFromSource(kStarterSeeds, "Quorv.Rnd");
    const std::string before = box.Read("Quorv.Rnd");
    box.Write("run.In", c.control);
    const testing::CliResult result = box.Run({"!run"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(Occurrences(result.out, kDefaultSeedsLine), 0);
    const std::string after = box.Read("Quorv.Rnd");
    EXPECT_EQ(after != before, c.rewrites);
    // The closing notice's promise of a repeat needs the file as it was: a
    // run that rewrote it says so.
    EXPECT_EQ(Occurrences(result.out, "This run has moved Quorv.Rnd on to where it stopped"), c.rewrites ? 1 : 0);
    EXPECT_EQ(testing::LinesOf(after).size(), 190u);
    // No temporary file of the rewrite is left behind.
    for (const auto& entry : std::filesystem::directory_iterator(box.Dir())) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "Quorv.Rnd" || name.starts_with("run.")) << name;
    }
  }
}

TEST(SeedFileTest, TwoRunsWithASeedFileContinueOneSequence) {
  CliSandbox split;
  split.CopyFromSource(kStarterSeeds, "Quorv.Rnd");
  split.Write("run.In", GenControl(25));
  ASSERT_EQ(split.Run({"!run"}).exitCode, 0);
  // Must be read before the next run, which replaces run.Dat.
  const std::string firstHalf = split.Read("run.Dat");
  ASSERT_EQ(split.Run({"!run"}).exitCode, 0);
  const std::string secondHalf = split.Read("run.Dat");

  CliSandbox whole;
  whole.CopyFromSource(kStarterSeeds, "Quorv.Rnd");
  whole.Write("run.In", GenControl(50));
  ASSERT_EQ(whole.Run({"!run"}).exitCode, 0);
  // 25 pairs and 25 more must equal 50 from one run. This holds only if the saved seeds lose
  // nothing of the generator's state, and if run.Dat has no header and is replaced rather than
  // appended to.
  EXPECT_EQ(firstHalf + secondHalf, whole.Read("run.Dat"));
  EXPECT_EQ(split.Read("Quorv.Rnd"), whole.Read("Quorv.Rnd"));
  // Rules out a second run that began again from the same seeds.
  EXPECT_NE(firstHalf, secondHalf);
}

TEST(SeedFileTest, QuorvNamesTheFolderOfTheSeedFile) {
  CliSandbox box;
  const std::filesystem::path folder = box.Dir() / "seeds";
  std::filesystem::create_directory(folder);
  box.CopyFromSource(kStarterSeeds, "seeds/Quorv.Rnd");
  const std::string before = box.Read("seeds/Quorv.Rnd");
  box.Write("run.In", GenControl(10));

  // Several trailing separators name the same folder as none.
  for (const std::string& value : {folder.string(), folder.string() + "///", folder.string() + "\\\\"}) {
    SCOPED_TRACE(value);
    // The previous pass moved the seeds on. Without this reset the later passes would start
    // elsewhere in the sequence, and the final comparison with a local seed file would fail.
    box.Write("seeds/Quorv.Rnd", before);
    const testing::CliResult result = box.Run({"!run"}, "", {{"QUORV", value}});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(Occurrences(result.out, kDefaultSeedsLine), 0);
    EXPECT_NE(box.Read("seeds/Quorv.Rnd"), before);
    EXPECT_FALSE(box.Exists("Quorv.Rnd"));
  }
  // The same sample as with the file in the working directory.
  const std::string viaFolder = box.Read("run.Dat");
  CliSandbox local;
  local.CopyFromSource(kStarterSeeds, "Quorv.Rnd");
  local.Write("run.In", GenControl(10));
  ASSERT_EQ(local.Run({"!run"}).exitCode, 0);
  // The folder sample is that of the last value tried, the one with trailing backslashes, since
  // each pass overwrote run.Dat.
  EXPECT_EQ(local.Read("run.Dat"), viaFolder);
}

TEST(SeedFileTest, ALinkedSeedFileMovesItsTargetOnAndStaysALink) {
  CliSandbox linked;
  std::filesystem::create_directory(linked.Dir() / "store");
  linked.CopyFromSource(kStarterSeeds, "store/real.Rnd");
  // A relative target is resolved from the folder that holds the link, here the sandbox itself.
  std::filesystem::create_symlink("store/real.Rnd", linked.Dir() / "Quorv.Rnd");
  linked.Write("run.In", GenControl(10));
  for (int run = 0; run < 2; ++run) {
    const testing::CliResult result = linked.Run({"!run"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Renaming a new file over Quorv.Rnd would put a plain file in place of the link; is_symlink
    // looks at the link itself and does not follow it.
    EXPECT_TRUE(std::filesystem::is_symlink(linked.Dir() / "Quorv.Rnd"));
  }

  // Two runs through the link continue one sequence, as with a plain file.
  CliSandbox plain;
  plain.CopyFromSource(kStarterSeeds, "Quorv.Rnd");
  plain.Write("run.In", GenControl(10));
  ASSERT_EQ(plain.Run({"!run"}).exitCode, 0);
  ASSERT_EQ(plain.Run({"!run"}).exitCode, 0);
  EXPECT_EQ(linked.Read("run.Dat"), plain.Read("run.Dat"));
  EXPECT_EQ(linked.Read("store/real.Rnd"), plain.Read("Quorv.Rnd"));
}

TEST(SeedFileTest, SeedFileBytesFromOtherSystemsLoadTheSameState) {
  CliSandbox plain;
  plain.CopyFromSource(kStarterSeeds, "Quorv.Rnd");
  plain.Write("run.In", GenControl(10));
  ASSERT_EQ(plain.Run({"!run"}).exitCode, 0);

  // The starter file again with a byte-order mark and CRLF line ends.
  CliSandbox box;
  box.CopyFromSource(kStarterSeeds, "Quorv.Rnd");
  std::string windows = "\xEF\xBB\xBF";
  for (const std::string& line : testing::LinesOf(box.Read("Quorv.Rnd"))) windows += line + "\r\n";
  box.Write("Quorv.Rnd", windows);
  box.Write("run.In", GenControl(10));
  const testing::CliResult result = box.Run({"!run"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(box.Read("run.Dat"), plain.Read("run.Dat"));
  // The rewritten files agree too, so the byte-order mark and CRLF ends of the input leave no
  // trace in the output.
  EXPECT_EQ(box.Read("Quorv.Rnd"), plain.Read("Quorv.Rnd"));
}

// A seed file that is not a regular file is refused by name, not read or
// waited on; one in which the generator is stuck is refused with the reason
// before anything is drawn (190 zeros made NOR GEN loop for ever and MIX
// write only "0 0").
TEST(SeedFileTest, AnUnusableSeedFileIsRefusedWithItsName) {
  struct Case {
    const char* what;
    std::function<void(const CliSandbox&)> make;
    std::string structure;
    std::string errHas;
  };
  const std::string zeros = [] {
    std::string text;
    for (int line = 0; line < 190; ++line) text += "0\n";
    return text;
  }();
  const Case cases[] = {
      {"an endless device",
       [](const CliSandbox& box) { std::filesystem::create_symlink("/dev/zero", box.Dir() / "Quorv.Rnd"); }, "NOR",
       "Quorv.Rnd: not a regular file (a device), not read\n"},
      {"a FIFO", [](const CliSandbox& box) { ASSERT_EQ(mkfifo((box.Dir() / "Quorv.Rnd").c_str(), 0600), 0); },
       "NOR", "Quorv.Rnd: not a regular file (a FIFO), not read\n"},
      {"190 zeros under NOR", [&](const CliSandbox& box) { box.Write("Quorv.Rnd", zeros); }, "NOR",
       "Quorv.Rnd: not a usable generator state: every word it would give is the same."},
      {"190 zeros under MIX", [&](const CliSandbox& box) { box.Write("Quorv.Rnd", zeros); }, "MIX",
       "Quorv.Rnd: not a usable generator state: every word it would give is the same."},
      {"one non-zero word", [&](const CliSandbox& box) { box.Write("Quorv.Rnd", "12345\n" + zeros.substr(2)); },
       "NOR", "Quorv.Rnd: not a usable generator state: the congruential word (line 190) is even"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CliSandbox box;
    c.make(box);
    box.Write("run.In", "Normal(0,1)\nNormal(0,1)\n" + c.structure + "\nGEN\n0.5 10\n");
    const testing::CliResult result = box.Run({"!run"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_THAT(result.err, ::testing::HasSubstr(c.errHas));
    EXPECT_FALSE(box.Exists("run.Dat"));
  }
}

}  // namespace
}  // namespace duxel
