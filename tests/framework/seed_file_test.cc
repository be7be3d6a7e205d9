/*
 * Checks that a generator's state survives the trip to a seed file and back, and that the
 * library's start-up finds the right file. Drawn builds a generator stopped part-way through its
 * buffers, SaveGeneratorState writes it as 190 lines of text, and tests edit those lines before
 * LoadGeneratorState reads them. Two generators count as equal when Continuation draws the same
 * values from both, so a comparison uses up the objects it is given. The start-up tests also
 * change the working directory and the QUORV variable, which belong to the whole process and are
 * put back after each test.
 */
#include "framework/seed_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "framework/messages.h"
#include "framework/quorv_state.h"
#include "framework/random_source.h"
#include "support/library_test.h"
#include "platform/exit_codes.h"

namespace quorv {
namespace {

namespace fs = std::filesystem;
using testing::ExitCodeOf;

/// How many elements to take from each stream before saving.
struct Draws {
  // Elements, not refills: a buffer holds 37 words, 74 half-words, 148 bytes or 32 bits, so larger
  // numbers run into a second block.
  int words, halfWords, bytes, bits;
};

// The order of the loops matters, because the streams refill from one shared lag table and the
// bits are unpacked from a word of W. With {5, 10, 7, 3}, five words leave 32 of 37 in W, and the
// first bit then takes one more, so W ends with 31 elements and T with 29.
RandomSource Drawn(const Draws& d) {
  RandomSource source;
  for (int i = 0; i < d.words; ++i) source.NextWord32();
  for (int i = 0; i < d.halfWords; ++i) source.NextWord16();
  for (int i = 0; i < d.bytes; ++i) source.NextByte8();
  for (int i = 0; i < d.bits; ++i) source.NextBit();
  return source;
}

/// The next draws of every stream, interleaved so that each refills a few times.
std::vector<int64_t> Continuation(RandomSource& source) {
  // Four hundred rounds cross the end of each buffer more than once: the bytes, with the largest
  // buffer of 148, still need at least two refills. A difference in the lag table, borrow or
  // congruential word therefore shows up as well as one in the buffers. The source is advanced, so
  // a caller that needs its state again must pass a copy.
  std::vector<int64_t> values;
  for (int i = 0; i < 400; ++i) {
    values.push_back(source.NextWord32());
    values.push_back(source.NextWord16());
    values.push_back(source.NextByte8());
    values.push_back(source.NextBit());
  }
  return values;
}

// Binary mode keeps line ends as they are, so comparing two results compares the files byte by
// byte. A file that can't be opened gives an empty string, not an error.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The line ends are dropped and a last line without one still counts. File line N is element N - 1
// of the result.
std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every line gets `end`, the last one included. Binary mode writes it unchanged, which lets a test
// produce "\r\n" files on any platform.
void WriteLines(const std::string& path, const std::vector<std::string>& lines, const char* end = "\n") {
  std::ofstream out(path, std::ios::binary);
  for (const std::string& line : lines) out << line << end;
}

/// A fresh directory per test; the library starts from its start-up state.
class SeedFileTest : public testing::LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test programs running at the same time apart, and the test name
    // separates tests within one process. Leftovers of an earlier run with the same id are removed
    // before the directory is made.
    dir_ = fs::path(::testing::TempDir()) / ("seed_file_" + std::to_string(::getpid())) / info->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  // Removes the directory of the whole process, one level above dir_. Tests in a process run one
  // after another, and SetUp creates the full path again for the next one.
  void TearDown() override { fs::remove_all(dir_.parent_path()); }

  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

// Compares whole files, so a change in number format, line order or line ends fails here even if
// the loader would still accept the result. The seeds are written out so that the test also
// notices a change of the default constants.
TEST_F(SeedFileTest, StarterSeedFileHoldsTheDefaultSeeding) {
  const std::string path = PathOf(kSeedFileName);
  RandomSource source;
  source.SetSeeds(1234567, 7654321);
  SaveGeneratorState(source, path);
  EXPECT_EQ(Slurp(path), Slurp(std::string(DUXEL_SOURCE_DIR) + "/examples/seeds/Quorv.Rnd"));
}

TEST_F(SeedFileTest, LinesFollowTheFileLayout) {
  const std::string path = PathOf(kSeedFileName);
  const RandomSource source = Drawn({5, 10, 7, 3});
  SaveGeneratorState(source, path);
  const std::vector<std::string> lines = Lines(path);
  ASSERT_EQ(lines.size(), 190u);
  struct Case {
    int line;
    int64_t value;
  };
  // Counts left and positions: base + element size x index of the next element.
  // The bits took one more word of W.
  const Case cases[] = {
      {1, static_cast<int32_t>(source.Lag[0])},      {37, static_cast<int32_t>(source.Lag[36])},
      {38, 31},                                      {39, 28044 + 4 * 6},
      {40, static_cast<int32_t>(source.W.Buffer[0])}, {76, static_cast<int32_t>(source.W.Buffer[36])},
      {77, 64},                                      {78, 28198 + 2 * 10},
      {79, static_cast<int32_t>(source.H.Buffer[0])}, {116, 141},
      {117, 28352 + 7},                              {118, static_cast<int32_t>(source.B.Buffer[0])},
      {155, 29},                                     {156, 28506 + 3},
      {157, source.T.Bits[0]},                       {188, source.T.Bits[31]},
      {189, source.Borrow},                          {190, static_cast<int32_t>(source.Congruential)},
  };
  for (const Case& c : cases) EXPECT_EQ(lines[static_cast<size_t>(c.line - 1)], std::to_string(c.value)) << "line " << c.line;
  // Words with the top bit set are written as negative numbers.
  bool sawNegative = false;
  for (size_t i = 0; i < 37; ++i) sawNegative = sawNegative || lines[i][0] == '-';
  EXPECT_TRUE(sawNegative);
}

TEST_F(SeedFileTest, SaveAndLoadContinueEveryStream) {
  const Draws cases[] = {
      {0, 0, 0, 0},        // fresh seeding: every stream refills on its first use
      {5, 10, 7, 3},       // part-way through every buffer
      {36, 73, 147, 31},   // one element left in each
      {37, 74, 148, 32},   // every buffer used up
  };
  for (const Draws& d : cases) {
    SCOPED_TRACE(::testing::Message() << d.words << " " << d.halfWords << " " << d.bytes << " " << d.bits);
    const std::string path = PathOf(kSeedFileName);
    RandomSource original = Drawn(d);
    SaveGeneratorState(original, path);
    RandomSource loaded;
    // Starts the target from other seeds and a partly used H buffer, so anything the loader failed
    // to overwrite would make the continuations differ.
    loaded.SetSeeds(99, 98);
    loaded.NextWord16();
    LoadGeneratorState(loaded, path);
    EXPECT_EQ(Continuation(loaded), Continuation(original));
  }
}

TEST_F(SeedFileTest, LoadToleratesWhatItIgnores) {
  const std::string path = PathOf(kSeedFileName);
  RandomSource original = Drawn({5, 10, 7, 3});
  SaveGeneratorState(original, path);
  std::vector<std::string> lines = Lines(path);
  lines[0] += " trailing words";                                         // the rest of a line
  // Adds 5 * 65536 to W's position, turning 28068 into 355748. The low 16 bits are unchanged, and
  // the load must still continue at index 6.
  lines[38] = std::to_string(5 * 65536 + std::stoi(lines[38]));           // high bits of a position
  // Bit 0 alone is the borrow, so 2 loads as 0. The comparison below also relies on the original's
  // borrow being 0 at this point.
  lines[188] = "2";                                                      // upper bits of the borrow
  lines[189] = "  " + lines[189];                                        // leading blanks
  // With "\r\n" each number is followed by a carriage return, which the loader has to take as part
  // of the line end.
  WriteLines(path, lines, "\r\n");
  RandomSource loaded;
  LoadGeneratorState(loaded, path);
  EXPECT_EQ(loaded.Borrow, 0);
  EXPECT_EQ(Continuation(loaded), Continuation(original));
}

// In an intact file, index plus elements left equals the buffer size for each stream: 6 + 31 = 37,
// 10 + 64 = 74, 7 + 141 = 148 and 3 + 29 = 32. The position cases break this sum or the element
// grid: 28192 is 28044 + 4 * 37, one past W's last element, and 28199 lies half an element into H.
// A T count of 40 at index 3 would end at 43.
TEST_F(SeedFileTest, BrokenFilesHaltAndLeaveTheStateAlone) {
  struct Case {
    const char* what;
    int line;            // the line to change, or the number of lines to keep
    const char* text;    // nullptr: cut the file after `line` lines
    int reportedLine;    // the line the message names
    const char* message;  // after "<path>, line N: "
  };
  // After {5, 10, 7, 3} the counts are W 31, H 64, B 141, T 29.
  const Case cases[] = {
      {"too few lines", 150, nullptr, 151, "expected an integer, found the end of the file"},
      {"text", 12, "abc", 12, "expected an integer, found \"abc\""},
      {"a real", 100, "2.5", 100, "expected an integer, found \"2.5\""},
      {"an empty line", 60, "", 60, "expected an integer, found an empty line"},
      {"count out of range", 38, "40000", 38, "value 40000 is outside -32768..32767"},
      {"word out of range", 5, "4294967295", 5, "value 4294967295 is outside -2147483648..2147483647"},
      {"bit-byte out of range", 160, "256", 160, "value 256 is outside 0..255"},
      {"borrow out of range", 189, "-1", 189, "value -1 is outside 0..255"},
      {"position past the buffer", 39, "28192", 39, "read position 28192 with 31 elements left is outside the 37-element buffer"},
      {"position between elements", 78, "28199", 78, "read position 28199 with 64 elements left is outside the 74-element buffer"},
      {"position below the base", 117, "28351", 117, "read position 28351 with 141 elements left is outside the 148-element buffer"},
      // A count too large for its buffer is told at the position line that follows it.
      {"count beyond the buffer", 155, "40", 156, "read position 28509 with 40 elements left is outside the 32-element buffer"},
      {"junk right after a number", 12, "12x", 12, "expected a blank or the line end after a number, found \"x\""},
      {"a control byte after a number", 190, "473567887\x01", 190, "a control byte right after a number"},
  };
  const std::string path = PathOf(kSeedFileName);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Saves a good file again for each case, so that a single edit is the sole cause of the halt.
    SaveGeneratorState(Drawn({5, 10, 7, 3}), path);
    std::vector<std::string> lines = Lines(path);
    if (c.text == nullptr) {
      lines.resize(static_cast<size_t>(c.line));
    } else {
      lines[static_cast<size_t>(c.line - 1)] = c.text;
    }
    WriteLines(path, lines);

    // The target has its own partly used buffers, different from those in the file. Had the loader
    // stored the lines before the bad one, the continuation below would differ.
    RandomSource target = Drawn({1, 2, 3, 4});
    const RandomSource before = target;
    std::string err;
    EXPECT_EQ(ExitCodeOf([&] { LoadGeneratorState(target, path); }, &err), 1);
    EXPECT_NE(err.find(path + ", line " + std::to_string(c.reportedLine) + ": " + c.message), std::string::npos) << err;
    // Continuation needs an object it can advance, and `before` is const.
    RandomSource expected = before;
    EXPECT_EQ(Continuation(target), Continuation(expected));
  }
}

// States in which a part of the generator never moves again: all zeros make
// every word 0 (a normal sampler that rejects 0 then never ends), and one
// part stuck leaves the other part's words alone (a lone lag word gave a
// normal sample of SD 2.47). Each is refused with the reason.
TEST_F(SeedFileTest, StatesAPartOfTheGeneratorCannotLeaveAreRefused) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::string>> lines;  // changes to a file of 190 zeros
    const char* reason;
  };
  // -1 is the word 0xFFFFFFFF. With all lag words at that value and borrow 1, each refill step
  // computes x - x - 1 = -1, which wraps to 0xFFFFFFFF and borrows again, so the table never
  // changes. All zeros with borrow 0 repeat in the same way, since 0 - 0 - 0 = 0. An even
  // congruential word stays even under multiplication by 69069.
  const std::string allOnes = "-1";
  std::vector<std::pair<int, std::string>> onesLag;
  for (int line = 1; line <= 37; ++line) onesLag.push_back({line, allOnes});
  onesLag.push_back({189, "1"});
  onesLag.push_back({190, "473567887"});
  const Case cases[] = {
      {"190 zeros", {}, "every word it would give is the same"},
      {"one lag word", {{1, "12345"}}, "the congruential word (line 190) is even"},
      {"only the congruential word", {{190, "473567887"}}, "its 37 lag words (lines 1 to 37) are all 0 with borrow 0 or all -1 with borrow 1"},
      {"all-ones lag with borrow 1", onesLag, "its 37 lag words (lines 1 to 37) are all 0 with borrow 0 or all -1 with borrow 1"},
      {"an even congruential word", {{1, "12345"}, {190, "473567886"}}, "the congruential word (line 190) is even"},
  };
  const std::string path = PathOf(kSeedFileName);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The counts and positions stay 0 as well. Position 0 lies below every buffer's base, yet the
    // expected message is about the state, so a stream with no elements left must get past the
    // position check.
    std::vector<std::string> lines(190, "0");
    for (const auto& [line, text] : c.lines) lines[static_cast<size_t>(line - 1)] = text;
    WriteLines(path, lines);
    RandomSource target = Drawn({1, 2, 3, 4});
    const RandomSource before = target;
    std::string err;
    EXPECT_EQ(ExitCodeOf([&] { LoadGeneratorState(target, path); }, &err), 1);
    EXPECT_NE(err.find(path + ": not a usable generator state: " + c.reason), std::string::npos) << err;
    RandomSource expected = before;
    EXPECT_EQ(Continuation(target), Continuation(expected));
  }
}

