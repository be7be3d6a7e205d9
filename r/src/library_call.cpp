/*
 * Sorts the library's message lines into warnings and one error text, and hands them to R as
 * attributes of the result. Lines reach OutcomeCollector::Add live through the sink, or from
 * finished text through SortConsoleText, which first works out each line's kind.
 */
#include "library_call.h"

#include <sstream>

#include "framework/messages.h"

namespace quorv_r {
namespace {

using quorv::MessageKind;

constexpr const char* kWarningHeader = "Warning from UQuorv1:";

// A line of blanks alone gives an empty string; substr(npos) would throw.
std::string WithoutIndent(const std::string& line) {
  const size_t start = line.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : line.substr(start);
}

void Append(std::string& text, const std::string& line) {
  text += (text.empty() ? "" : "\n") + line;
}

}  // namespace

void OutcomeCollector::Add(MessageKind kind, const std::string& line) {
  std::istringstream parts(line);
  std::string part;
  while (std::getline(parts, part)) {
    const std::string words = WithoutIndent(part);
    // Skipped lines leave inWarning_ as it was, so a blank line or a notice does not split a
    // warning.
    if (words.empty() || kind == MessageKind::kNotice) continue;
    if (kind == MessageKind::kWarning && words == kWarningHeader) {
      outcome_.Warnings.emplace_back();
      inWarning_ = true;
    } else if (kind == MessageKind::kWarning && inWarning_) {
      // inWarning_ outlasts the call, so a message sent line by line still joins its header's
      // entry.
      Append(outcome_.Warnings.back(), words);
    } else if (kind == MessageKind::kHalt) {
      Append(outcome_.Error, words);
      inWarning_ = false;
    } else {
      outcome_.Warnings.push_back(words);
      inWarning_ = false;
    }
  }
}

CallOutcome SortConsoleText(const std::string& text, bool ended) {
  OutcomeCollector collector;
  std::istringstream lines(text);
  std::string line;
  bool inWarning = false;
  while (std::getline(lines, line)) {
    const bool header = WithoutIndent(line) == kWarningHeader;
    // An unindented or empty line closes the warning. With `ended`, a header, "  low n" and "Bad"
    // give the warning "low n" and the error "Bad".
    inWarning = header || (inWarning && !line.empty() && line.front() == ' ');
    const MessageKind kind = inWarning ? MessageKind::kWarning : ended ? MessageKind::kHalt : MessageKind::kDiagnostic;
    collector.Add(kind, line);
  }
  return collector.Outcome();
}

SinkToCollector::SinkToCollector(OutcomeCollector& collector) {
  // The sink holds a reference, so the collector must outlive this object.
  quorv::SetMessageSink([&collector](MessageKind kind, const std::string& line) { collector.Add(kind, line); });
}

SinkToCollector::~SinkToCollector() { quorv::SetMessageSink({}); }

SEXP WithOutcome(SEXP value, const CallOutcome& outcome) {
  // RObject protects the value from R's garbage collector while the attributes are allocated.
  Rcpp::RObject result(value);
  if (!outcome.Warnings.empty()) result.attr("quorv_warnings") = Rcpp::wrap(outcome.Warnings);
  if (!outcome.Error.empty()) result.attr("quorv_error") = outcome.Error;
  return result;
}

}  // namespace quorv_r
