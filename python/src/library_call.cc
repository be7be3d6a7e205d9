#include "library_call.h"

#include <iostream>
#include <utility>

#include "framework/quorv_state.h"
#include "platform/console.h"

namespace quorv::python {
namespace {

std::mutex& LibraryMutex() {
  // The one lock of the binding: the library's state is the process's own.
  static std::mutex mutex;
  return mutex;
}

constexpr const char* kWarningHeader = "Warning from UQuorv1:";

std::string WithoutIndent(const std::string& line) {
  const size_t first = line.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : line.substr(first);
}

}  // namespace

LibraryCall::LibraryCall(RandomSource* source) : lock_(LibraryMutex()), source_(source) {
  if (source_) std::swap(Quorv().Random, *source_);
  savedErr_ = std::cerr.rdbuf(errors_.rdbuf());
  savedOut_ = std::cout.rdbuf(nullptr);
}

LibraryCall::~LibraryCall() { Finish(); }

std::vector<std::string> LibraryCall::Finish() {
  if (finished_) return messages_;
  finished_ = true;
  std::cerr.rdbuf(savedErr_);
  std::cout.clear();
  std::cout.rdbuf(savedOut_);
  console::RestoreTerminal();
  if (source_) std::swap(Quorv().Random, *source_);
  messages_ = MessagesOf(errors_.str());
  lock_.unlock();
  return messages_;
}

std::vector<std::string> MessagesOf(const std::string& text) {
  std::vector<std::string> messages;
  std::istringstream lines(text);
  std::string line;
  bool afterHeader = false;
  while (std::getline(lines, line)) {
    const std::string plain = WithoutIndent(line);
    if (plain == kWarningHeader) {
      afterHeader = true;
      continue;
    }
    if (!plain.empty() || afterHeader) messages.push_back(plain);
    afterHeader = false;
  }
  return messages;
}

void StartLibraryOnce() {
  static std::once_flag started;
  std::call_once(started, [] {
    LibraryCall call;
    StartQuorvWithDefaultSeeds();
  });
}

}  // namespace quorv::python
