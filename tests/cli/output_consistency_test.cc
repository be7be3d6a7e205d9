// The data and report files of a run stay a consistent pair whatever ends
// the run: a signal, a full disk, or another run on the same seed file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/cli_runner.h"
#include "platform/exit_codes.h"

namespace duxel {
namespace {

using testing::CliSandbox;
using ::testing::HasSubstr;

const std::string kOldData = "old data\n";
const std::string kOldReport = "old report\n";

/// A generation long enough to be caught in the middle.
std::string LongGen(int pairs) { return "Normal(0,1)\nNormal(0,1)\nNOR\nGEN\n0.5 " + std::to_string(pairs) + "\n"; }

/// True when a temporary output file of ours is in the working directory.
bool PartialFileIn(const std::filesystem::path& dir, std::uintmax_t atLeast = 0) {
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().filename().string().find(".duxel-partial-") == std::string::npos) continue;
    std::error_code ignored;
    if (std::filesystem::file_size(entry.path(), ignored) >= atLeast) return true;
  }
  return false;
}

/// A box with old outputs and a seed file, ready for a run of `control`.
void PrepareOldRun(const CliSandbox& box, const std::string& control) {
  box.Write("run.In", control);
  box.Write("+run.In", control);  // a "+" stays in the control file's name
  box.Write("run.Dat", kOldData);
  box.Write("run.Dux", kOldReport);
  box.CopyFromSource("examples/seeds/Quorv.Rnd", "Quorv.Rnd");
}

TEST(OutputConsistencyTest, ASignalledRunLeavesBothOutputsAsTheyWere) {
  struct Case {
    const char* what;
    int signalNumber;
    const char* root;  // "!" replaces the outputs, "+" appends to them
  };
  const Case cases[] = {
      {"SIGINT while replacing", SIGINT, "!run"},
      {"SIGTERM while replacing", SIGTERM, "!run"},
      {"SIGINT while appending", SIGINT, "+run"},
      {"SIGTERM while appending", SIGTERM, "+run"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CliSandbox box;
    PrepareOldRun(box, LongGen(5000000));
    const std::string seeds = box.Read("Quorv.Rnd");
    const bool appending = c.root[0] == '+';
    // Signalled once the pairs have started to reach the disk.
    const auto dataStarted = [&] {
      if (appending) return std::filesystem::file_size(box.Dir() / "run.Dat") > kOldData.size();
      return PartialFileIn(box.Dir(), 1);
    };
    const testing::CliResult result = box.RunSignalledWhen({c.root}, c.signalNumber, dataStarted);
    EXPECT_EQ(result.exitCode, 128 + c.signalNumber) << result.err;
    EXPECT_EQ(box.Read("run.Dat"), kOldData);
    EXPECT_EQ(box.Read("run.Dux"), kOldReport);
    EXPECT_EQ(box.Read("Quorv.Rnd"), seeds);
    EXPECT_FALSE(PartialFileIn(box.Dir()));
  }
}

/// Mounts a small tmpfs on the box's working directory while it lives.
class SmallDisk {
 public:
  explicit SmallDisk(const std::filesystem::path& dir) : dir_(dir) {
    mounted_ = ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=256k") == 0;
    if (!mounted_) reason_ = std::strerror(errno);
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool Mounted() const { return mounted_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::filesystem::path dir_;
  bool mounted_ = false;
  std::string reason_;
};

TEST(OutputConsistencyTest, AFullDiskLeavesBothOutputsAsTheyWere) {
  CliSandbox box;
  SmallDisk disk(box.Dir());
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs privilege): " << disk.Reason();
  for (const char* root : {"!run", "+run"}) {
    SCOPED_TRACE(root);
    PrepareOldRun(box, LongGen(200000));
    const std::string seeds = box.Read("Quorv.Rnd");
    const testing::CliResult result = box.Run({root});
    EXPECT_EQ(result.exitCode, quorv::kExitInputOutput);
    EXPECT_THAT(result.err, HasSubstr("Halting because: Cannot write to output file run.Dat"));
    EXPECT_EQ(box.Read("run.Dat"), kOldData);
    EXPECT_EQ(box.Read("run.Dux"), kOldReport);
    EXPECT_EQ(box.Read("Quorv.Rnd"), seeds);
    EXPECT_FALSE(PartialFileIn(box.Dir()));
  }
}

/// Holds the lock that a run takes on a seed file, as another run would.
class HeldSeedFile {
 public:
  explicit HeldSeedFile(const std::filesystem::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0) throw std::runtime_error("cannot lock " + path.string());
  }
  ~HeldSeedFile() { Release(); }
  HeldSeedFile(const HeldSeedFile&) = delete;
  HeldSeedFile& operator=(const HeldSeedFile&) = delete;
  void Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

TEST(OutputConsistencyTest, ASeedFileInUseIsRefusedAtOnceUnlessTheRunMayWait) {
  CliSandbox box;
  PrepareOldRun(box, LongGen(10));
  const std::string seeds = box.Read("Quorv.Rnd");
  HeldSeedFile other(box.Dir() / "Quorv.Rnd");

  const testing::CliResult refused = box.Run({"!run"});
  EXPECT_EQ(refused.exitCode, quorv::kExitInputOutput);
  EXPECT_THAT(refused.err, HasSubstr("The seed file Quorv.Rnd is in use by another run"));
  EXPECT_THAT(refused.err, HasSubstr("--seed N --stream S"));
  EXPECT_THAT(refused.err, HasSubstr("QUORV_SEED_WAIT=1"));
  EXPECT_EQ(box.Read("run.Dat"), kOldData);
  EXPECT_EQ(box.Read("Quorv.Rnd"), seeds);

  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    other.Release();
  });
  const testing::CliResult waited = box.Run({"!run"}, "", {{"QUORV_SEED_WAIT", "1"}});
  releaser.join();
  EXPECT_EQ(waited.exitCode, 0) << waited.err;
  EXPECT_NE(box.Read("Quorv.Rnd"), seeds);
}

