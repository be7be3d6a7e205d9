// The one way the package calls into the library: for the length of a call
// the library's lines go to a sink of the package's own, so that its
// warnings reach R as R warnings and a problem that would end a run of the
// program reaches R as an error with the program's text.
#pragma once

#include <Rcpp.h>

#include <exception>
#include <string>
#include <vector>

#include "framework/message_sink.h"
#include "platform/run_end.h"

namespace quorv_r {

/// What a library call said besides its value: each warning's message, and
/// the text of a problem that stopped it (empty when it gave its value).
struct CallOutcome {
  std::vector<std::string> Warnings;
  std::string Error;
};

/// Gathers the library's lines into an outcome. A warning is its "Warning
/// from UQuorv1:" header and the lines of its message after it; a
/// diagnostic line is a warning of its own; halt lines are the error;
/// notices are dropped. Indents are dropped, and a line holding line ends
/// counts as several.
class OutcomeCollector {
 public:
  void Add(quorv::MessageKind kind, const std::string& line);
  CallOutcome Outcome() const { return outcome_; }

 private:
  CallOutcome outcome_;
  bool inWarning_ = false;
};

/// The outcome of text the program would have written to standard error
/// (what the engine returns), its kinds told by the layout: the header and
/// the indented lines after it are a warning; any other line belongs to the
/// error when the run ended, and is a diagnostic otherwise.
CallOutcome SortConsoleText(const std::string& text, bool ended);

/// Sends the library's lines to a collector while it lives; the default
/// sink (the console) comes back after it.
class SinkToCollector {
 public:
  explicit SinkToCollector(OutcomeCollector& collector);
  ~SinkToCollector();
  SinkToCollector(const SinkToCollector&) = delete;
  SinkToCollector& operator=(const SinkToCollector&) = delete;
};

/// Runs `step` with the library's lines collected; a run-ending problem
/// leaves its halt lines as the error, a C++ failure its own text.
template <typename Step>
CallOutcome CallLibrary(Step step) {
  OutcomeCollector collector;
  std::string failure;
  {
    SinkToCollector sink(collector);
    try {
      step();
    } catch (const quorv::RunEnded&) {
      // The halt lines are in the collector.
    } catch (const std::exception& error) {
      failure = std::string("Internal failure: ") + error.what();
    }
  }
  CallOutcome outcome = collector.Outcome();
  if (!failure.empty()) outcome.Error = failure;
  return outcome;
}

/// Attaches the outcome to a value for the R side, which turns the
/// attributes "quorv_warnings" and "quorv_error" into warnings and an error
/// in the user's call.
SEXP WithOutcome(SEXP value, const CallOutcome& outcome);

}  // namespace quorv_r
