#include "language/probability_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "families/discrete/discrete_family.h"
#include "framework/quorv_state.h"
#include "framework/real48.h"
#include "language/builder.h"
#include "support/library_test.h"
#include "support/probability_files.h"

namespace quorv {
namespace {

using testing::CapturedStderr;
using testing::ScratchFile;

class ProbabilityFileTest : public testing::LibraryTest {};

int OccurrencesOf(const std::string& text, const std::string& needle) {
  int count = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++count;
  return count;
}

TEST_F(ProbabilityFileTest, BinsFileFillsTheBins) {
  // Anything after the numbers of a line is skipped.
  ScratchFile file("0 10 5   Min, Max, NBins\n0.1\n0.2 second bin\n0.4\n0.2\n0.1\n");
  std::unique_ptr<GenericRV> rv = DistributionFromText("Bins(" + file.Name() + ")");
  ASSERT_TRUE(rv && rv->Initialized);
  EXPECT_EQ(Quorv().LastWarning, 0);
  // The name carries the numbers of the first line, not the name of the file.
  EXPECT_EQ(rv->Name, "Bins(0,10,5)");
  // Five bins over 0 to 10 are 2 wide, so 3 lies in the second bin, from 2 to 4, and gets that
  // bin's whole probability.
  EXPECT_EQ(rv->PDF(3), Real48::Round(0.2));
  // The CDF counts the full bin that holds 3, without interpolating inside it.
  EXPECT_EQ(rv->CDF(3), Real48::Round(0.1 + 0.2));
  // The running sums are 0.1, 0.3 and 0.7, so 0.5 is reached in the third bin, from 4 to 6, and
  // the answer is its middle.
  EXPECT_EQ(rv->InverseCDF(0.5), 5);
}

TEST_F(ProbabilityFileTest, ValsFileFillsTheList) {
  ScratchFile file("7 this integer is not used\n3\n3 0.5\n1 0.25\n3.0000000001 0.25\n");
  std::unique_ptr<GenericRV> rv = DistributionFromText("Vals(" + file.Name() + ")");
  ASSERT_TRUE(rv && rv->Initialized);
  EXPECT_EQ(rv->Name, "Vals");
  // The file lists three values, but 3 and 3.0000000001 are close enough to be merged into one.
  EXPECT_EQ(rv->NValues, 2);
  // The value 1 comes second in the file, yet it counts first here: the order of the lines does
  // not matter.
  EXPECT_EQ(rv->CDF(2), 0.25);
  // The merged value gets both probabilities, 0.5 + 0.25. These sums are exact in binary, so no
  // rounding is needed in the comparison.
  EXPECT_EQ(rv->PDF(3), 0.75);
}

// The probabilities are used as they are: neither file is normalised.
TEST_F(ProbabilityFileTest, ProbabilitiesNeedNotAddUpToOne) {
  std::unique_ptr<GenericRV> bins = testing::FromProbabilityFile("Bins", testing::BinsFileText(0, 3, {0.2, 0.2, 0.2}));
  ASSERT_TRUE(bins && bins->Initialized);
  // 2.5 lies in the last bin, so all three probabilities are in the sum. The expected value is
  // added up term by term because in doubles that sum differs from 0.6 in its last place.
  EXPECT_EQ(bins->CDF(2.5), Real48::Round(0.2 + 0.2 + 0.2));
  // At Max the CDF is 1 whatever the bins add up to, so here it jumps from about 0.6.
  EXPECT_EQ(bins->CDF(3), 1);
  std::unique_ptr<GenericRV> vals = testing::FromProbabilityFile("Vals", testing::ValsFileText({{1, 0.3}, {2, 0.3}}));
  ASSERT_TRUE(vals && vals->Initialized);
  // Vals has no such jump: at its largest value the CDF stays at the sum, 0.3 + 0.3.
  EXPECT_EQ(vals->CDF(2), Real48::Round(0.6));
}

TEST_F(ProbabilityFileTest, MissingFileFailsTheSpecification) {
  std::unique_ptr<GenericRV> rv;
  std::string text = CapturedStderr([&] { rv = DistributionFromText("Bins(missing.txt)"); });
  EXPECT_EQ(rv, nullptr);
  EXPECT_EQ(text,
            "   Cannot find probability file missing.txt\n"
            "   Warning from UQuorv1:\n     Could not initialize distribution: Bins\n");
  EXPECT_EQ(Quorv().LastWarning, WarningLevel::kRefusedParameters);
}

// A device without end, a FIFO that would block and a directory are refused
// before their content is looked at, each named as what it is.
TEST_F(ProbabilityFileTest, WhatIsNotARegularFileIsRefusedWithItsName) {
  const std::filesystem::path fifo = std::filesystem::temp_directory_path() / ("prob-fifo-" + std::to_string(::getpid()));
  std::filesystem::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string spec;
    std::string message;
  };
  const Case cases[] = {
      {"Vals(/dev/zero)", "/dev/zero: not a regular file (a device), not read"},
      {"Bins(" + fifo.string() + ")", fifo.string() + ": not a regular file (a FIFO), not read"},
      {"Bins(/tmp)", "/tmp: not a regular file (a directory), not read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec);
    std::unique_ptr<GenericRV> rv;
    std::string text = CapturedStderr([&] { rv = DistributionFromText(c.spec); });
    EXPECT_EQ(rv, nullptr);
    EXPECT_EQ(text.rfind("   Bad probability file: " + c.message + "\n", 0), 0u) << text;
  }
  std::filesystem::remove(fifo);
}

// Probabilities that add up to clearly more than 1 are weights: they are
// divided by their sum after one warning, so that the moments describe what
// is drawn. Sums up to 1.01 are left as they are (see the test above).
TEST_F(ProbabilityFileTest, ProbabilitiesThatAddUpToMoreThanOneAreNormalisedWithAWarning) {
  std::unique_ptr<GenericRV> bins;
  const std::string binsText = testing::BinsFileText(0, 1, {5, 5, 5});
  std::string err = CapturedStderr([&] { bins = testing::FromProbabilityFile("Bins", binsText); });
  ASSERT_TRUE(bins && bins->Initialized);
  EXPECT_EQ(OccurrencesOf(err, "add up to 15; each is divided by that sum."), 1) << err;
  EXPECT_EQ(bins->CDF(0.3), Real48::Round(1.0 / 3));
  // scipy.stats.rv_discrete(values=([1/6, 1/2, 5/6], [1/3]*3)).mean() = 0.5, .std() = 0.27216552697590868
  // Tolerance: the probabilities are 6-byte reals (about 1e-12 relative).
  EXPECT_NEAR(bins->Mean(), 0.5, 1e-11);
  EXPECT_NEAR(bins->SD(), 0.27216552697590868, 1e-11);

  std::unique_ptr<GenericRV> vals;
  err = CapturedStderr([&] { vals = testing::FromProbabilityFile("Vals", testing::ValsFileText({{1, 2}, {3, 6}})); });
  ASSERT_TRUE(vals && vals->Initialized);
  EXPECT_EQ(OccurrencesOf(err, "add up to 8; each is divided by that sum."), 1) << err;
  EXPECT_EQ(vals->CDF(1), Real48::Round(0.25));
  // scipy.stats.rv_discrete(values=([1, 3], [0.25, 0.75])).mean() = 2.5
  EXPECT_NEAR(vals->Mean(), 2.5, 1e-11);
}

// Every fault of a file is one line naming the file, the line and what was
// found, and the specification is not built.
TEST_F(ProbabilityFileTest, BadFilesAreReportedWithTheirLine) {
  using namespace std::string_literals;
  struct Case {
    const char* family;
    std::string content;
    const char* problem;  // after "Bad probability file: NAME, "
  };
  const Case kCases[] = {
      {"Bins", "0 10 0\n", "line 1: expected a bin count from 1 to 10921, found 0"},
      {"Bins", "0 10 -3\n", "line 1: expected a bin count from 1 to 10921, found -3"},
      {"Bins", "0 10 10922\n", "line 1: expected a bin count from 1 to 10921, found 10922"},
      {"Bins", "0 10 5.0\n", "line 1: expected an integer, found \"5.0\""},
      {"Bins", "5 5 2\n0.5\n0.5\n", "line 1: expected Min < Max, found Min 5 and Max 5"},
      {"Bins", "6 5 2\n0.5\n0.5\n", "line 1: expected Min < Max, found Min 6 and Max 5"},
      {"Bins", "0 1e400 2\n0.5\n0.5\n", "line 1: number out of range, found \"1e400\""},
      {"Bins", "-2e38 0 2\n0.5\n0.5\n", "line 1: expected a value of magnitude at most 1.7E38, found -2.00000000000000E+0038"},
      {"Bins", "0 10 3\n0.25\n-0.1\n0.25\n", "line 3: expected a probability of at least 0, found -0.1"},
      {"Bins", "0 10 3\n0.25\nabc\n0.25\n", "line 3: expected a number, found \"abc\""},
      {"Bins", "0 10 3\n0.25x\n0.5\n0.25\n", "line 2: expected a blank or the line end after a number, found \"x\""},
      {"Bins", "0 10 3\n0.25\n0.5\n", "line 4: expected a number, found the end of the file"},
      {"Bins", "0 10 2\n1e38\n1e38\n", "line 3: expected probabilities that add up to at most 1.7E38, found 1.00000000000000E+0038"},
      {"Bins", "0 10 2\n0\n0 both empty\n", "line 3: expected probabilities that add up to more than 0, found only zeros"},
      {"Vals", "1.5\n2\n1 0.5\n2 0.5\n", "line 1: expected an integer, found \"1.5\""},
      {"Vals", "0\n1\n4 0\n", "line 3: expected probabilities that add up to more than 0, found only zeros"},
      {"Vals", "0\n0\n", "line 2: expected a value count from 1 to 10921, found 0"},
      {"Vals", "0\nabc\n", "line 2: expected an integer, found \"abc\""},
      {"Vals", "0\n2\n1 0.5\n", "line 4: expected a number, found the end of the file"},
      {"Vals", "0\n2\n1 0.5\n2\n", "line 5: expected a number, found the end of the file"},
      {"Vals", "0\n2\n1 0.5\n2e39 0.5\n", "line 4: expected a value of magnitude at most 1.7E38, found 2.00000000000000E+0039"},
      {"Vals", "0\n2\n1 0.5\n2 -0.5\n", "line 4: expected a probability of at least 0, found -0.5"},
      {"Vals", "0\n2\n1 0.5\n2 0.5;\n", "line 4: expected a blank or the line end after a number, found \";\""},
      // Below the 6-byte real's smallest, 2^-128, a number would become 0 unseen.
      {"Bins", "0 10 2\n0.5\n1e-40\n", "line 3: expected a probability of 0 or at least 2.9E-39, found 1.00000000000000E-0040"},
      {"Vals", "0\n2\n1e-40 0.5\n2 0.5\n", "line 3: expected a value of 0 or of magnitude at least 2.9E-39, found 1.00000000000000E-0040"},
      {"Bins", "-1e-45 1 2\n0.5\n0.5\n", "line 1: expected a value of 0 or of magnitude at least 2.9E-39, found -1.00000000000000E-0045"},
      // A NUL does not end a number unseen, and a line of someone else's file is quoted only in part.
      {"Bins", "0 10 2\n0.5\n0.2\0" "5\n"s, "line 3: a control byte right after a number, found \"\\x005\""},
      {"Bins", "root:$6$abcdefghijklmnopqrstuvwxyz0123456789:19000:0:99999:7:::\n",
       "line 1: expected a number, found \"root:$6$abcdefghijklmnopqrstuvwxyz012345\"..."},
      {"Vals", "HOME=/root\0PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin\0SECRET=x\0"s,
       "line 1: expected an integer, found \"HOME=/root\\x00PATH=/usr/local/sbin:/usr/loc\"..."},
  };
  for (const Case& c : kCases) {
    ScratchFile file(c.content);
    std::unique_ptr<GenericRV> rv;
    std::string text = CapturedStderr([&] { rv = DistributionFromText(std::string(c.family) + "(" + file.Name() + ")"); });
    EXPECT_EQ(rv, nullptr) << c.content;
    std::string expected = "   Bad probability file: " + file.Name() + ", " + c.problem + "\n" +
                           "   Warning from UQuorv1:\n     Could not initialize distribution: " + c.family + "\n";
    EXPECT_EQ(text, expected) << c.content;
  }
}

// A table whose Init refuses its first line is not filled: the reader stops
// and the object comes back uninitialised, so the driver stops the run.
TEST_F(ProbabilityFileTest, RefusedTableIsNotFilled) {
  // Bins of 1e-6 at 1e10, where doubles are 2e-6 apart.
  ScratchFile file("10000000000 10000000000.001 1000\nthese lines are never read\n");
  std::unique_ptr<GenericRV> rv;
  std::string text = CapturedStderr([&] { rv = DistributionFromText("Bins(" + file.Name() + ")"); });
  // Must hold before the next line uses the pointer; unlike a bad file, a refused table still
  // gives an object.
  ASSERT_NE(rv, nullptr);
  EXPECT_FALSE(rv->Initialized);
  // The second line of the file is not a number, so reading on would have added a bad file report
  // to this text.
  EXPECT_EQ(text,
            "   Warning from UQuorv1:\n"
            "     Tried to initialize Bins distrib. with bins too narrow to tell apart\n");
}

TEST_F(ProbabilityFileTest, WrongArgumentCounts) {
  std::string text = CapturedStderr([&] { EXPECT_EQ(DistributionFromText("Bins(a,b)"), nullptr); });
  // Only the first line is compared; if there were no line end, find would give npos and the whole
  // text would be taken.
  EXPECT_EQ(text.substr(0, text.find('\n')), "   Illegal argument list for Bins");
  text = CapturedStderr([&] { EXPECT_EQ(DistributionFromText("Vals"), nullptr); });
  // The message calls the family List, although the specification says Vals.
  EXPECT_EQ(text.substr(0, text.find('\n')), "   Illegal argument list for List");
}

}  // namespace
}  // namespace quorv
