// An advisory lock on a file that a run reads at its start and replaces at
// its end, so that two runs cannot both take the same content.
#pragma once

#include <string>

namespace quorv {

/// Holds an exclusive advisory lock (flock) on one file until it is released
/// or destroyed; the process ending releases it too.
class FileLock {
 public:
  /// How an attempt to lock ended.
  enum class Outcome { Locked, Busy, NotLocked };

  FileLock() = default;
  ~FileLock() { Release(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FileLock& operator=(FileLock&& other) noexcept;

  /// Locks the file `path` names now (a link is followed). With `wait` it
  /// waits for another holder to let go; without, Busy when one holds it.
  /// A file replaced by a rename while this waited is locked afresh, so the
  /// lock is always on the file the path names when this returns. NotLocked
  /// when the file cannot be opened or is not a regular file: its reader
  /// then reports why.
  Outcome Lock(const std::string& path, bool wait);
  void Release();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace quorv
