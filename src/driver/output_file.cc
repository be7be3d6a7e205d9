/*
 * Settles which output file to write and how, then opens it. OpenOutputFile strips the prefixes,
 * asks the user when the file exists, and passes the final name and append flag to
 * OpenFileForWriting. OutputFile supplies a stream with a large buffer, and its Close reports
 * writes that failed along the way.
 */
#include "driver/output_file.h"

#include <cerrno>
#include <cstring>
#include <iostream>

#include "driver/halt.h"
#include "driver/prompt_key.h"
#include "platform/console.h"
#include "platform/printable_text.h"
#include "platform/run_end.h"
#include "platform/text_reader.h"

namespace duxel {
namespace {

/// The system's reason for the last failure, or nothing when it gave none.
std::string SystemReason(int error) { return error == 0 ? std::string() : std::string(": ") + std::strerror(error); }

/// The new name after R: asked again when the answer is empty; the end of
/// input halts the run.
std::string AskForNewName() {
  for (;;) {
    std::cerr << "Enter new output file name: " << std::flush;
    std::optional<std::string> answer = quorv::console::ReadLine();
    if (!answer) {
      std::cerr << '\n';
      HaltRun("end of input while waiting for an answer.");
    }
    if (!answer->empty()) return *answer;
  }
}

}  // namespace

bool FileExists(const std::string& name) { return quorv::CanBeOpenedForReading(name); }

std::string OpenOutputFile(std::ofstream& file, const std::string& name) {
  std::string path = name;
  bool append = false;
  bool noQuestion = false;
  // The order of the prefixes matters: "+!run" loses both and appends to "run", while "!+run"
  // loses only the "!" and overwrites "+run".
  if (!path.empty() && path.front() == '+') {
    path.erase(0, 1);
    append = true;
  }
  if (!path.empty() && path.front() == '!') {
    path.erase(0, 1);
    noQuestion = true;
  }
  bool ready = append || noQuestion || !FileExists(path);
  while (!ready) {
    std::cerr << "File " << quorv::PrintableText(path) << " already exists.\n";
    switch (PromptKey("Overwrite it, Append to it, Respecify name, or Quit program", "AORQ", "")) {
      case 'O':
        ready = true;
        break;
      case 'A':
        ready = true;
        append = true;
        break;
      case 'R':
        // The new name is taken literally, without prefix handling. If it exists as well, the loop
        // asks again about that file.
        path = AskForNewName();
        ready = !FileExists(path);
        break;
      default:  // Q
        std::cout.flush();
        quorv::EndRun(0);
    }
  }
  OpenFileForWriting(file, path, append);
  return path;
}

void OpenFileForWriting(std::ofstream& file, const std::string& name, bool append) {
  // Cleared first so that an older error is not reported as the reason for this failure.
  errno = 0;
  file.open(name, append ? std::ios::out | std::ios::app : std::ios::out | std::ios::trunc);
  if (!file.is_open()) {
    const int error = errno;
    HaltRun(std::string(append ? "Cannot append to output file " : "Cannot create output file ") + name +
            SystemReason(error));
  }
}

OutputFile::OutputFile() : buffer_(kBufferSize) {
  // The buffer has to be set before the file is opened, since a later call may have no effect.
  stream_.rdbuf()->pubsetbuf(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
}

void OutputFile::Close(const std::string& name) {
  errno = 0;
  stream_.flush();
  // The failure state and errno are saved before close, which could change both. The stream is
  // closed even when the run is about to halt.
  const bool failed = stream_.fail();
  const int error = errno;
  stream_.close();
  if (failed) HaltRun("Cannot write to output file " + name + SystemReason(error));
}

}  // namespace duxel