// Two runs at once on one seed file (named by QUORV): each must continue
// the sequence where the other left it, as two runs one after the other do.
TEST(OutputConsistencyTest, TwoRunsOnOneSeedFileDrawDifferentPairs) {
  CliSandbox seedsAtOnce;
  CliSandbox seedsInTurn;
  for (const CliSandbox* seeds : {&seedsAtOnce, &seedsInTurn}) {
    seeds->CopyFromSource("examples/seeds/Quorv.Rnd", "Quorv.Rnd");
  }
  const std::string control = LongGen(200000);
  CliSandbox first;
  CliSandbox second;
  first.Write("run.In", control);
  second.Write("run.In", control);
  const std::map<std::string, std::string> atOnce{{"QUORV", seedsAtOnce.Dir().string()}, {"QUORV_SEED_WAIT", "1"}};
  testing::CliResult firstResult;
  std::thread other([&] { firstResult = first.Run({"!run"}, "", atOnce); });
  const testing::CliResult secondResult = second.Run({"!run"}, "", atOnce);
  other.join();
  ASSERT_EQ(firstResult.exitCode, 0) << firstResult.err;
  ASSERT_EQ(secondResult.exitCode, 0) << secondResult.err;
  EXPECT_NE(first.Read("run.Dat"), second.Read("run.Dat"));

  CliSandbox inTurn;
  inTurn.Write("run.In", control);
  const std::map<std::string, std::string> oneByOne{{"QUORV", seedsInTurn.Dir().string()}};
  ASSERT_EQ(inTurn.Run({"!run"}, "", oneByOne).exitCode, 0);
  const std::string firstInTurn = inTurn.Read("run.Dat");
  ASSERT_EQ(inTurn.Run({"!run"}, "", oneByOne).exitCode, 0);
  const std::string secondInTurn = inTurn.Read("run.Dat");
  // Whichever ran first, the two samples are the two of a sequence in turn,
  // and the seed file has moved on by both.
  const std::string a = first.Read("run.Dat");
  const std::string b = second.Read("run.Dat");
  EXPECT_TRUE((a == firstInTurn && b == secondInTurn) || (a == secondInTurn && b == firstInTurn));
  EXPECT_EQ(seedsAtOnce.Read("Quorv.Rnd"), seedsInTurn.Read("Quorv.Rnd"));
}

}  // namespace
}  // namespace duxel
