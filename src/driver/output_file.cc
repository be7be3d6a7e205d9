/*
 * Settles where an output goes and then writes it so that its final name changes only at the
 * commit. ChooseOutputFile turns a prefixed name into a target, asking on the console when
 * something already stands there. Open passes that target to the pending file and points the
 * stream at the path it gives back. CommitOutputs closes the streams before it commits the first
 * pending file.
 */
#include "driver/output_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "driver/halt.h"
#include "driver/prompt_key.h"
#include "platform/exit_codes.h"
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
      HaltRun("end of input while waiting for an answer.", quorv::kExitInputOutput);
    }
    if (!answer->empty()) return *answer;
  }
}

}  // namespace

bool FileExists(const std::string& name) { return quorv::CanBeOpenedForReading(name); }

bool OutputExists(const std::string& name) {
  struct stat info {};
  return !name.empty() && ::lstat(name.c_str(), &info) == 0;
}

OutputTarget ChooseOutputFile(const std::string& name) {
  OutputTarget target{name, false};
  std::string& path = target.name;
  bool noQuestion = false;
  // The order of the prefixes matters: "+!a.txt" appends to a.txt, while "!+a.txt" overwrites a
  // file named "+a.txt".
  if (!path.empty() && path.front() == '+') {
    path.erase(0, 1);
    target.append = true;
  }
  if (!path.empty() && path.front() == '!') {
    path.erase(0, 1);
    noQuestion = true;
  }
  bool ready = target.append || noQuestion || !OutputExists(path);
  while (!ready) {
    std::cerr << "File " << quorv::PrintableText(path) << " already exists.\n";
    switch (PromptKey("Overwrite it, Append to it, Respecify name, or Quit program", "AORQ", "")) {
      case 'O':
        ready = true;
        break;
      case 'A':
        ready = true;
        target.append = true;
        break;
      case 'R':
        // The answer is taken literally, without the prefix rules, and a name that also exists
        // brings the question round again.
        path = AskForNewName();
        ready = !OutputExists(path);
        break;
      default:  // Q
        std::cout.flush();
        quorv::EndRun(quorv::kExitAnswered);
    }
  }
  return target;
}

OutputFile::OutputFile() : buffer_(kBufferSize) {
  stream_.rdbuf()->pubsetbuf(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
}

void OutputFile::Open(const OutputTarget& target) {
  target_ = target;
  int error = 0;
  const bool started =
      target.append ? pending_.StartAppending(target.name, error) : !pending_.StartReplacing(target.name, error).empty();
  if (started) {
    // Cleared first, so that a failed open reports its own reason and not one left by an earlier
    // call.
    errno = 0;
    stream_.open(pending_.WritePath(), target.append ? std::ios::out | std::ios::app : std::ios::out | std::ios::trunc);
    error = errno;
  }
  if (!started || !stream_.is_open()) {
    pending_.Abandon();
    HaltRun(std::string(target.append ? "Cannot append to output file " : "Cannot create output file ") +
            target.name + SystemReason(error), quorv::kExitInputOutput);
  }
}

void OutputFile::Close() {
  // An output already closed passes through, so CommitOutputs may follow an explicit Close.
  if (!stream_.is_open()) return;
  errno = 0;
  stream_.flush();
  const bool failed = stream_.fail();
  // Read before close(), which can change errno; the failure flag also covers writes that failed
  // earlier.
  const int error = errno;
  stream_.close();
  if (failed) HaltRun("Cannot write to output file " + target_.name + SystemReason(error), quorv::kExitInputOutput);
}

void CommitOutputs(const std::vector<OutputFile*>& outputs) {
  // Closing them all first means that a full disk found on the second output halts the run before
  // the first has replaced anything.
  for (OutputFile* output : outputs) output->Close();
  quorv::PendingFile::SignalsHeld held;
  for (OutputFile* output : outputs) {
    int error = 0;
    if (!output->pending_.Commit(error)) {
      HaltRun("Cannot replace output file " + output->target_.name + SystemReason(error), quorv::kExitInputOutput);
    }
  }
}

}  // namespace duxel
