// Control files as other systems and other hands write them: byte-order
// marks, every line-end convention, raw control bytes, and a file without end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/cli_runner.h"

namespace duxel {
namespace {

using testing::CliSandbox;
using ::testing::HasSubstr;

/// The same GEN run, written with the line ends of one convention.
std::string GenControl(const std::string& lineEnd) {
  // The comment line comes first, so a byte-order mark put before this text stands in front of the
  // "*" and not of the X line; the last case below covers the other position.
  return "* comment" + lineEnd + "Normal(10,2)" + lineEnd + "Exponential(1)" + lineEnd + "NOR" + lineEnd + "GEN" +
         lineEnd + "0.3 20" + lineEnd;
}

TEST(ControlFileBytesTest, ByteOrderMarkAndEveryLineEndGiveTheSameRun) {
  CliSandbox plain;
  plain.Write("run.In", GenControl("\n"));
  // The run with plain "\n" is the reference; if it fails there is nothing to compare with.
  ASSERT_EQ(plain.Run({"!run"}).exitCode, 0);
  const std::string data = plain.Read("run.Dat");

  struct Case {
    const char* what;
    std::string control;
  };
  // The three bytes of the UTF-8 byte-order mark.
  const std::string mark = "\xEF\xBB\xBF";
  const Case cases[] = {
      {"CRLF", GenControl("\r\n")},
      {"CR only", GenControl("\r")},
      {"a byte-order mark", mark + GenControl("\n")},
      {"a byte-order mark and CRLF", mark + GenControl("\r\n")},
      {"a byte-order mark before the X line", mark + "Normal(10,2)\nExponential(1)\nNOR\nGEN\n0.3 20\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CliSandbox box;
    box.Write("run.In", c.control);
    const testing::CliResult result = box.Run({"!run"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // The whole data file is compared, so a setting read differently shows up even when the run
    // succeeds.
    EXPECT_EQ(box.Read("run.Dat"), data);
  }
}

TEST(ControlFileBytesTest, ControlBytesInAMessageAreShownAsEscapes) {
  CliSandbox box;
  box.Write("run.In", "Nor\x1b[2Jmal(0,1)\nNormal(0,1)\nNOR\nGEN\n0.3 20\n");
  const testing::CliResult result = box.Run({"!run"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_THAT(result.err, HasSubstr("Nor\\x1b[2Jmal"));
  EXPECT_EQ(result.err.find('\x1b'), std::string::npos) << result.err;
  EXPECT_EQ(result.out.find('\x1b'), std::string::npos);

  box.Write("run.In", "Normal(0,1)\nNormal(0,1)\n\x07NOR\nGEN\n0.3 20\n");
  EXPECT_THAT(box.Run({"!run"}).err, HasSubstr("Unrecognized bivariate structure = \\x07NOR. run.In, line 3:"));
}

// What is not a regular file is refused by name before anything is read: an
// endless device, a FIFO that would block for ever, a directory.
TEST(ControlFileBytesTest, AControlFileThatIsNotARegularFileIsRefusedWithItsName) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
    const char* kind;
  };
  const Case cases[] = {
      {"an endless device", [](const std::filesystem::path& at) { std::filesystem::create_symlink("/dev/zero", at); },
       "a device"},
      {"a FIFO", [](const std::filesystem::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }, "a FIFO"},
      {"a directory", [](const std::filesystem::path& at) { std::filesystem::create_directory(at); }, "a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CliSandbox box;
    c.make(box.Dir() / "run.In");
    const testing::CliResult result = box.Run({"!run"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_THAT(result.err, HasSubstr(std::string("Halting because: run.In: not a regular file (") + c.kind +
                                      "), not read\n"));
    EXPECT_FALSE(box.Exists("run.Dat") || box.Exists("run.Dux"));
  }
}

// A control byte inside a number is refused, not taken as its end ("1\0" "0"
// was read as 1), and a huge specification is quoted only in part.
TEST(ControlFileBytesTest, ControlBytesInNumbersAndHugeSpecificationsAreRefusedBriefly) {
  using namespace std::string_literals;
  struct Case {
    const char* what;
    std::string control;
    std::string errHas;
  };
  const std::string huge(1 << 20, 'A');
  const Case cases[] = {
      {"a NUL inside the sample size", "Normal(0,1)\nNormal(0,1)\nNOR\nGEN\n0.5 1\0" "0\n"s,
       "run.In, line 5: a control byte right after a number, found \"\\x000\""},
      {"a 1 MB specification", huge + "(0,1)\nNormal(0,1)\nNOR\nGEN\n0.5 10\n", "bytes more)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CliSandbox box;
    box.Write("run.In", c.control);
    const testing::CliResult result = box.Run({"!run"});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_THAT(result.err, HasSubstr(c.errHas));
    // Each message line is short, whatever it quotes.
    for (const std::string& line : testing::LinesOf(result.err)) EXPECT_LE(line.size(), 540u) << line.substr(0, 80);
    EXPECT_FALSE(box.Exists("run.Dat") || box.Exists("run.Dux"));
  }
}

}  // namespace
}  // namespace duxel
