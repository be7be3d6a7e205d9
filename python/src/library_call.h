// One call into the library from Python, made with the GIL released so that
// other Python threads run meanwhile. An initialised object's evaluations and
// draws are safe from many threads at once; a build and the engine's calls
// (which run the driver, whose console and state are the process's own) hold
// the module's one lock. A call draws from the caller's generator when it
// has one. The library's lines reach the module's message sink, which keeps
// them for the call running on that thread; a problem that ends a CLI run
// ends the call.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "framework/active_random_source.h"
#include "framework/message_sink.h"
#include "framework/random_source.h"
#include "platform/run_end.h"

namespace quorv::python {

/// One line the library wrote: a warning's own line, or another message or
/// diagnostic line, which tells why when the call then ends as a run would.
struct CallLine {
  bool Warning = false;
  std::string Text;
};

/// What a call left to tell Python: the library's lines in order, and when it
/// ended as a run would, the exit code and the lines of that end.
struct CallOutcome {
  std::vector<CallLine> Lines;
  int ExitCode = 0;
  std::string Halt;
};

/// Whether a call needs the library to itself.
enum class CallKind { kEvaluation, kExclusive };

class LibraryCall {
 public:
  /// `source` is the caller's generator, or none for the process default
  /// (which only an exclusive call may draw from).
  explicit LibraryCall(CallKind kind, RandomSource* source = nullptr);
  ~LibraryCall();
  LibraryCall(const LibraryCall&) = delete;
  LibraryCall& operator=(const LibraryCall&) = delete;

  /// Runs `work`; an end of the run inside it becomes the outcome's exit code.
  template <typename Work>
  void Run(Work work) {
    try {
      work();
    } catch (const RunEnded& ended) {
      outcome_.ExitCode = ended.exitCode;
    }
  }

  /// Ends the call at once (the destructor does it otherwise) and gives its outcome.
  CallOutcome Finish();

  /// Takes one line of the library's sink.
  void Take(MessageKind kind, const std::string& line);

 private:
  std::unique_lock<std::mutex> lock_;
  std::optional<ActiveSourceScope> source_;
  LibraryCall* outer_;  // the call this thread was in before, if any
  bool afterWarningHeader_ = false;
  bool finished_ = false;
  CallOutcome outcome_;
};

/// Starts the library once for the process: its lines to the module's sink,
/// default seeds, no seed file, nothing written.
void StartLibraryOnce();

}  // namespace quorv::python
