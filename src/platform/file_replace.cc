#include "platform/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace quorv {
namespace {

/// Writes all of `text` to `fd`, resuming after interrupted or short writes.
bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<size_t>(wrote);
  }
  return true;
}

/// Writes all of `text` to `fd`, cuts the file to its length when `truncate`,
/// and closes `fd`; false with `error` set to the first failure's errno.
bool WriteAndClose(int fd, const std::string& text, bool truncate, int& error) {
  const bool written = WriteAll(fd, text) && (!truncate || ::ftruncate(fd, static_cast<off_t>(text.size())) == 0);
  const int writeError = errno;
  const bool closed = ::close(fd) == 0;
  error = written ? errno : writeError;
  return written && closed;
}

}  // namespace

std::string LinkTarget(const std::string& path) {
  // More links than this in a chain is a loop.
  constexpr int kMostLinks = 40;
  std::filesystem::path at = path;
  std::error_code error;
  for (int hop = 0; hop < kMostLinks; ++hop) {
    if (!std::filesystem::is_symlink(at, error)) return at.string();
    const std::filesystem::path next = std::filesystem::read_symlink(at, error);
    if (error) return path;
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  return path;
}

std::optional<ReplaceFailure> ReplaceAtomically(const std::string& target, const std::string& text,
                                                bool& folderRefused) {
  folderRefused = false;
  // A fresh name that no one else holds, so an existing file or link under a
  // fixed temporary name is never written through.
  std::string temporary = target + ".XXXXXX";
  std::vector<char> name(temporary.begin(), temporary.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    folderRefused = true;
    return std::nullopt;
  }
  temporary = name.data();
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);

  int error = 0;
  if (!WriteAndClose(fd, text, false, error)) {
    std::remove(temporary.c_str());
    return ReplaceFailure{temporary, error, true};
  }
  if (std::rename(temporary.c_str(), target.c_str()) != 0) {
    // A sticky folder, for one, may let a file be created but not renamed over another's.
    std::remove(temporary.c_str());
    folderRefused = true;
  }
  return std::nullopt;
}

std::optional<ReplaceFailure> RewriteInPlace(const std::string& target, const std::string& text) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return ReplaceFailure{target, errno, true};
  int error = 0;
  if (!WriteAndClose(fd, text, true, error)) return ReplaceFailure{target, error, false};
  return std::nullopt;
}

std::optional<ReplaceFailure> ReplaceFileContent(const std::string& path, const std::string& text) {
  const std::string target = LinkTarget(path);
  bool folderRefused = false;
  std::optional<ReplaceFailure> failure = ReplaceAtomically(target, text, folderRefused);
  if (failure || !folderRefused) return failure;
  return RewriteInPlace(target, text);
}

}  // namespace quorv
