// The data and report files: the "+" (append) and "!" (overwrite) prefixes,
// the dialogue for a file that already exists, and writing them so that a
// run that does not finish leaves them as they were.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "platform/pending_files.h"

namespace duxel {

/// True when the file can be opened for reading; it is closed again at once.
bool FileExists(const std::string& name);

/// True when anything stands under `name`: a file, even one that cannot be
/// read, or a symbolic link, even one whose target is missing. Writing there
/// would replace it, so the dialogue asks first.
bool OutputExists(const std::string& name);

/// Where one output goes, settled before any work.
struct OutputTarget {
  std::string name;     // without its prefixes, or the name given in the dialogue
  bool append = false;
};

/// The prefix rules of `name`: a leading "+" appends (creating the file when
/// it is missing), then a leading "!" overwrites without a question;
/// otherwise an existing output starts the dialogue Overwrite, Append,
/// Respecify name, Quit (Q ends the run with exit code 0, nothing written).
/// Nothing is opened yet.
OutputTarget ChooseOutputFile(const std::string& name);

/// One output while it is written: new content goes to a temporary file
/// beside the file it replaces, appended content to the file itself. It
/// becomes final only through CommitOutputs; destroyed before that, or on a
/// signal that ends the run, the file is left as it was.
class OutputFile {
 public:
  static constexpr size_t kBufferSize = size_t{1} << 20;

  OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  /// Starts the output; a file that cannot be created or appended to halts
  /// the run with the system's reason (kExitInputOutput).
  void Open(const OutputTarget& target);
  std::ofstream& Stream() { return stream_; }
  const std::string& Name() const { return target_.name; }

  /// Flushes and closes; a write that failed halts the run naming the file.
  void Close();

 private:
  friend void CommitOutputs(const std::vector<OutputFile*>& outputs);

  // In this order, so that the stream is gone (its last bytes flushed) before
  // an unfinished output is undone, and its buffer outlives it.
  std::vector<char> buffer_;
  quorv::PendingFile pending_;
  std::ofstream stream_;
  OutputTarget target_;
};

/// Closes the outputs and makes them final together, with the ending signals
/// held back, so that a pair is either all new or all as before.
void CommitOutputs(const std::vector<OutputFile*>& outputs);

}  // namespace duxel
