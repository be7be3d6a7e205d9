#include "library_call.h"

#include <iostream>

#include "framework/messages.h"
#include "framework/quorv_state.h"
#include "platform/console.h"

namespace quorv::python {
namespace {

std::mutex& LibraryMutex() {
  // The one lock of the binding: the library's state is the process's own.
  static std::mutex mutex;
  return mutex;
}

/// The call running on this thread, which the sink hands the library's lines to.
thread_local LibraryCall* tCurrentCall = nullptr;

constexpr const char* kWarningHeader = "Warning from UQuorv1:";

std::string WithoutIndent(const std::string& line) {
  const size_t first = line.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : line.substr(first);
}

}  // namespace

LibraryCall::LibraryCall(CallKind kind, RandomSource* source) : outer_(tCurrentCall) {
  if (kind == CallKind::kExclusive) lock_ = std::unique_lock<std::mutex>(LibraryMutex());
  if (source) source_.emplace(*source);
  tCurrentCall = this;
}

LibraryCall::~LibraryCall() { Finish(); }

CallOutcome LibraryCall::Finish() {
  if (finished_) return outcome_;
  finished_ = true;
  tCurrentCall = outer_;
  source_.reset();
  if (lock_.owns_lock()) {
    // The engine's loops poll the keyboard on a terminal; the caller's terminal is left as it was.
    console::RestoreTerminal();
    lock_.unlock();
  }
  return outcome_;
}

void LibraryCall::Take(MessageKind kind, const std::string& line) {
  const std::string plain = WithoutIndent(line);
  switch (kind) {
    case MessageKind::kNotice:
      break;
    case MessageKind::kHalt:
      outcome_.Halt += plain + '\n';
      break;
    case MessageKind::kWarning:
      if (plain == kWarningHeader) {
        afterWarningHeader_ = true;
        return;
      }
      // A warning's own line follows its header; a message line alone (as a
      // family writes before it ends the run) tells why like a diagnostic line.
      outcome_.Lines.push_back({afterWarningHeader_, plain});
      break;
    case MessageKind::kDiagnostic:
      if (!plain.empty()) outcome_.Lines.push_back({false, plain});
      break;
  }
  afterWarningHeader_ = false;
}

void StartLibraryOnce() {
  static std::once_flag started;
  std::call_once(started, [] {
    std::lock_guard<std::mutex> lock(LibraryMutex());
    // Set before anything else uses the library; a line outside any call
    // (none is expected) goes to standard error as the default sink's would.
    SetMessageSink([](MessageKind kind, const std::string& line) {
      if (LibraryCall* call = tCurrentCall) {
        call->Take(kind, line);
      } else {
        std::cerr << line << '\n';
      }
    });
    StartQuorvWithDefaultSeeds();
  });
}

}  // namespace quorv::python
