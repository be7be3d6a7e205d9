#include "library_call.h"

#include <iostream>

#include "platform/console.h"

namespace quorv_r {
namespace {

constexpr const char* kWarningHeader = "Warning from UQuorv1:";

std::string WithoutIndent(const std::string& line) {
  const size_t start = line.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : line.substr(start);
}

}  // namespace

ConsoleCapture::ConsoleCapture() : out_(std::cout.rdbuf(nullptr)), err_(std::cerr.rdbuf(errors_.rdbuf())) {}

ConsoleCapture::~ConsoleCapture() { Release(); }

std::string ConsoleCapture::Release() {
  if (released_) return {};
  released_ = true;
  std::cout.clear();
  std::cout.rdbuf(out_);
  std::cerr.rdbuf(err_);
  // A long computation polls the keyboard on a terminal; R's terminal is
  // left as it was.
  quorv::console::RestoreTerminal();
  return errors_.str();
}

CallOutcome SortConsoleText(const std::string& text, bool ended) {
  CallOutcome outcome;
  std::istringstream lines(text);
  std::string line;
  bool inWarning = false;
  bool messageStarted = false;
  while (std::getline(lines, line)) {
    const std::string words = WithoutIndent(line);
    if (words.empty()) continue;
    if (words == kWarningHeader) {
      outcome.Warnings.emplace_back();
      inWarning = true;
      messageStarted = false;
    } else if (inWarning && line.front() == ' ') {
      outcome.Warnings.back() += (messageStarted ? "\n" : "") + words;
      messageStarted = true;
    } else if (ended) {
      outcome.Error += (outcome.Error.empty() ? "" : "\n") + words;
      inWarning = false;
    } else {
      outcome.Warnings.push_back(words);
      inWarning = false;
    }
  }
  return outcome;
}

SEXP WithOutcome(SEXP value, const CallOutcome& outcome) {
  Rcpp::RObject result(value);
  if (!outcome.Warnings.empty()) result.attr("quorv_warnings") = Rcpp::wrap(outcome.Warnings);
  if (!outcome.Error.empty()) result.attr("quorv_error") = outcome.Error;
  return result;
}

}  // namespace quorv_r
