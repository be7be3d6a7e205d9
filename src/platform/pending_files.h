// Output files that are not yet final: new content under a temporary name
// beside the file it will replace, or content appended to an existing file
// that can be cut back to its old length. A signal that ends the process
// undoes every one of them, so an interrupted run leaves its outputs as
// they were.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace quorv {

/// The mark in the name of a temporary output file, such as
/// "run.Dat.duxel-partial-a1B2c3": a process killed outright (SIGKILL) may
/// leave one behind, and this tells whose it is.
inline constexpr const char* kPartialFileMark = ".duxel-partial-";

/// One pending output, in a fixed table that a signal handler can reach.
class PendingFile {
 public:
  /// The most outputs pending at once (a run has two).
  static constexpr size_t kMostPending = 4;

  PendingFile() = default;
  ~PendingFile() { Abandon(); }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  /// Creates a new, empty temporary file beside `target` (a link is followed,
  /// so the file it names is the one replaced), with the target's permissions
  /// or those a new file gets. Returns its name; "" with `error` set on failure.
  std::string StartReplacing(const std::string& target, int& error);
  /// Opens `target` (created when missing) to append to it, remembering its
  /// length. False with `error` set on failure.
  bool StartAppending(const std::string& target, int& error);

  /// Makes the new content final: the temporary file is renamed over the
  /// target; appended content stays. False with `error` set on failure.
  bool Commit(int& error);
  /// Undoes the output: the temporary is removed, an appended file is cut
  /// back to its old length (a file that appending created is removed).
  void Abandon();

  /// The file to write the new content to.
  const std::string& WritePath() const { return writePath_; }

  /// Holds back the ending signals while outputs are made final together;
  /// one that arrived meanwhile acts when the object is destroyed.
  class SignalsHeld {
   public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

   private:
    sigset_t saved_{};
  };

 private:
  bool Claim();
  void Unclaim();

  int slot_ = -1;
  std::string target_;
  std::string writePath_;
};

}  // namespace quorv
