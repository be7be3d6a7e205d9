/*
 * Exercises replacing a file's content on a real file system: through symbolic links, by a new
 * file taking the old name, by rewriting the same file, and where writing fails. Inode numbers
 * tell the two ways of writing apart, and folder listings show whether a temporary file stayed
 * behind. The fixture gives each test a folder named after the process and the test. The replacing
 * calls return an empty optional on success, so EXPECT_FALSE on has_value() means that the write
 * worked.
 */
#include "platform/file_replace.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

namespace quorv {
namespace {

namespace fs = std::filesystem;

/// A fresh folder per test, and what a replacement left in it.
class FileReplaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(::testing::TempDir()) / ("file_replace_" + std::to_string(::getpid())) / info->name();
    // A process id can come round again, so whatever an earlier run left under the same name goes
    // first.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // One test takes the write permission off the folder, and without it an ordinary user could
    // not delete the entries inside.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_.parent_path());
  }

  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
  void Write(const std::string& name, const std::string& text) const {
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // the caller goes on.
    std::ofstream(PathOf(name), std::ios::binary) << text;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  /// The names in a folder (relative to the test's folder).
  std::set<std::string> Names(const std::string& folder = "") const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_ / folder)) names.insert(entry.path().filename().string());
    return names;
  }
  ino_t InodeOf(const std::string& name) const {
    struct stat info {};
    EXPECT_EQ(::stat(PathOf(name).c_str(), &info), 0);
    return info.st_ino;
  }

  fs::path dir_;
};

TEST_F(FileReplaceTest, LinksAreFollowedToTheirTargetAndStayLinks) {
  fs::create_directory(dir_ / "store");
  Write("store/real.Rnd", "old state\n");
  fs::create_symlink("store/real.Rnd", dir_ / "first");  // relative to the link's folder
  fs::create_symlink(dir_ / "first", dir_ / "second");   // a chain, absolute
  // The relative target of "first" counts from the folder that holds the link, not from the
  // working directory of the test.
  EXPECT_EQ(LinkTarget(PathOf("second")), PathOf("store/real.Rnd"));
  EXPECT_EQ(LinkTarget(PathOf("store/real.Rnd")), PathOf("store/real.Rnd"));

  for (const char* link : {"first", "second"}) {
    SCOPED_TRACE(link);
    const std::string text = std::string("new state through ") + link + "\n";
    EXPECT_FALSE(ReplaceFileContent(PathOf(link), text).has_value());
    EXPECT_EQ(Read("store/real.Rnd"), text);
    EXPECT_TRUE(fs::is_symlink(dir_ / "first"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "second"));
    EXPECT_EQ(fs::read_symlink(dir_ / "first"), "store/real.Rnd");
    // Both folders are listed, because a temporary file could be left beside the link or beside
    // its target.
    EXPECT_EQ(Names(), (std::set<std::string>{"first", "second", "store"}));
    EXPECT_EQ(Names("store"), std::set<std::string>{"real.Rnd"});
  }
}

TEST_F(FileReplaceTest, ALoopOfLinksIsNotFollowed) {
  fs::create_symlink(dir_ / "b", dir_ / "a");
  fs::create_symlink(dir_ / "a", dir_ / "b");
  // The chain a, b, a has no end, so the path comes back as it was given.
  EXPECT_EQ(LinkTarget(PathOf("a")), PathOf("a"));
}

TEST_F(FileReplaceTest, AtomicReplacementKeepsThePermissions) {
  Write("seed", "a longer old content\n");
  fs::permissions(PathOf("seed"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const ino_t before = InodeOf("seed");
  // Starts as the opposite of the expected answer, so the check below shows that the call sets it.
  bool folderRefused = true;
  EXPECT_FALSE(ReplaceAtomically(PathOf("seed"), "new\n", folderRefused).has_value());
  EXPECT_FALSE(folderRefused);
  EXPECT_EQ(Read("seed"), "new\n");
  EXPECT_NE(InodeOf("seed"), before);  // a new file took the old one's name
  EXPECT_EQ(fs::status(PathOf("seed")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Names(), std::set<std::string>{"seed"});
}

TEST_F(FileReplaceTest, InPlaceRewriteCutsTheOldTail) {
  Write("seed", "a longer old content\n");
  const ino_t before = InodeOf("seed");
  // The old text has 21 bytes and the new one 4; without a cut, 17 old bytes would follow the new
  // text.
  EXPECT_FALSE(RewriteInPlace(PathOf("seed"), "new\n").has_value());
  EXPECT_EQ(Read("seed"), "new\n");
  EXPECT_EQ(InodeOf("seed"), before);
}

/// Runs `body` without the superuser's right to write anywhere: in a child
/// process as "nobody" when this one is the superuser (which CI often is),
/// else here. Returns the body's result; -1 when no such child could run.
int WithoutPrivilege(const std::string& ownedFile, const std::function<int()>& body) {
  if (::geteuid() != 0) return body();
  const passwd* nobody = ::getpwnam("nobody");
  // The file changes hands while this process is still the superuser; the child needs to own it to
  // write to it in place.
  if (nobody == nullptr || ::chown(ownedFile.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return -1;
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    // The order matters: once setuid has given up the superuser's rights, the groups can no longer
    // be changed. Exit code 99 is reserved for a failure here, so `body` must not return it.
    if (::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(99);
    ::_exit(body());
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 99) return -1;
  return WEXITSTATUS(status);
}

TEST_F(FileReplaceTest, AFolderThatRefusesNewFilesIsWrittenInPlace) {
  Write("seed", "old\n");
  const ino_t before = InodeOf("seed");
  // Mode 0555 lets files in the folder be opened, but no name be added, renamed or removed.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const std::string path = PathOf("seed");
  // The body reports by number, since a failed expectation in a child process would not reach this
  // one: 2 means that the atomic way was not refused by the folder, 1 that the full replacement
  // failed, 0 success.
  const int result = WithoutPrivilege(path, [&] {
    bool folderRefused = false;
    if (ReplaceAtomically(path, "unused\n", folderRefused) || !folderRefused) return 2;  // the folder let it in
    return ReplaceFileContent(path, "new state\n") ? 1 : 0;
  });
  if (result < 0) GTEST_SKIP() << "no unprivileged user to run as";
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Read("seed"), "new state\n");
  EXPECT_EQ(InodeOf("seed"), before);
  EXPECT_EQ(Names(), std::set<std::string>{"seed"});
}

TEST_F(FileReplaceTest, AFailureNamesTheFileAndLeavesNothingBehind) {
  // The inner folder makes "occupied" non-empty, and the last check shows that it survived.
  fs::create_directories(dir_ / "occupied" / "inside");
  struct Case {
    const char* what;
    std::string path;
    int error;
  };
  const Case cases[] = {
      {"a folder that does not exist", PathOf("nowhere/seed"), ENOENT},
      {"a directory in the file's place", PathOf("occupied"), EISDIR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<ReplaceFailure> failure = ReplaceFileContent(c.path, "new\n");
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->file, c.path);
    EXPECT_EQ(failure->error, c.error);
    EXPECT_TRUE(failure->unchanged);
  }
  EXPECT_EQ(Names(), std::set<std::string>{"occupied"});
  EXPECT_TRUE(fs::is_directory(dir_ / "occupied" / "inside"));
}

}  // namespace
}  // namespace quorv
