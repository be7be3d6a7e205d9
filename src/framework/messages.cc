/*
 * Brings every line the library writes to one exit, WriteLine, which picks the current thread's
 * open capture first, then the program's sink, then the console. Warnings, notices, diagnostics
 * and halt lines are made printable before they get there, so a replayed line needs no second
 * formatting. The warning transcript is a separate path: it takes the bare text even while a
 * capture holds the finished line. Numerical reports join the same exit once RouteNumericReports
 * has run.
 */
#include "framework/messages.h"

#include <iostream>
#include <span>
#include <string>

#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "numeric/numeric_report.h"
#include "platform/console.h"
#include "platform/exit_codes.h"
#include "platform/printable_text.h"
#include "platform/run_end.h"
#include "platform/status_line.h"

namespace quorv {
namespace {

/// What the CLI shows: notices on standard output, problems on standard
/// error below what standard output has written so far.
void WriteToConsole(MessageKind kind, const std::string& line) {
  console::EraseStatusLine();
  if (kind == MessageKind::kNotice) {
    std::cout << line << '\n';
    return;
  }
  std::cout.flush();
  std::cerr << line << '\n';
}

bool DefaultSink() { return !Quorv().Sink; }

/// The capture of the current thread's lines, if one is open.
thread_local CapturedMessages* tCapture = nullptr;

void WriteLine(MessageKind kind, const std::string& line) {
  if (tCapture != nullptr) {
    tCapture->push_back({kind, line});
    return;
  }
  QuorvState& q = Quorv();
  if (q.Sink) q.Sink(kind, line);
  else WriteToConsole(kind, line);
}

/// A toolkit line: its words, then its values in the 23-character form.
std::string LineText(const NumericLine& line) {
  std::string text = line.Text;
  // No space is put before the first value, so Text must bring its own: "x = " with two values a
  // and b gives "x = a b".
  for (size_t i = 0; i < line.Values.size(); ++i) text += (i == 0 ? "" : " ") + Scientific23(line.Values[i]);
  return text;
}

void NumericDiagnostic(std::span<const NumericLine> lines) {
  for (const NumericLine& line : lines) WriteDiagnosticLine(LineText(line));
}

void Pause() {
  if (tCapture != nullptr) {
    // The pause is kept as an empty entry with its flag set, so ReplayMessages can wait at the
    // same place between the lines.
    tCapture->push_back({MessageKind::kDiagnostic, std::string(), true});
    return;
  }
  if (DefaultSink()) console::WaitForEnter();
}

void NumericPause(std::span<const NumericLine> lines) {
  NumericDiagnostic(lines);
  Pause();
}

[[noreturn]] void NumericHalt(std::span<const NumericLine> lines) {
  for (const NumericLine& line : lines) WriteLine(MessageKind::kHalt, PrintableMessage(LineText(line)));
  EndRun(kExitNumerical);
}

constexpr NumericReport kThroughTheSink{NumericDiagnostic, NumericPause, NumericHalt};

void WriteHaltLine(const std::string& text) { WriteLine(MessageKind::kHalt, PrintableMessage(text)); }

void WriteWarningLine(const std::string& text) {
  // The indent is added after the conversion, so PrintableMessage sees the text alone.
  WriteLine(MessageKind::kWarning, Quorv().MessageIndent + PrintableMessage(text));
}

void KeepInTranscript(const std::string& text) {
  std::vector<std::string>* transcript = Quorv().WarningTranscript;
  if (transcript == nullptr) return;
  // Leading spaces are dropped, so "  abc" is kept as "abc"; a text of spaces alone still adds an
  // empty entry.
  const size_t start = text.find_first_not_of(' ');
  transcript->push_back(start == std::string::npos ? std::string() : text.substr(start));
}

}  // namespace

// An empty function brings the console back, since WriteLine tests the sink on each call.
void SetMessageSink(MessageSink sink) { Quorv().Sink = std::move(sink); }

void Warn(WarningLevel level, const std::string& message) {
  // Each warning overwrites the level of the one before, so a caller that needs an earlier level
  // must save it.
  Quorv().LastWarning = level;
  if (level == WarningLevel::kNotConverged) ++Quorv().UnconvergedResults;
  KeepInTranscript(message);
  WriteWarningLine("Warning from UQuorv1:");
  WriteWarningLine("  " + message);
}

void WriteMessageLine(const std::string& text) {
  KeepInTranscript(text);
  WriteWarningLine(text);
}

// Scopes nest: texts go to the innermost transcript alone, and the outer one resumes when it ends,
// so they must end in reverse order.
WarningTranscript::WarningTranscript() : outer_(Quorv().WarningTranscript) { Quorv().WarningTranscript = &texts_; }

WarningTranscript::~WarningTranscript() { Quorv().WarningTranscript = outer_; }

std::string WarningTranscript::Text() const {
  std::string text;
  for (size_t i = 0; i < texts_.size(); ++i) text += (i == 0 ? "" : "\n") + texts_[i];
  return text;
}

MessageCapture::MessageCapture(CapturedMessages& into) : outer_(tCapture) { tCapture = &into; }

MessageCapture::~MessageCapture() { tCapture = outer_; }

// Under an open capture the lines and pauses are recorded again there, so `lines` must not be the
// list that capture is filling.
void ReplayMessages(const CapturedMessages& lines) {
  for (const CapturedMessage& line : lines) {
    if (line.IsPause) Pause();
    else WriteLine(line.Kind, line.Line);
  }
}

void WriteDiagnosticLine(const std::string& text) { WriteLine(MessageKind::kDiagnostic, PrintableMessage(text)); }

void WriteNotice(const std::string& text) { WriteLine(MessageKind::kNotice, PrintableMessage(text)); }

void HaltBecause(const std::string& message, int exitCode) {
  WriteHaltLine("Halting with error-code " + std::to_string(exitCode) + ", because:");
  WriteHaltLine(message);
  EndRun(exitCode);
}

void HaltStructureTooBig(const std::string& name) {
  WriteHaltLine("HALTING! -- Structure too big");
  WriteHaltLine(name);
  EndRun(kExitInvalidInput);
}

void StopWithMessage(const std::string& text) {
  WriteHaltLine(text);
  EndRun(kExitNumerical);
}

void RouteNumericReports() { SetNumericReport(&kThroughTheSink); }

}  // namespace quorv
