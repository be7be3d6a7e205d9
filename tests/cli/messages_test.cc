// Mistakes users make in a control file, each with the message that names
// its line and its fix.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/cli_runner.h"

namespace duxel {
namespace {

using ::testing::HasSubstr;
using testing::CliSandbox;

/// A control file with one mistake, and the text its message must hold.
struct MistakeCase {
  const char* what;
  // Written unchanged as run.In. The line numbers in the messages count its newlines from 1,
  // including blank and comment lines.
  std::string control;
  // Matched as a substring of standard error, so it may be just the telling part of a longer
  // message, but its spaces and line breaks must agree exactly.
  std::string message;
};

const std::vector<MistakeCase> kMistakes = {
    {"a blank first line", "\nNormal(0,1)\nNormal(0,1)\nNOR\nGEN\n0.5 10\n",
     "Unrecognized run mode = NOR. run.In, line 4: expected the run mode GEN, COM, LIM, SEA or SGE. \"NOR\" is a "
     "bivariate structure, so the lines are one off: line 3, \"Normal(0,1)\", was taken as the structure. Line 1 is "
     "blank, and the first line that does not begin with \"*\" is the X specification."},
    {"a comment between the specifications", "Normal(0,1)\n* the Y line\nNormal(0,1)\nNOR\nGEN\n0.5 10\n",
     "\"NOR\" is a bivariate structure, so the lines are one off: line 3, \"Normal(0,1)\", was taken as the "
     "structure. Line 2, \"* the Y line\", was taken as the Y specification: comment lines may stand only before "
     "the X line."},
    {"a # comment", "# a study\nNormal(0,1)\nNormal(0,1)\nNOR\nGEN\n0.5 10\n",
     "Line 1 begins with \"#\": comment lines begin with \"*\"."},
    {"a missing Y line", "Normal(0,1)\nNOR\nGEN\n0.5 10\n",
     "Unrecognized bivariate structure = GEN. run.In, line 3: expected the bivariate structure NOR, MIX or BAN. "
     "\"GEN\" is a run mode and line 2, \"NOR\", a structure: is the Y specification line missing?"},
    {"a structure typo", "Normal(0,1)\nNormal(0,1)\nNRM\nGEN\n0.5 10\n",
     "Unrecognized bivariate structure = NRM. run.In, line 3: expected the bivariate structure NOR, MIX or BAN. "
     "Did you mean NOR?"},
    {"a mode typo near two modes", "Normal(0,1)\nNormal(0,1)\nNOR\nSEE\n0.5 10\n",
     "expected the run mode GEN, COM, LIM, SEA or SGE. Did you mean SEA or SGE?"},
    {"a misspelt family", "Nromal(0,1)\nNormal(0,1)\nNOR\nGEN\n0.5 10\n",
     "Unrecognized distribution family: Nromal\n     Did you mean Normal?\n"},
    {"an ambiguous prefix", "Exp(1)\nNormal(0,1)\nNOR\nGEN\n0.5 10\n",
     "Exp could be Exponential, ExpSum, ExpSumT, ExpoNo or ExpTrans: give more of the name."},
    {"an integer beyond a specification's range", "t(40000)\nNormal(0,1)\nNOR\nGEN\n0.5 10\n",
     "Parameter of t distribution must be an integer. 40000 is a whole number, but beyond the range -32767..32767 "
     "of the integers a specification takes."},
    {"a real shape for Gamma", "Gamma(2.5,1)\nNormal(0,1)\nNOR\nGEN\n0.5 10\n",
     "First parameter of Gamma must be an integer. For a real value such as 2.5 use "
     "RNGamma(RealNExponentials,Rate)."},
    {"a blank after SampleSize", "Normal(0,1)\nNormal(0,1)\nNOR\nGEN\n0.5 10 \n",
     "run.In, line 5: a blank or tab follows SampleSize, so the line has not ended there and the four format "
     "integers XIntDigits XDecimals YIntDigits YDecimals were expected. End the line right after SampleSize for "
     "compact pairs, or give the four integers."},
    {"a decimal comma", "Normal(0,1)\nNormal(0,1)\nNOR\nCOM\n0,5 20\n",
     "run.In, line 5: expected an integer, found \",5\": a decimal comma? Numbers take a decimal point (0.5, not "
     "0,5)."},
    {"UTF-16 text", std::string("\xFF\xFEN\0o\0r\0", 8), "run.In: UTF-16 text (little-endian), not read: save it as UTF-8 or plain ASCII"},
    {"UTF-16 text without its mark", std::string("\0N\0o\0r", 6), "run.In: UTF-16 text (big-endian), not read"},
    {"a probability file name with a blank", "Bins(my scores.bins)\nNormal(0,1)\nNOR\nGEN\n0.5 10\n",
     "Cannot find probability file myscores.bins\n   Warning from UQuorv1:\n     Could not initialize distribution: "
     "Bins\n     The file name was read without the blanks and underscores of Bins(my scores.bins): a specification "
     "drops them, so a probability file's name must have none.\n"},
};

TEST(MessagesTest, EachMistakeNamesItsLineAndItsFix) {
  for (const MistakeCase& c : kMistakes) {
    SCOPED_TRACE(c.what);
    // A new sandbox for each case keeps one case's run.In and outputs out of the next.
    CliSandbox box;
    box.Write("run.In", c.control);
    const testing::CliResult result = box.Run({"!run"});
    // Only failure is required here, since the table mixes different kinds of mistake. A case that
    // must end with a particular code needs its own check.
    EXPECT_NE(result.exitCode, 0);
    EXPECT_THAT(result.err, HasSubstr(c.message));
  }
}

TEST(MessagesTest, NoArgumentPointsToHelp) {
  CliSandbox box;
  const testing::CliResult result = box.Run({});
  // One substring spans all three lines, so their order and the line breaks between them are
  // checked too, including the double spaces around [options].
  EXPECT_THAT(result.err, HasSubstr("Halting because: Illegal number of parameters.\nInvoke with:  Duxel  [options]  "
                                    "RootFileName\nThe options and the exit codes: duxel --help\n"));
}

TEST(MessagesTest, NothingNearGivesNoGuess) {
  CliSandbox box;
  box.Write("run.In", "Qwerty(1)\nNormal(0,1)\nNOR\nXYZ\n0.5 10\n");
  const testing::CliResult result = box.Run({"!run"});
  // This covers the whole of standard error, so a guess for either of the two names would fail it.
  EXPECT_THAT(result.err, ::testing::Not(HasSubstr("Did you mean")));
  // The newline right after "SGE." matters: a suggestion or an explanation of shifted lines would
  // follow on that same line, as it does in the table's messages, and break the match. The mode
  // must be reported even though the X specification is wrong as well.
  EXPECT_THAT(result.err, HasSubstr("Unrecognized run mode = XYZ. run.In, line 4: expected the run mode GEN, COM, "
                                    "LIM, SEA or SGE.\n"));
}

}  // namespace
}  // namespace duxel
