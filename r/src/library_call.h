// The one way the package calls into the library: for the length of a call
// the console is captured, so that the library's warnings reach R as R
// warnings and a problem that would end a run of the program reaches R as an
// error with the program's text.
#pragma once

#include <Rcpp.h>

#include <exception>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "platform/run_end.h"

namespace quorv_r {

/// What a library call said besides its value: each warning's message, and
/// the text of a problem that stopped it (empty when it gave its value).
struct CallOutcome {
  std::vector<std::string> Warnings;
  std::string Error;
};

/// Standard output goes nowhere and standard error into a string while this
/// lives: compiled code in R writes nothing to the console itself.
class ConsoleCapture {
 public:
  ConsoleCapture();
  ~ConsoleCapture();
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

  /// Gives the console back and returns what went to standard error.
  std::string Release();

 private:
  std::ostringstream errors_;
  std::streambuf* out_;
  std::streambuf* err_;
  bool released_ = false;
};

/// Sorts what the library wrote to standard error. A "Warning from UQuorv1:"
/// header and the indented lines after it are one warning (its message
/// continues on lines indented deeper). Any other line belongs to the error
/// when the call ended the run, and is a warning of its own otherwise (a
/// family's own diagnostic). Indents are dropped.
CallOutcome SortConsoleText(const std::string& text, bool ended);

/// Runs `step` with the console captured and sorts what it wrote; a C++
/// failure is the error.
template <typename Step>
CallOutcome CallLibrary(Step step) {
  CallOutcome outcome;
  ConsoleCapture capture;
  bool ended = false;
  try {
    step();
  } catch (const quorv::RunEnded&) {
    ended = true;
  } catch (const std::exception& failure) {
    outcome.Error = std::string("Internal failure: ") + failure.what();
  }
  const std::string text = capture.Release();
  if (!outcome.Error.empty()) return outcome;
  outcome = SortConsoleText(text, ended);
  return outcome;
}

/// Attaches the outcome to a value for the R side, which turns the
/// attributes "quorv_warnings" and "quorv_error" into warnings and an error
/// in the user's call.
SEXP WithOutcome(SEXP value, const CallOutcome& outcome);

}  // namespace quorv_r
