// The answer to an output file that already exists, typed through a pipe,
// and the "!" and "+" prefixes of the root name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "platform/exit_codes.h"

namespace duxel {
namespace {

using testing::CliSandbox;
using ::testing::HasSubstr;
using testing::LinesOf;
using ::testing::Not;

// Ten pairs in compact form: quick, and each line of the data file is a pair.
const std::string kGenTen = "Normal(0,1)\nUniform(0,1)\nNOR\nGEN\n0.5 10\n";
const std::string kOld = "old line\n";
const std::string kQuestion = "Overwrite it, Append to it, Respecify name, or Quit program : ";
const std::string kClosing = "Please cite the version";

/// One answer to "File run.Dat already exists." and what it must leave.
struct AnswerCase {
  const char* what;
  std::string typed;
  int exitCode;
  std::vector<std::string> oldLinesKept;  // lines of run.Dat before the pairs, when it holds pairs
  int pairsInRunDat;                      // 0: run.Dat must still be just the old line
  std::string newName;                    // where the pairs went instead, or ""
  std::string errHas;
};

const std::vector<AnswerCase> kAnswers = {
    {"O overwrites", "O", 0, {}, 10, "", kQuestion + "O\n"},
    {"keys not offered are ignored",
     "x y\nz\x1b"
     "o",
     0,
     {},
     10,
     "",
     kQuestion + "O\n"},
    {"A appends", "a", 0, {"old line"}, 10, "", kQuestion + "A\n"},
    {"R with a taken name, then a free one",
     "Rtaken.Dat\nrfresh.Dat\n",
     0,
     {},
     0,
     "fresh.Dat",
     "File taken.Dat already exists.\n" + kQuestion + "R\nEnter new output file name: "},
    {"Q ends at once with 0", "q", 0, {}, 0, "", kQuestion + "Q\n"},
    {"the end of input ends with the input-output code", "", quorv::kExitInputOutput, {}, 0, "", "Halting because: end of input while waiting for an answer.\n"},
    {"the end of input after R ends with the input-output code",
     "R",
     quorv::kExitInputOutput,
     {},
     0,
     "",
     "Enter new output file name: \nHalting because: end of input while waiting for an answer.\n"},
};

TEST(DialogueTest, EachAnswerToAnExistingDataFile) {
  for (const AnswerCase& c : kAnswers) {
    SCOPED_TRACE(c.what);
    CliSandbox box;
    box.Write("run.In", kGenTen);
    box.Write("run.Dat", kOld);
    box.Write("taken.Dat", kOld);
    const testing::CliResult result = box.Run({"run"}, c.typed);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    EXPECT_THAT(result.err, HasSubstr("File run.Dat already exists.\n" + kQuestion));
    EXPECT_THAT(result.err, HasSubstr(c.errHas));
    EXPECT_EQ(box.Read("taken.Dat"), kOld);

    const std::vector<std::string> lines = LinesOf(box.Read("run.Dat"));
    if (c.pairsInRunDat == 0) {
      EXPECT_EQ(box.Read("run.Dat"), kOld);
    } else {
      ASSERT_EQ(lines.size(), c.oldLinesKept.size() + static_cast<size_t>(c.pairsInRunDat));
      EXPECT_TRUE(std::equal(c.oldLinesKept.begin(), c.oldLinesKept.end(), lines.begin()));
    }
    if (!c.newName.empty()) {
      EXPECT_EQ(LinesOf(box.Read(c.newName)).size(), 10u);
    }
    // Only a run that got past the dialogue writes a report and the closing notice.
    const bool finished = c.pairsInRunDat > 0 || !c.newName.empty();
    EXPECT_EQ(box.Exists("run.Dux"), finished);
    EXPECT_EQ(result.out.find(kClosing) != std::string::npos, finished);
  }
}

TEST(DialogueTest, BangOverwritesBothOutputsWithoutAQuestion) {
  CliSandbox box;
  box.Write("run.In", kGenTen);
  box.Write("run.Dat", kOld);
  box.Write("run.Dux", kOld);
  const testing::CliResult first = box.Run({"!run"});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_THAT(first.err, Not(HasSubstr("already exists")));
  const std::string data = box.Read("run.Dat");
  const std::string report = box.Read("run.Dux");
  EXPECT_EQ(LinesOf(data).size(), 10u);
  EXPECT_TRUE(report.starts_with("! Summary of random numbers generated:\n")) << report;
  // Default seeds again, so the second run writes the same files over them.
  const testing::CliResult second = box.Run({"!run"});
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(box.Read("run.Dat"), data);
  EXPECT_EQ(box.Read("run.Dux"), report);
  EXPECT_FALSE(box.Exists("!run.Dat") || box.Exists("!run.Dux"));
}

TEST(DialogueTest, PlusAppendsToBothOutputsAndKeepsThePlusInTheControlFileName) {
  CliSandbox box;
  box.Write("+run.In", kGenTen);
  const testing::CliResult first = box.Run({"+run"});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const std::string data = box.Read("run.Dat");
  const std::string report = box.Read("run.Dux");
  const testing::CliResult second = box.Run({"+run"});
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_THAT(second.err, Not(HasSubstr("already exists")));
  EXPECT_EQ(box.Read("run.Dat"), data + data);
  EXPECT_EQ(box.Read("run.Dux"), report + report);
  // Without the "+" there is no control file under that name.
  EXPECT_EQ(box.Run({"run"}).exitCode, 1);
}

TEST(DialogueTest, PlusInASearchThenGenerateAppendsTheSummaryToTheSameReport) {
  CliSandbox box;
  box.Write("+run.In", "Normal(0,1)\nUniform(0,1)\nMIX\nSGE\n0.3 20 0.01 10\n");
  box.Write("run.Dux", kOld);
  const testing::CliResult result = box.Run({"+run"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::string report = box.Read("run.Dux");
  EXPECT_TRUE(report.starts_with(kOld)) << report;
  const size_t search = report.find("Search result: ");
  const size_t summary = report.find("! Summary of random numbers generated:");
  ASSERT_NE(search, std::string::npos) << report;
  ASSERT_NE(summary, std::string::npos) << report;
  EXPECT_LT(search, summary);
  EXPECT_EQ(LinesOf(box.Read("run.Dat")).size(), 10u);
}

/// A search-then-generate run meeting an existing file, and where its outputs must end up.
struct SearchThenGenerateCase {
  const char* what;
  std::string existing;  // the file that is there already, holding kOld
  std::string typed;
  std::string reportName;  // where the search and the summary go; "" when the summary is never written
  bool dataWritten;
};

const std::vector<SearchThenGenerateCase> kSearchThenGenerate = {
    // Q at the data file, asked before the search: no search, no pairs, no
    // summary, no seed file, no notice.
    {"Q before the search", "run.Dat", "q", "", false},
    // The summary is appended to the name given in the dialogue, not to run.Dux.
    {"R for the report", "run.Dux", "Rfresh.Dux\n", "fresh.Dux", true},
};

TEST(DialogueTest, SearchThenGenerateKeepsTheDialoguesAnswers) {
  for (const SearchThenGenerateCase& c : kSearchThenGenerate) {
    SCOPED_TRACE(c.what);
    CliSandbox box;
    box.CopyFromSource("examples/seeds/Quorv.Rnd", "Quorv.Rnd");
    const std::string seeds = box.Read("Quorv.Rnd");
    box.Write("run.In", "Normal(0,1)\nUniform(0,1)\nMIX\nSGE\n0.3 20 0.01 10\n");
    box.Write(c.existing, kOld);
    const testing::CliResult result = box.Run({"run"}, c.typed);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(box.Read(c.existing), kOld);

    if (c.reportName.empty()) {
      EXPECT_FALSE(box.Exists("run.Dux"));
      EXPECT_EQ(box.Read("Quorv.Rnd"), seeds);
      continue;
    }
    const std::string report = box.Read(c.reportName);
    EXPECT_THAT(report, HasSubstr("Search result: "));
    EXPECT_EQ(report.find("! Summary of random numbers generated:") != std::string::npos, c.dataWritten) << report;
    if (c.dataWritten) {
      EXPECT_EQ(LinesOf(box.Read("run.Dat")).size(), 10u);
    }
    // Only a run that ends normally writes the seed file back and shows the notice.
    EXPECT_EQ(box.Read("Quorv.Rnd") != seeds, c.dataWritten);
    EXPECT_EQ(result.out.find(kClosing) != std::string::npos, c.dataWritten);
  }
}

// Both questions come before any work, so an answer to the second can still
// leave everything as it was ('OQ' used to rewrite run.Dat and keep run.Dux).
TEST(DialogueTest, BothQuestionsComeBeforeAnyWork) {
  struct Case {
    const char* what;
    std::string typed;
    bool dataNew;
    bool reportNew;
  };
  const Case cases[] = {
      {"O for the data, Q for the report", "OQ", false, false},
      {"Q for the data", "Q", false, false},
      {"O for both", "OO", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CliSandbox box;
    box.CopyFromSource("examples/seeds/Quorv.Rnd", "Quorv.Rnd");
    const std::string seeds = box.Read("Quorv.Rnd");
    box.Write("run.In", kGenTen);
    box.Write("run.Dat", kOld);
    box.Write("run.Dux", kOld);
    const testing::CliResult result = box.Run({"run"}, c.typed);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(box.Read("run.Dat") != kOld, c.dataNew);
    EXPECT_EQ(box.Read("run.Dux") != kOld, c.reportNew);
    EXPECT_EQ(box.Read("Quorv.Rnd") != seeds, c.dataNew);
    // No pair was drawn before the last answer.
    if (!c.dataNew) {
      EXPECT_THAT(result.out, Not(HasSubstr("Summary")));
    }
  }
}

// An output that leads to a file of the run under another name is refused
// before any work; a dangling link is a file that exists, so it is asked about.
TEST(DialogueTest, OutputsThatAreInputsOrEachOtherAreRefused) {
  struct Case {
    const char* what;
    std::string link;    // made a symbolic link (a hard link for a target "hard:NAME") ...
    std::string target;  // ... to this
    std::string errHas;
  };
  const Case cases[] = {
      {"the report is the seed file", "run.Dux", "Quorv.Rnd",
       "the report file run.Dux is the same file as the seed file Quorv.Rnd"},
      {"the report is the control file", "run.Dux", "run.In",
       "the report file run.Dux is the same file as the control file run.In"},
      {"the data file is the seed file", "run.Dat", "Quorv.Rnd",
       "the data file run.Dat is the same file as the seed file Quorv.Rnd"},
      {"the report is the data file", "run.Dux", "run.Dat",
       "the report file run.Dux is the same file as the data file run.Dat"},
      {"the data file is a probability file", "run.Dat", "weights.bins",
       "the data file run.Dat is the same file as the probability file weights.bins"},
      {"both lead to one missing file", "run.Dux", "gone.txt",
       "the report file run.Dux is the same file as the data file run.Dat"},
      {"the report is a second hard link of the seed file", "run.Dux", "hard:Quorv.Rnd",
       "the report file run.Dux is the same file as the seed file Quorv.Rnd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CliSandbox box;
    box.CopyFromSource("examples/seeds/Quorv.Rnd", "Quorv.Rnd");
    box.Write("weights.bins", "0 1 2\n0.5\n0.5\n");
    box.Write("run.In", "Bins(weights.bins)\nUniform(0,1)\nNOR\nGEN\n0.5 10\n");
    if (c.target == "gone.txt") {
      std::filesystem::create_symlink("gone.txt", box.Dir() / "run.Dat");
    } else if (c.target == "run.Dat") {
      box.Write("run.Dat", kOld);
    }
    const bool hard = c.target.rfind("hard:", 0) == 0;
    const std::string target = hard ? c.target.substr(5) : c.target;
    if (hard) {
      std::filesystem::create_hard_link(box.Dir() / target, box.Dir() / c.link);
    } else {
      std::filesystem::create_symlink(target, box.Dir() / c.link);
    }
    const std::string before = box.Read(target);
    const std::string seeds = box.Read("Quorv.Rnd");
    const testing::CliResult result = box.Run({"!run"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_THAT(result.err, HasSubstr("Halting because: " + c.errHas));
    EXPECT_EQ(box.Read(target), before);
    EXPECT_EQ(box.Read("Quorv.Rnd"), seeds);
    EXPECT_EQ(box.Read("run.In"), "Bins(weights.bins)\nUniform(0,1)\nNOR\nGEN\n0.5 10\n");
  }
}

TEST(DialogueTest, ADanglingLinkIsAnExistingFileAndIsAskedAbout) {
  CliSandbox box;
  box.Write("run.In", kGenTen);
  std::filesystem::create_symlink("elsewhere.Dat", box.Dir() / "run.Dat");
  const testing::CliResult quit = box.Run({"run"}, "q");
  EXPECT_EQ(quit.exitCode, 0);
  EXPECT_THAT(quit.err, HasSubstr("File run.Dat already exists.\n" + kQuestion + "Q\n"));
  EXPECT_FALSE(box.Exists("elsewhere.Dat"));
  // Overwritten, the link stays and its target gets the pairs.
  const testing::CliResult overwrite = box.Run({"run"}, "o");
  EXPECT_EQ(overwrite.exitCode, 0) << overwrite.err;
  EXPECT_TRUE(std::filesystem::is_symlink(box.Dir() / "run.Dat"));
  EXPECT_EQ(LinesOf(box.Read("elsewhere.Dat")).size(), 10u);
}

}  // namespace
}  // namespace duxel
