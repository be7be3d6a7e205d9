#include "platform/text_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace quorv {
namespace {

namespace fs = std::filesystem;

/// Writes `content` byte for byte to a file of its own and opens a reader on it.
class TextReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("text_reader_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string& content) {
    // The counter gives every text its own file, so a second reader in a test does not overwrite
    // the file of the first.
    const std::string path = (dir_ / ("case" + std::to_string(files_++) + ".txt")).string();
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  TextReader Opened(const std::string& content) {
    path_ = Write(content);
    TextReader reader;
    // An ASSERT_ macro returns without a value and so does not compile in a function that returns
    // a reader; a failed open is recorded and the test goes on.
    EXPECT_TRUE(reader.Open(path_));
    return reader;
  }

  fs::path dir_;
  std::string path_;
  int files_ = 0;
};

TEST_F(TextReaderTest, NumbersAfterBlanksTabsAndLineEnds) {
  struct Case {
    const char* content;
    std::vector<double> values;
    int lastLine;  // line of the last number
  };
  const Case cases[] = {
      {"1 2\t3", {1, 2, 3}, 1},
      {"  \t 7\n\n\t  -8\n", {7, -8}, 3},
      {"1\r\n2\r\n\r\n3", {1, 2, 3}, 4},
      {"+4 -0.5 2.25 .5 6. 1e3 -2.5E-2 3E+1", {4, -0.5, 2.25, 0.5, 6, 1000, -0.025, 30}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    TextReader reader = Opened(c.content);
    for (double expected : c.values) {
      // No case contains -999, so a read that reports success without storing a number is noticed.
      double value = -999;
      ASSERT_TRUE(reader.ReadReal(value)) << reader.Error();
      EXPECT_EQ(value, expected);  // exact: every value is a short decimal that strtod rounds once
    }
    EXPECT_EQ(reader.LineNumber(), c.lastLine);
    double value = 0;
    EXPECT_FALSE(reader.ReadReal(value));
    EXPECT_EQ(reader.Error(), path_ + ", line " + std::to_string(reader.LineNumber()) +
                                  ": expected a number, found the end of the file");
  }
}

TEST_F(TextReaderTest, IntegersIncludingTheInt64Ends) {
  TextReader reader = Opened("0 -17 +42\n9223372036854775807 -9223372036854775808");
  // The lower end has a magnitude one above INT64_MAX, so it cannot be read as a positive int64_t
  // and then negated.
  const int64_t expected[] = {0, -17, 42, INT64_MAX, INT64_MIN};
  for (int64_t e : expected) {
    int64_t value = 1;
    ASSERT_TRUE(reader.ReadInteger(value)) << reader.Error();
    EXPECT_EQ(value, e);
  }
}

TEST_F(TextReaderTest, ANumberStopsAtTheFirstCharacterThatCannotContinueIt) {
  TextReader reader = Opened("12abc");
  int64_t integer = 0;
  std::string rest;
  ASSERT_TRUE(reader.ReadInteger(integer));
  EXPECT_EQ(integer, 12);
  ASSERT_TRUE(reader.ReadLine(rest));
  EXPECT_EQ(rest, "abc");
  // "1.5E" has no exponent digits, so the E is not part of the number.
  TextReader second = Opened("1.5E x");
  double real = 0;
  ASSERT_TRUE(second.ReadReal(real));
  EXPECT_EQ(real, 1.5);
  ASSERT_TRUE(second.ReadLine(rest));
  EXPECT_EQ(rest, "E x");
}

TEST_F(TextReaderTest, AtLineEndRightAfterANumber) {
  struct Case {
    const char* content;
    bool atLineEnd;
  };
  const Case cases[] = {
      {"12\n3", true},    {"12\r\n3", true}, {"12", true},       // line end, CRLF, end of file
      {"12 \n3", false},  {"12\t\n", false}, {"12 3\n", false},  // a blank or tab still comes first
      {"12\r3", true},                                           // a lone CR ends a line too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    TextReader reader = Opened(c.content);
    int64_t value = 0;
    ASSERT_TRUE(reader.ReadInteger(value));
    // AtLineEnd looks at the very next character and skips nothing, so a single blank before the
    // line end makes it false.
    EXPECT_EQ(reader.AtLineEnd(), c.atLineEnd);
  }
}

TEST_F(TextReaderTest, ErrorsNameFileLineAndText) {
  enum class Read { Real, Integer };
  struct Case {
    const char* content;
    Read read;
    int goodValues;      // numbers read successfully before the failure
    const char* error;   // after "<file>, "
  };
  const Case cases[] = {
      {"1\n\n  abc def", Read::Integer, 1, "line 3: expected an integer, found \"abc\""},
      {"2.5\n", Read::Integer, 0, "line 1: expected an integer, found \"2.5\""},
      {"1e3", Read::Integer, 0, "line 1: expected an integer, found \"1e3\""},
      {"7 -", Read::Real, 1, "line 1: expected a number, found \"-\""},
      {"x1", Read::Real, 0, "line 1: expected a number, found \"x1\""},
      {"\r\n\r\n", Read::Real, 0, "line 3: expected a number, found the end of the file"},
      {"1\n99999999999999999999", Read::Integer, 1, "line 2: integer out of range, found \"99999999999999999999\""},
      {"-9223372036854775809", Read::Integer, 0, "line 1: integer out of range, found \"-9223372036854775809\""},
      {"1e999", Read::Real, 0, "line 1: number out of range, found \"1e999\""},
      // A control byte does not end a number unseen: "1\0" "0" is not 1.
      {"0.5 1\x01" "0\n", Read::Real, 1, "line 1: a control byte right after a number, found \"\x01" "0\""},
      {"7\x7f", Read::Integer, 0, "line 1: a control byte right after a number, found \"\x7f\""},
      // A long token is quoted only in part.
      {"12\nroot:$6$abcdefghijklmnopqrstuvwxyz0123456789:19000:0:99999:7:::", Read::Integer, 1,
       "line 2: expected an integer, found \"root:$6$abcdefghijklmnopqrstuvwxyz012345\"..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    TextReader reader = Opened(c.content);
    auto read = [&] {
      double real = 0;
      int64_t integer = 0;
      return c.read == Read::Real ? reader.ReadReal(real) : reader.ReadInteger(integer);
    };
    for (int i = 0; i < c.goodValues; ++i) ASSERT_TRUE(read()) << reader.Error();
    EXPECT_FALSE(read());
    EXPECT_EQ(reader.Error(), path_ + ", " + c.error);
  }
}

TEST_F(TextReaderTest, LinesWithoutTheirLineEnds) {
  TextReader reader = Opened("first line\r\n  second\n\nlast");
  const char* expected[] = {"first line", "  second", "", "last"};
  std::string line;
  for (int i = 0; i < 4; ++i) {
    // Before a read, LineNumber gives the line about to be read, counted from 1.
    EXPECT_EQ(reader.LineNumber(), i + 1);
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, expected[i]);
  }
  EXPECT_FALSE(reader.ReadLine(line));
  EXPECT_TRUE(reader.AtLineEnd());
}

TEST_F(TextReaderTest, EveryLineEndConventionAndAByteOrderMark) {
  // The same three lines as written by Unix, Windows, classic Mac and a
  // mixture, each with and without the UTF-8 byte-order mark in front.
  const char* bodies[] = {"Normal(0,1)\n\n3 4\n", "Normal(0,1)\r\n\r\n3 4\r\n", "Normal(0,1)\r\r3 4\r",
                          "Normal(0,1)\r\n\r3 4\n"};
  for (const char* body : bodies) {
    for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
      SCOPED_TRACE(mark + body);
      TextReader reader = Opened(mark + body);
      std::string line;
      ASSERT_TRUE(reader.ReadLine(line));
      EXPECT_EQ(line, "Normal(0,1)");
      ASSERT_TRUE(reader.ReadLine(line));
      EXPECT_EQ(line, "");
      int64_t value = 0;
      ASSERT_TRUE(reader.ReadInteger(value));
      EXPECT_EQ(reader.LineNumber(), 3);
      ASSERT_TRUE(reader.ReadInteger(value));
      EXPECT_EQ(value, 4);
      EXPECT_TRUE(reader.AtLineEnd());
      ASSERT_TRUE(reader.ReadLine(line));
      EXPECT_EQ(line, "");
      EXPECT_FALSE(reader.ReadLine(line));
    }
  }
  // A mark anywhere but at the very start is text like any other.
  TextReader later = Opened("x\n\xEF\xBB\xBFy");
  std::string line;
  ASSERT_TRUE(later.ReadLine(line));
  ASSERT_TRUE(later.ReadLine(line));
  EXPECT_EQ(line, "\xEF\xBB\xBFy");
}

TEST_F(TextReaderTest, AFileLargerThanTheLimitIsRefusedWithItsName) {
  const std::string atLimit = Write(std::string(TextReader::kMaxFileBytes - 1, ' ') + "7");
  TextReader reader;
  ASSERT_TRUE(reader.Open(atLimit)) << reader.Error();
  EXPECT_FALSE(reader.TooLarge());
  int64_t value = 0;
  ASSERT_TRUE(reader.ReadInteger(value));
  EXPECT_EQ(value, 7);

  const std::string overLimit = Write(std::string(TextReader::kMaxFileBytes + 1, ' '));
  EXPECT_FALSE(reader.Open(overLimit));
  EXPECT_TRUE(reader.TooLarge());
  EXPECT_EQ(reader.Error(), overLimit + ": larger than 16 MiB, not read");
  // An endless device is not read at all: it is not a regular file.
  EXPECT_FALSE(reader.Open("/dev/zero"));
  EXPECT_FALSE(reader.TooLarge());
  EXPECT_EQ(reader.Error(), "/dev/zero: not a regular file (a device), not read");
  // The next Open starts afresh.
  EXPECT_FALSE(reader.Open((dir_ / "missing").string()));
  EXPECT_FALSE(reader.TooLarge());
}

// What is not a regular file is named and not read; a FIFO without a writer
// is not waited on.
TEST_F(TextReaderTest, WhatIsNotARegularFileIsRefusedNamingIt) {
  const std::string fifo = (dir_ / "pipe").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = (dir_ / "folder").string();
  std::filesystem::create_directory(folder);
  struct Case {
    std::string path;
    const char* kind;
  };
  const Case cases[] = {{fifo, "a FIFO"}, {folder, "a directory"}, {"/dev/null", "a device"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    TextReader reader;
    EXPECT_FALSE(reader.Open(c.path));
    EXPECT_FALSE(reader.Missing());
    EXPECT_EQ(reader.Error(), c.path + ": not a regular file (" + c.kind + "), not read");
  }
  // A FIFO still counts as something that is there.
  EXPECT_TRUE(CanBeOpenedForReading(fifo));
  EXPECT_FALSE(CanBeOpenedForReading(folder));
}

TEST_F(TextReaderTest, ANumberMustEndInABlankOrTheLineEnd) {
  struct Case {
    const char* content;
    bool ends;
    const char* error;  // after "<file>, "
  };
  const Case cases[] = {
      {"12\n", true, ""},
      {"12", true, ""},
      {"12 # note\n", true, ""},
      {"12\tnote\n", true, ""},
      {"12x\n", false, "line 1: expected a blank or the line end after a number, found \"x\""},
      {"12,13\n", false, "line 1: expected a blank or the line end after a number, found \",13\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    TextReader reader = Opened(c.content);
    int64_t value = 0;
    ASSERT_TRUE(reader.ReadInteger(value));
    EXPECT_EQ(value, 12);
    EXPECT_EQ(reader.AtNumberEnd(), c.ends);
    if (!c.ends) {
      EXPECT_EQ(reader.Error(), path_ + ", " + c.error);
    }
  }
}

TEST_F(TextReaderTest, NumbersAndLinesMix) {
  // A line is the rest of the current one after a number; SkipRestOfLine drops it.
  TextReader reader = Opened("5 apples\r\n6 pears\n7\n");
  int64_t value = 0;
  std::string line;
  ASSERT_TRUE(reader.ReadInteger(value));
  ASSERT_TRUE(reader.ReadLine(line));
  // ReadLine keeps the blank behind the number, unlike a number read, which would skip it.
  EXPECT_EQ(line, " apples");
  ASSERT_TRUE(reader.ReadInteger(value));
  EXPECT_EQ(value, 6);
  reader.SkipRestOfLine();
  EXPECT_EQ(reader.LineNumber(), 3);
  ASSERT_TRUE(reader.ReadInteger(value));
  EXPECT_EQ(value, 7);
  ASSERT_TRUE(reader.ReadLine(line));
  // The 7 was the whole line, but its empty rest is still handed out once before the end of the
  // file is reported.
  EXPECT_EQ(line, "");
  EXPECT_FALSE(reader.ReadLine(line));
}

TEST_F(TextReaderTest, OpenFailsForWhatCannotBeRead) {
  TextReader reader;
  const std::string missing = (dir_ / "missing.txt").string();
  EXPECT_FALSE(reader.Open(missing));
  EXPECT_EQ(reader.Error(), missing + ": cannot be opened for reading");
  EXPECT_TRUE(reader.Missing());
  EXPECT_FALSE(reader.Open(dir_.string()));  // a directory opens but cannot be read

  // A reader can be opened again, starting over on line 1.
  ASSERT_TRUE(reader.Open(Write("\n\n8")));
  int64_t value = 0;
  ASSERT_TRUE(reader.ReadInteger(value));
  ASSERT_TRUE(reader.Open(Write("9")));
  EXPECT_EQ(reader.LineNumber(), 1);
  ASSERT_TRUE(reader.ReadInteger(value));
  EXPECT_EQ(value, 9);
}

}  // namespace
}  // namespace quorv
