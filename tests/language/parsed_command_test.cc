/*
 * Tests the parser that takes one command off the front of a text, and the classifier that gives
 * an argument its kind and value. A table of inputs goes through ParseCommand, which shortens the
 * text in place, fills a ParsedCommand and reports errors on standard error; a second table goes
 * straight to ClassifyArgument. The last test builds argument lists at and just over the limit of
 * twenty.
 */
#include "language/parsed_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/library_test.h"

namespace quorv {
namespace {

using testing::CapturedStderr;

class ParseCommandTest : public testing::LibraryTest {};

struct ExpectedArgument {
  // The text after clean-up, without the blanks, tabs and underscores of the input.
  std::string text;
  ArgKind kind;
  // 0 for text arguments, which have no number.
  double value;
};

struct ParseCase {
  std::string input;
  // False for a blank or empty input too, although that writes no error.
  bool parsed;
  std::string name;
  std::vector<ExpectedArgument> args;
  std::string rest;    // what stays in the text
  std::string errors;  // everything written to standard error
};

constexpr ArgKind kInt = ArgKind::IntegerArg;
constexpr ArgKind kLong = ArgKind::LongArg;
constexpr ArgKind kReal = ArgKind::RealArg;
constexpr ArgKind kText = ArgKind::TextArg;

// A comma splits arguments only outside inner parentheses, so the first Mixture row has three
// arguments, not five. A comma before the closing parenthesis adds no argument, but an empty place
// before a comma counts as an empty text argument. Names are cut to 20 characters. In the failing
// rows the whole remaining text is thrown away, including words after the command.
const std::vector<ParseCase> kParseCases = {
    {"  Normal ( 0 , 1 )", true, "Normal", {{"0", kInt, 0}, {"1", kInt, 1}}, "", ""},
    {"Normal_(0,1)", true, "Normal", {{"0", kInt, 0}, {"1", kInt, 1}}, "", ""},
    {"\tNormal\t(0,\t1)", true, "Normal", {{"0", kInt, 0}, {"1", kInt, 1}}, "", ""},
    {"__Normal__(0,_1)", true, "Normal", {{"0", kInt, 0}, {"1", kInt, 1}}, "", ""},
    {"Cosine", true, "Cosine", {}, "", ""},
    {"Normal(0,1) trailing words", true, "Normal", {{"0", kInt, 0}, {"1", kInt, 1}}, "trailing words", ""},
    {"Normal(0,1)__ x", true, "Normal", {{"0", kInt, 0}, {"1", kInt, 1}}, "x", ""},
    {"Cosine more", true, "Cosine", {}, "more", ""},
    {"Mixture(0.3,Normal(0,1),Uniform(0,1))",
     true,
     "Mixture",
     {{"0.3", kReal, 0.3}, {"Normal(0,1)", kText, 0}, {"Uniform(0,1)", kText, 0}},
     "",
     ""},
    {"Truncated(Normal( 0 , 1 ),-2,2)x", true, "Truncated",
     {{"Normal(0,1)", kText, 0}, {"-2", kInt, -2}, {"2", kInt, 2}}, "x", ""},
    {"Bins(my_file.txt)", true, "Bins", {{"myfile.txt", kText, 0}}, "", ""},
    {"Gamma(2.0,1)", true, "Gamma", {{"2.0", kReal, 2}, {"1", kInt, 1}}, "", ""},
    {"Normal(0,1,)", true, "Normal", {{"0", kInt, 0}, {"1", kInt, 1}}, "", ""},
    {"Normal(,1)", true, "Normal", {{"", kText, 0}, {"1", kInt, 1}}, "", ""},
    {"Normal()", true, "Normal", {}, "", ""},
    {"AVeryLongFamilyNameIndeed(1)", true, "AVeryLongFamilyNameI", {{"1", kInt, 1}}, "", ""},
    {"   ", false, "", {}, "", ""},
    {"", false, "", {}, "", ""},
    {"(0,1)", false, "", {}, "",
     "      Command Parse Error: Command cannot start with (, _, or space.\n   Discarding: (0,1)\n"},
    {"_ (0,1) rest", false, "", {}, "",
     "      Command Parse Error: Command cannot start with (, _, or space.\n   Discarding: (0,1) rest\n"},
    {"Normal(0,1", false, "Normal", {}, "",
     "   Command Parser Error: Missing ) in argument list.\n   Discarding: 0,1\n"},
    {"Normal(", false, "Normal", {}, "",
     "   Command Parser Error: Missing ) in argument list.\n   Discarding: \n"},
    {"Mixture(0.5,Normal(0,1)", false, "Mixture", {}, "",
     "   Command Parser Error: Missing ) in argument list.\n   Discarding: 0.5,Normal(0,1)\n"},
};

TEST_F(ParseCommandTest, ParsesTheFrontOfTheText) {
  for (const ParseCase& c : kParseCases) {
    SCOPED_TRACE(c.input);
    // ParseCommand removes what it reads, so it works on a copy and the table row stays intact.
    std::string text = c.input;
    ParsedCommand command;
    bool parsed = false;
    std::string errors = CapturedStderr([&] { parsed = ParseCommand(text, command); });
    EXPECT_EQ(parsed, c.parsed);
    EXPECT_EQ(errors, c.errors);
    EXPECT_EQ(text, c.rest);
    // After a failed parse just the result, the errors and the leftover text are compared; the
    // name and arguments of such a row are not.
    if (!c.parsed) continue;
    EXPECT_EQ(command.Name, c.name);
    // A wrong count ends the test before the loop reads entries that do not match the expected
    // list.
    ASSERT_EQ(command.NArgs, static_cast<int16_t>(c.args.size()));
    for (size_t i = 0; i < c.args.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(command.Args[i].Text, c.args[i].text);
      EXPECT_EQ(command.Args[i].Kind, c.args[i].kind);
      EXPECT_EQ(command.Args[i].Value, c.args[i].value);  // exact: each value is the double nearest its text
    }
  }
}

struct KindCase {
  std::string text;
  ArgKind kind;
  double value;
};

// The smallest kind that holds the number wins: integer up to magnitude 32767, then long within 32
// bits, then real. The integer range is symmetric, so -32768 is already a long, whereas
// -2147483648 still is one. A leading $ marks hexadecimal digits: $FF is 15·16 + 15 = 255.
TEST(ClassifyArgumentTest, ReadsIntegersBeforeRealsAndTextLast) {
  const std::vector<KindCase> cases = {
      {"2", kInt, 2},
      {"+5", kInt, 5},
      {"32767", kInt, 32767},
      {"-32767", kInt, -32767},
      {"-32768", kLong, -32768},
      {"32768", kLong, 32768},
      {"100000", kLong, 100000},
      {"2147483647", kLong, 2147483647.0},
      {"-2147483648", kLong, -2147483648.0},
      {"2147483648", kReal, 2147483648.0},  // beyond 32 bits: read as a real
      {"$FF", kInt, 255},
      {"$ff", kInt, 255},
      {"$8000", kLong, 32768},
      {"$", kText, 0},
      {"$G", kText, 0},
      {"2.0", kReal, 2},
      {"1e5", kReal, 1e5},
      {"-1.5E-3", kReal, -1.5e-3},
      {"+.5", kReal, 0.5},
      {"5.", kReal, 5},
      {"1e-400", kReal, 0},  // below the double range: the nearest double
      {"1e999", kText, 0},   // beyond the double range: not a number
      {"1e", kText, 0},
      {".", kText, 0},
      {"-", kText, 0},
      {"inf", kText, 0},
      {"nan", kText, 0},
      {"0x10", kText, 0},
      {"1,5", kText, 0},
      {"Normal(0,1)", kText, 0},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.text);
    ParsedArgument argument = ClassifyArgument(c.text);
    // The text is kept as written, so "$ff" stays "$ff" beside its value 255.
    EXPECT_EQ(argument.Text, c.text);
    EXPECT_EQ(argument.Kind, c.kind);
    EXPECT_EQ(argument.Value, c.value);
  }
}

/// "Mixture(" + n arguments + suffix + ")".
std::string ListOf(int n, const std::string& suffix) {
  // ListOf(3, ",") gives "Mixture(1,2,3,)".
  std::string text = "Mixture(";
  for (int i = 1; i <= n; ++i) text += (i > 1 ? "," : "") + std::to_string(i);
  return text + suffix + ")";
}

TEST_F(ParseCommandTest, HoldsTwentyArgumentsAndRefusesMore) {
  // The second list ends in a comma, which must not count as a twenty-first argument.
  for (const std::string& fits : {ListOf(20, ""), ListOf(20, ",")}) {
    SCOPED_TRACE(fits);
    std::string text = fits;
    ParsedCommand command;
    EXPECT_TRUE(ParseCommand(text, command));
    EXPECT_EQ(command.NArgs, 20);
    EXPECT_EQ(command.Args[19].Text, "20");
  }

  std::string text = ListOf(21, "") + " rest";
  ParsedCommand command;
  // Starts as true so that the check for false shows the parser's own answer.
  bool parsed = true;
  std::string errors = CapturedStderr([&] { parsed = ParseCommand(text, command); });
  EXPECT_FALSE(parsed);
  // Going over the limit drops the first twenty arguments as well.
  EXPECT_EQ(command.NArgs, 0);
  EXPECT_EQ(text, "");
  // substr(8) cuts off "Mixture(", since the report quotes the text from just after the opening
  // parenthesis to the very end, closing parenthesis and following words included.
  EXPECT_EQ(errors, "   Command Parser Error: More than 20 arguments in argument list.\n   Discarding: " +
                        ListOf(21, "").substr(8) + " rest\n");
}

}  // namespace
}  // namespace quorv