// A failed load exits with 1, while a failed save exits with kExitInputOutput.
TEST_F(SeedFileTest, MissingFileHalts) {
  const std::string path = PathOf("absent.Rnd");
  std::string err;
  RandomSource source;
  EXPECT_EQ(ExitCodeOf([&] { LoadGeneratorState(source, path); }, &err), 1);
  EXPECT_NE(err.find(path), std::string::npos) << err;
}

TEST_F(SeedFileTest, FailedSaveHaltsNamingTheFileThatFailed) {
  const RandomSource newer = Drawn({9, 9, 9, 9});
  // The inner directory makes "occupied" non-empty, and the last check of the test confirms that
  // the failed saves left its contents in place.
  fs::create_directories(PathOf("occupied") + "/inside");
  fs::create_symlink(PathOf("occupied"), PathOf("link.Rnd"));
  struct Case {
    const char* what;
    std::string path;
    std::string message;  // std::strerror's text on this system
  };
  const Case cases[] = {
      {"no such directory", PathOf("nowhere") + "/Quorv.Rnd",
       PathOf("nowhere") + "/Quorv.Rnd: No such file or directory; the seed file is unchanged"},
      {"a directory in its place", PathOf("occupied"), PathOf("occupied") + ": Is a directory"},
      {"a link to a directory", PathOf("link.Rnd"),
       PathOf("link.Rnd") + " (a link to " + PathOf("occupied") + "): Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string err;
    EXPECT_EQ(ExitCodeOf([&] { SaveGeneratorState(newer, c.path); }, &err), kExitInputOutput);
    EXPECT_NE(err.find("Halting with error-code 6, because:\nCannot write the seed file " + c.message), std::string::npos)
        << err;
  }
  EXPECT_TRUE(fs::is_directory(PathOf("occupied") + "/inside"));
}

TEST_F(SeedFileTest, SaveThroughALinkMovesItsTargetOn) {
  fs::create_directory(PathOf("store"));
  const std::string target = PathOf("store/real.Rnd");
  SaveGeneratorState(Drawn({5, 0, 0, 0}), target);
  // A relative link target is resolved from the directory holding the link, not from the working
  // directory, so this leads to the file in "store" wherever the test runs.
  fs::create_symlink("store/real.Rnd", PathOf(kSeedFileName));
  RandomSource newer = Drawn({9, 9, 9, 9});
  SaveGeneratorState(newer, PathOf(kSeedFileName));
  // The path must still be a link after the save. Loading through `target` then shows that the new
  // state reached the file behind it rather than replacing the link.
  EXPECT_TRUE(fs::is_symlink(PathOf(kSeedFileName)));
  RandomSource loaded;
  LoadGeneratorState(loaded, target);
  EXPECT_EQ(Continuation(loaded), Continuation(newer));
}

TEST(SeedDirectoryTest, TrailingSeparatorsGiveOneSlash) {
  struct Case {
    const char* value;
    const char* directory;
  };
  // Any run of trailing slashes and backslashes becomes a single "/". A value made of separators
  // keeps its root if it begins with "/", as "//\" does, whereas a lone backslash names no root
  // and gives an empty directory.
  const Case cases[] = {
      {"", ""},
      {"seeds", "seeds/"},         {"seeds/", "seeds/"},       {"seeds\\", "seeds/"},
      {"seeds\\\\\\", "seeds/"},   {"seeds//", "seeds/"},      {"seeds/\\/\\", "seeds/"},
      {"/home/u/rnd", "/home/u/rnd/"}, {"/home/u/rnd\\\\", "/home/u/rnd/"},
      {"/", "/"},                  {"//\\", "/"},              // the root stays the root
      {"\\", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SeedDirectoryFrom(c.value), c.directory) << "QUORV=" << c.value;
}

/// Runs the start-up step inside the test's directory with a chosen "QUORV".
class SeedStartUpTest : public SeedFileTest {
 protected:
  void SetUp() override {
    // The base class has to run first, because it creates the directory that becomes the working
    // directory here.
    SeedFileTest::SetUp();
    home_ = fs::current_path();
    fs::current_path(dir_);
    const char* value = std::getenv("QUORV");
    hadValue_ = value != nullptr;
    // Copies the text, because the pointer from getenv may stop being valid once the variable is
    // changed.
    if (hadValue_) oldValue_ = value;
    ::unsetenv("QUORV");
  }
  void TearDown() override {
    // Leaves the test's directory before the base class deletes it; the process would otherwise
    // sit in a directory that no longer exists.
    fs::current_path(home_);
    if (hadValue_) {
      ::setenv("QUORV", oldValue_.c_str(), 1);
    } else {
      ::unsetenv("QUORV");
    }
    SeedFileTest::TearDown();
  }
  /// The start-up step's standard output.
  std::string StartUp() {
    ::testing::internal::CaptureStdout();
    SeedFileStartUp();
    return ::testing::internal::GetCapturedStdout();
  }

  fs::path home_;
  // Tells a variable that was unset from one set to an empty string, so that TearDown restores the
  // right one of the two.
  bool hadValue_ = false;
  std::string oldValue_;
};

TEST_F(SeedStartUpTest, WithoutAFileTheDefaultsAreAnnounced) {
  fs::create_directory("elsewhere");
  // Covers an unset variable, a directory that exists without a seed file and one that doesn't
  // exist. The cast gives the list a single element type, without which it could not be deduced.
  for (const char* value : {static_cast<const char*>(nullptr), "elsewhere", "missing_dir//"}) {
    SCOPED_TRACE(value == nullptr ? "unset" : value);
    if (value != nullptr) ::setenv("QUORV", value, 1);
    // Moves the generator off its default state first, so the comparison below fails unless
    // start-up seeds it again.
    Quorv().Random.NextWord32();
    EXPECT_EQ(StartUp(), "Using default random number generator seeds.\n");
    EXPECT_FALSE(Quorv().SeedFile.SeedFileFound);
    RandomSource defaults;
    EXPECT_EQ(Continuation(Quorv().Random), Continuation(defaults));
  }
}

TEST_F(SeedStartUpTest, TheAnnouncementGoesToAProgramsOwnSinkAndNotToStandardOutput) {
  std::vector<std::pair<MessageKind, std::string>> lines;
  SetMessageSink([&](MessageKind kind, const std::string& text) { lines.emplace_back(kind, text); });
  ::testing::internal::CaptureStdout();
  StartQuorv();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  // The sink refers to the local `lines`, so it must be removed before this test returns.
  SetMessageSink(nullptr);
  const std::vector<std::pair<MessageKind, std::string>> expected = {
      {MessageKind::kNotice, "Using default random number generator seeds."}};
  EXPECT_EQ(lines, expected);
}

TEST_F(SeedStartUpTest, FileInTheCurrentDirectoryComesFirst) {
  RandomSource here = Drawn({5, 10, 7, 3});
  SaveGeneratorState(here, kSeedFileName);
  fs::create_directory("seeds");
  SaveGeneratorState(Drawn({1, 1, 1, 1}), "seeds/Quorv.Rnd");
  ::setenv("QUORV", "seeds", 1);
  EXPECT_EQ(StartUp(), "");
  EXPECT_TRUE(Quorv().SeedFile.SeedFileFound);
  EXPECT_EQ(Quorv().SeedFile.Path, "Quorv.Rnd");
  // The directory is recorded from QUORV even though the file was found in the current directory.
  EXPECT_EQ(Quorv().SeedFile.Directory, "seeds/");
  EXPECT_EQ(Continuation(Quorv().Random), Continuation(here));
}

TEST_F(SeedStartUpTest, FileInTheSeedDirectory) {
  fs::create_directory("seeds");
  // Forty bits need two words of W, so this state has a half-used second set of bits: 24 are left
  // in T and five words are gone from W.
  RandomSource there = Drawn({3, 0, 0, 40});
  SaveGeneratorState(there, "seeds/Quorv.Rnd");
  const std::string absolute = (dir_ / "seeds").string();
  for (const std::string& value : {std::string("seeds"), std::string("seeds\\\\"), absolute + "//", absolute + "\\/"}) {
    SCOPED_TRACE(value);
    // Each round starts from a reset library, so a path or state found in the previous round can't
    // satisfy the checks.
    ResetQuorvForTests();
    ::setenv("QUORV", value.c_str(), 1);
    EXPECT_EQ(StartUp(), "");
    EXPECT_TRUE(Quorv().SeedFile.SeedFileFound);
    // rfind with start position 0 can match only at the beginning, which makes this a prefix test:
    // absolute values expect the absolute directory, the others "seeds/".
    const std::string directory = value.rfind(absolute, 0) == 0 ? absolute + "/" : "seeds/";
    EXPECT_EQ(Quorv().SeedFile.Path, directory + "Quorv.Rnd");
    RandomSource expected = there;
    EXPECT_EQ(Continuation(Quorv().Random), Continuation(expected));
  }
}

}  // namespace
}  // namespace quorv
