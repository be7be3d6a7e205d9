// Opening the data and report files: the "+" (append) and "!" (overwrite)
// prefixes, and the dialogue for a file that already exists.
#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace duxel {

/// True when the file can be opened for reading; it is closed again at once.
bool FileExists(const std::string& name);

/// Opens `file` for writing under `name` with its prefix rules: a leading "+"
/// appends (creating the file when it is missing), then a leading "!"
/// overwrites without a question; otherwise an existing file starts the
/// dialogue Overwrite, Append, Respecify name, Quit (Q ends the run with exit
/// code 0). Returns the name actually opened. A file that cannot be opened
/// halts the run with the system's reason (exit code 1).
std::string OpenOutputFile(std::ofstream& file, const std::string& name);

/// Opens `name` as it is, for appending (created when missing) or created
/// or truncated; a failure halts the run with the system's reason.
void OpenFileForWriting(std::ofstream& file, const std::string& name, bool append);

/// An output stream with a large buffer of its own, set before it is opened,
/// so that a data file of one line per pair costs few writes.
class OutputFile {
 public:
  static constexpr size_t kBufferSize = size_t{1} << 20;

  OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  std::ofstream& Stream() { return stream_; }

  /// Flushes and closes; a write that failed halts the run naming `name`.
  void Close(const std::string& name);

 private:
  std::vector<char> buffer_;  // declared first: it outlives the stream that uses it
  std::ofstream stream_;
};

}  // namespace duxel
