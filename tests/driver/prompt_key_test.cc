/*
 * Checks PromptKey against typed input: which keys it accepts, the character it returns and the
 * text it shows. Keys come from a replaced standard input and the prompt is read back from
 * standard error. A second test covers input that runs out before an accepted key arrives.
 */
#include "driver/prompt_key.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/library_test.h"
#include "platform/exit_codes.h"

namespace duxel {
namespace {

using quorv::testing::ExitCodeOf;

/// One question: the prompt and accepted keys, what is typed, and what is answered and shown.
struct PromptCase {
  const char* what;
  std::string prompt;
  std::string keys;
  std::string extendedKeys;
  std::string typed;
  char answer;
  std::string shown;
};

// Typed strings with a zero byte need an explicit length. In "\0Hh" the zero and H are taken
// together as one extended key, which is not offered, so the answer comes from the h that follows,
// returned as 'H'.
const std::vector<PromptCase> kPromptCases = {
    {"yes/no takes a question mark", "Go on", "yn", "", "y", 'Y', "Go on ? Y\n"},
    {"yes/no in either order", "Go on", "NY", "", "n", 'N', "Go on ? N\n"},
    {"other keys take a colon", "Pick", "abc", "", "dC", 'C', "Pick : C\n"},
    {"an empty prompt shows nothing", "", "AB", "", "zb", 'B', ""},
    {"an extended key answers with its second code, not echoed", "Move", "Q", "HP", std::string("x\0P", 3), 'P',
     "Move : \n"},
    {"an extended code is not an ordinary key", "Pick", "H", "", std::string("\0Hh", 3), 'H', "Pick : H\n"},
    {"an accepted control key ends the line unechoed", "Press Enter", "\r", "", "x\r", '\r', "Press Enter : \n"},
};

class PromptKeyTest : public ::testing::Test {};

TEST_F(PromptKeyTest, AcceptsOnlyOfferedKeys) {
  for (const PromptCase& c : kPromptCases) {
    SCOPED_TRACE(c.what);
    testing::StdinFrom input(c.typed);
    char answer = 0;
    const std::string shown =
        quorv::testing::CapturedStderr([&] { answer = PromptKey(c.prompt, c.keys, c.extendedKeys); });
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(shown, c.shown);
  }
}

// None of x, y and z is offered, so all three are skipped and the input ends; the prompt's line is
// closed before the halt message.
TEST_F(PromptKeyTest, TheEndOfInputHaltsInsteadOfLooping) {
  testing::StdinFrom input("xyz");
  std::string err;
  EXPECT_EQ(ExitCodeOf([] { PromptKey("Pick", "AB", ""); }, &err), quorv::kExitInputOutput);
  EXPECT_EQ(err, "Pick : \nHalting because: end of input while waiting for an answer.\n");
}

}  // namespace
}  // namespace duxel
