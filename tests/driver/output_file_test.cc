/*
 * Exercises the way from a typed output name to a finished file: ChooseOutputFile settles the
 * name, asking on the terminal if the file exists, then OutputFile opens it, takes the text, and
 * CommitOutputs completes it. The table-driven test feeds keys through a replaced standard input
 * and compares the exit code, the dialogue and the files left behind. Two further tests cover
 * which names count as existing files and an output larger than the stream's buffer.
 */
#include "driver/output_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/library_test.h"
#include "platform/exit_codes.h"

namespace duxel {
namespace {

using quorv::testing::ExitCodeOf;

// A missing file gives an empty string, just as an empty file does, because a stream that failed
// to open has nothing to copy.
std::string Contents(const std::string& name) {
  std::ifstream in(name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Must stay above kOpenCases, whose rows build their expected text from it during start-up, in
// order of definition.
const std::string kQuestion = "Overwrite it, Append to it, Respecify name, or Quit program : ";

/// One call of OpenOutputFile: the files before it, the keys typed, and what must follow.
struct OpenCase {
  const char* what;
  std::string name;
  bool outExists;    // out.Dat holds "old\n" beforehand
  bool otherExists;  // other.Dat holds "other\n" beforehand
  std::string keys;
  int exitCode;        // -1: the file was opened and "new\n" written to it
  std::string opened;  // the name returned
  // Expected text of out.Dat at the end, compared when the file existed beforehand or is the one
  // opened; other rows leave it unchecked.
  std::string outAfter;
  std::string err;
};

// The literal after the escape key is split because "\x1ba" would be read as one hexadecimal
// escape. The extended key is built with an explicit length of 2, since its leading zero byte
// would otherwise end the string.
const std::vector<OpenCase> kOpenCases = {
    {"a new file needs no question", "out.Dat", false, false, "", -1, "out.Dat", "new\n", ""},
    {"! overwrites without a question", "!out.Dat", true, false, "", -1, "out.Dat", "new\n", ""},
    {"+ appends without a question", "+out.Dat", true, false, "", -1, "out.Dat", "old\nnew\n", ""},
    {"+ creates a missing file", "+out.Dat", false, false, "", -1, "out.Dat", "new\n", ""},
    {"+ then ! appends", "+!out.Dat", true, false, "", -1, "out.Dat", "old\nnew\n", ""},
    {"O overwrites", "out.Dat", true, false, "o", -1, "out.Dat", "new\n",
     "File out.Dat already exists.\n" + kQuestion + "O\n"},
    {"keys not offered are ignored, A appends", "out.Dat", true, false,
     "xz\n\x1b"
     "a",
     -1, "out.Dat", "old\nnew\n", "File out.Dat already exists.\n" + kQuestion + "A\n"},
    {"an extended key is not an ordinary one", "out.Dat", true, false, std::string("\0O", 2) + "a", -1, "out.Dat",
     "old\nnew\n", "File out.Dat already exists.\n" + kQuestion + "A\n"},
    {"R with an existing name asks again, then a new name", "out.Dat", true, true, "Rother.Dat\nrfresh.Dat\n", -1,
     "fresh.Dat", "old\n",
     "File out.Dat already exists.\n" + kQuestion + "R\nEnter new output file name: File other.Dat already exists.\n" +
         kQuestion + "R\nEnter new output file name: "},
    {"an empty name after R is asked for again", "out.Dat", true, false, "R\nfresh.Dat\n", -1, "fresh.Dat", "old\n",
     "File out.Dat already exists.\n" + kQuestion + "R\nEnter new output file name: Enter new output file name: "},
    {"Q ends the run with 0 and leaves the file", "out.Dat", true, false, "q", 0, "", "old\n",
     "File out.Dat already exists.\n" + kQuestion + "Q\n"},
    {"the end of input while waiting for a key", "out.Dat", true, false, "x",  quorv::kExitInputOutput, "", "old\n",
     "File out.Dat already exists.\n" + kQuestion + "\nHalting because: end of input while waiting for an answer.\n"},
    {"the end of input while waiting for a name", "out.Dat", true, false, "r",  quorv::kExitInputOutput, "", "old\n",
     "File out.Dat already exists.\n" + kQuestion +
         "R\nEnter new output file name: \nHalting because: end of input while waiting for an answer.\n"},
    {"a file that cannot be created", "!no/such/dir.Dat", false, false, "",  quorv::kExitInputOutput, "", "",
     "Halting because: Cannot create output file no/such/dir.Dat: No such file or directory\n"},
    {"a file that cannot be appended to", "+no/such/dir.Dat", false, false, "",  quorv::kExitInputOutput, "", "",
     "Halting because: Cannot append to output file no/such/dir.Dat: No such file or directory\n"},
};

// The directory object is a member, so it exists before a test body starts and outlasts it; the
// tests can then use plain relative names.
class OutputFileTest : public ::testing::Test {
 private:
  testing::InTemporaryDirectory dir_;
};

TEST_F(OutputFileTest, PrefixesAndTheDialogue) {
  for (const OpenCase& c : kOpenCases) {
    SCOPED_TRACE(c.what);
    // All rows share one directory, so a file left by the previous row would bring up the question
    // where none is expected. Removing an absent name is no error.
    for (const char* name : {"out.Dat", "other.Dat", "fresh.Dat"}) std::filesystem::remove(name);
    // The temporary stream closes at the end of the statement, so the old text is on disk before
    // the file is opened again.
    if (c.outExists) std::ofstream("out.Dat") << "old\n";
    if (c.otherExists) std::ofstream("other.Dat") << "other\n";

    std::string opened;
    std::string err;
    int code = 0;
    {
      testing::StdinFrom input(c.keys);
      // The commit comes last, after the write and before the contents are read back. A halt
      // inside ChooseOutputFile or Open skips the remaining steps, so the name is compared only
      // for rows expecting -1.
      code = ExitCodeOf(
          [&] {
            OutputFile file;
            file.Open(ChooseOutputFile(c.name));
            opened = file.Name();
            file.Stream() << "new\n";
            CommitOutputs({&file});
          },
          &err);
    }
    EXPECT_EQ(code, c.exitCode);
    EXPECT_EQ(err, c.err);
    if (c.exitCode == -1) {
      EXPECT_EQ(opened, c.opened);
      // After a new name is given, the fresh file must hold just the new line, while the check on
      // out.Dat below proves the refused file still holds "old\n".
      if (c.opened != "out.Dat") {
        EXPECT_EQ(Contents(c.opened), "new\n");
      }
    }
    if (c.outExists || c.opened == "out.Dat") {
      EXPECT_EQ(Contents("out.Dat"), c.outAfter);
    }
    if (c.otherExists) {
      EXPECT_EQ(Contents("other.Dat"), "other\n");
    }
  }
}

TEST_F(OutputFileTest, FileExistsOnlyForAReadableFile) {
  std::ofstream("present.txt") << "x";
  EXPECT_TRUE(FileExists("present.txt"));
  EXPECT_FALSE(FileExists("absent.txt"));
  EXPECT_FALSE(FileExists(""));
  // A directory opens for reading on this system, but it is no file of bytes:
  // a name that is a directory must not start the "already exists" dialogue.
  std::filesystem::create_directory("folder");
  EXPECT_FALSE(FileExists("folder"));
}

TEST_F(OutputFileTest, ALargeOutputReachesTheFileWhole) {
  // Many times the stream's own buffer, so the buffer is flushed and reused.
  const std::string line = "0.12345678 -0.87654321\n";
  // A line is 23 bytes and the division rounds down, so the total falls at most 22 bytes short of
  // three buffers.
  const size_t lines = 3 * OutputFile::kBufferSize / line.size();
  {
    OutputFile file;
    file.Open(ChooseOutputFile("big.Dat"));
    for (size_t i = 0; i < lines; ++i) file.Stream() << line;
    CommitOutputs({&file});
  }
  EXPECT_EQ(std::filesystem::file_size("big.Dat"), lines * line.size());
}

}  // namespace
}  // namespace duxel
