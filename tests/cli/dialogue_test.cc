// The answer to an output file that already exists, typed through a pipe,
// and the "!" and "+" prefixes of the root name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/cli_runner.h"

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
    {"the end of input ends with 1", "", 1, {}, 0, "", "Halting because: end of input while waiting for an answer.\n"},
    {"the end of input after R ends with 1",
     "R",
     1,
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
    // Q at the data file, after the search: no pairs, no summary, no seed file, no notice.
    {"Q after the search", "run.Dat", "q", "run.Dux", false},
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

}  // namespace
}  // namespace duxel
