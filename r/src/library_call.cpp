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

std::vector<std::string> WarningsOfText(const std::string& text) {
  std::vector<std::string> warnings;
  std::istringstream lines(text);
  std::string line;
  bool messageNext = false;  // Warn writes its header, then its message on one line
  while (std::getline(lines, line)) {
    const std::string words = WithoutIndent(line);
    if (words == kWarningHeader) {
      messageNext = true;
    } else if (!words.empty()) {
      warnings.push_back(words);
      messageNext = false;
    } else if (messageNext) {
      warnings.emplace_back();
      messageNext = false;
    }
  }
  return warnings;
}

SEXP WithOutcome(SEXP value, const CallOutcome& outcome) {
  Rcpp::RObject result(value);
  if (!outcome.Warnings.empty()) result.attr("quorv_warnings") = Rcpp::wrap(outcome.Warnings);
  if (!outcome.Error.empty()) result.attr("quorv_error") = outcome.Error;
  return result;
}

}  // namespace quorv_r
