#include "platform/printable_text.h"

#include <gtest/gtest.h>

#include <string>

namespace quorv {
namespace {

TEST(PrintableTextTest, ControlBytesAndBrokenUtf8BecomeEscapes) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"Normal(0,1)", "Normal(0,1)"},
      {"\x1b[2JNormal", "\\x1b[2JNormal"},           // ESC of a terminal command
      {std::string("a\0b", 3), "a\\x00b"},           // NUL
      {"tab\there\r", "tab\\x09here\\x0d"},
      {"\x7f", "\\x7f"},                              // DEL
      {"\xEF\xBB\xBFNormal", "\xEF\xBB\xBFNormal"},   // U+FEFF is a character, not a control
      {"M\xC3\xBCller \xCE\xBC \xE2\x80\xB2 \xF0\x9F\x99\x82", "M\xC3\xBCller \xCE\xBC \xE2\x80\xB2 \xF0\x9F\x99\x82"},
      {"\xC2\x9B" "2J", "\\xc2\\x9b2J"},             // U+009B, the C1 control sequence introducer
      {"\x9b" "2J", "\\x9b2J"},                       // the same as a lone byte
      {"\xC3", "\\xc3"},                              // a sequence cut short at the end
      {"\xC3(", "\\xc3("},                            // ... or by a byte that cannot continue it
      {"\xC0\xAF", "\\xc0\\xaf"},                     // an overlong "/"
      {"\xED\xA0\x80", "\\xed\\xa0\\x80"},            // a surrogate
      {"\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},   // past U+10FFFF
      {"\xFF\xFE", "\\xff\\xfe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(PrintableText(c.text), c.shown);
  }
}

// A message line keeps within its limit whatever it quotes (a 1 MB
// specification gave 3.4 MB of escapes), cut between whole characters and
// escapes, with the cut marked.
TEST(PrintableMessageTest, ALongMessageIsCutBetweenCharactersAndMarked) {
  struct Case {
    const char* what;
    std::string text;
    std::string shownStart;  // the shown text starts with this
    std::string shownEnd;    // ... and ends with this
  };
  const std::string fits(kMostMessageBytes, 'a');
  const Case cases[] = {
      {"exactly the limit", fits, fits, fits},
      {"a megabyte", std::string(1 << 20, 'b'), "bbb", "b ... (1048104 bytes more)"},
      {"escapes are not split", std::string(1000, '\x01'), "\\x01\\x01", "\\x01 ... (882 bytes more)"},
      {"nor are characters", std::string(600, 'c') + "\xCE\xBC", std::string(472, 'c'), "c ... (130 bytes more)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string shown = PrintableMessage(c.text);
    EXPECT_LE(shown.size(), kMostMessageBytes);
    EXPECT_EQ(shown.rfind(c.shownStart, 0), 0u);
    EXPECT_TRUE(shown.ends_with(c.shownEnd)) << shown.substr(shown.size() > 60 ? shown.size() - 60 : 0);
  }
}

}  // namespace
}  // namespace quorv
