#include "platform/pending_files.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/console.h"
#include "platform/file_replace.h"

namespace quorv {
namespace {

/// What a signal handler needs to undo one pending output: plain data only.
struct Slot {
  volatile sig_atomic_t used = 0;
  char removeOnAbandon[PATH_MAX] = {};  // a temporary, or a file appending created
  int appendFd = -1;                    // an appended file, cut back to oldLength
  off_t oldLength = 0;
};

/// The pending outputs of the process. Mutable and global because the
/// handler of an ending signal must reach it.
std::array<Slot, PendingFile::kMostPending> gSlots;

/// Undoes every pending output; async-signal-safe (unlink, ftruncate).
void UndoAllPending() {
  for (Slot& slot : gSlots) {
    if (slot.used == 0) continue;
    if (slot.appendFd >= 0 && ::ftruncate(slot.appendFd, slot.oldLength) != 0) {
      // nothing more can be done on the way out
    }
    if (slot.removeOnAbandon[0] != '\0') ::unlink(slot.removeOnAbandon);
  }
}

bool CopyPath(char (&into)[PATH_MAX], const std::string& path) {
  if (path.size() >= PATH_MAX) return false;
  std::memcpy(into, path.c_str(), path.size() + 1);
  return true;
}

/// The permissions a file created by an ordinary open gets here.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

bool PendingFile::Claim() {
  for (size_t i = 0; i < gSlots.size(); ++i) {
    if (gSlots[i].used != 0) continue;
    gSlots[i].removeOnAbandon[0] = '\0';
    gSlots[i].appendFd = -1;
    gSlots[i].oldLength = 0;
    gSlots[i].used = 1;
    slot_ = static_cast<int>(i);
    console::OnEndingSignal(UndoAllPending);
    return true;
  }
  return false;
}

void PendingFile::Unclaim() {
  if (slot_ < 0) return;
  Slot& slot = gSlots[static_cast<size_t>(slot_)];
  slot.used = 0;
  if (slot.appendFd >= 0) ::close(slot.appendFd);
  slot.appendFd = -1;
  slot.removeOnAbandon[0] = '\0';
  slot_ = -1;
}

std::string PendingFile::StartReplacing(const std::string& target, int& error) {
  Abandon();
  target_ = LinkTarget(target);
  std::string pattern = target_ + kPartialFileMark + "XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (pattern.size() >= PATH_MAX || !Claim()) {
    error = ENAMETOOLONG;
    return "";
  }
  Slot& slot = gSlots[static_cast<size_t>(slot_)];
  SignalsHeld held;  // the name is in the table before the file exists
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    error = errno;
    Unclaim();
    return "";
  }
  writePath_ = name.data();
  CopyPath(slot.removeOnAbandon, writePath_);
  struct stat old {};
  ::fchmod(fd, ::stat(target_.c_str(), &old) == 0 ? (old.st_mode & 07777) : NewFileMode());
  ::close(fd);
  return writePath_;
}

bool PendingFile::StartAppending(const std::string& target, int& error) {
  Abandon();
  if (target.size() >= PATH_MAX || !Claim()) {
    error = ENAMETOOLONG;
    return false;
  }
  Slot& slot = gSlots[static_cast<size_t>(slot_)];
  SignalsHeld held;
  int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
  bool created = false;
  if (fd < 0 && errno == ENOENT) {
    fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    created = fd >= 0;
  }
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0) {
    error = errno;
    if (fd >= 0) ::close(fd);
    Unclaim();
    return false;
  }
  target_ = target;
  writePath_ = target;
  slot.appendFd = fd;
  slot.oldLength = info.st_size;
  if (created) CopyPath(slot.removeOnAbandon, target);
  return true;
}

bool PendingFile::Commit(int& error) {
  if (slot_ < 0) return true;
  Slot& slot = gSlots[static_cast<size_t>(slot_)];
  if (slot.appendFd < 0 && std::rename(writePath_.c_str(), target_.c_str()) != 0) {
    error = errno;
    return false;
  }
  slot.removeOnAbandon[0] = '\0';
  Unclaim();
  return true;
}

void PendingFile::Abandon() {
  if (slot_ < 0) return;
  SignalsHeld held;
  Slot& slot = gSlots[static_cast<size_t>(slot_)];
  if (slot.appendFd >= 0 && ::ftruncate(slot.appendFd, slot.oldLength) != 0) {
    // the appended lines stay; the run is ending with its reason already
  }
  if (slot.removeOnAbandon[0] != '\0') ::unlink(slot.removeOnAbandon);
  Unclaim();
}

PendingFile::SignalsHeld::SignalsHeld() {
  sigset_t ending;
  sigemptyset(&ending);
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&ending, signalNumber);
  sigprocmask(SIG_BLOCK, &ending, &saved_);
}

PendingFile::SignalsHeld::~SignalsHeld() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }

}  // namespace quorv
