// Warnings, message lines and the halting helpers: every line the library
// writes goes through these to the message sink. The default sink writes
// notices to standard output and all else to standard error.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/message_sink.h"
#include "framework/warning_level.h"
#include "platform/exit_codes.h"

namespace quorv {

/// Sends every later line of the library to `sink` (nothing then reaches
/// standard output or standard error, and the BETAI pause does not wait); an
/// empty sink puts the default back. Set it before other threads use the
/// library, and before StartQuorv for the start-up notice to reach it.
void SetMessageSink(MessageSink sink);

/// Sets LastWarning to `level` and writes "Warning from UQuorv1:" and then
/// "  " + message through WriteMessageLine; counts a kNotConverged warning in
/// UnconvergedResults. Never ends the run.
void Warn(WarningLevel level, const std::string& message);

/// Writes MessageIndent + text as a line of a warning.
void WriteMessageLine(const std::string& text);

/// Writes one plain diagnostic line (no indent).
void WriteDiagnosticLine(const std::string& text);

/// While it lives, keeps the text of every warning and message line its
/// thread writes (without the "Warning from" line and the indents), besides
/// writing them as usual: how a caller learns why a call refused.
class WarningTranscript {
 public:
  WarningTranscript();
  ~WarningTranscript();
  WarningTranscript(const WarningTranscript&) = delete;
  WarningTranscript& operator=(const WarningTranscript&) = delete;

  /// The texts kept so far, one a line.
  std::string Text() const;

 private:
  std::vector<std::string> texts_;
  std::vector<std::string>* outer_;  // the transcript this one interrupts, if any
};

/// One line held back by a MessageCapture, as the sink would have taken it,
/// or the toolkit's pause (which waits only when it is replayed).
struct CapturedMessage {
  MessageKind Kind;
  std::string Line;
  bool IsPause = false;
};
using CapturedMessages = std::vector<CapturedMessage>;

/// While it lives, every line its thread would send to the sink is appended
/// to `into` instead: a task run on a worker keeps its lines, and they are
/// replayed in the order one thread would have written them.
class MessageCapture {
 public:
  explicit MessageCapture(CapturedMessages& into);
  ~MessageCapture();
  MessageCapture(const MessageCapture&) = delete;
  MessageCapture& operator=(const MessageCapture&) = delete;

 private:
  CapturedMessages* outer_;  // the capture this one interrupts, if any
};

/// Writes captured lines as if they were being written now (into the
/// thread's own capture, if it has one), pausing where the toolkit paused.
void ReplayMessages(const CapturedMessages& lines);

/// Writes one notice line (the default sink: standard output).
void WriteNotice(const std::string& text);

/// "Halting with error-code N, because:", the message; ends the run with exit
/// code N (by default kExitInvalidInput, 1).
[[noreturn]] void HaltBecause(const std::string& message, int exitCode = kExitInvalidInput);

/// "HALTING! -- Structure too big", the name; ends the run with exit code 1.
[[noreturn]] void HaltStructureTooBig(const std::string& name);

/// Writes the text as one line and ends the run with kExitNumerical: the end
/// of a numerical default that cannot continue.
[[noreturn]] void StopWithMessage(const std::string& text);

/// Makes the numeric toolkit report through the sink: its diagnostics and
/// pause as diagnostic lines (the pause waits for Enter on a terminal under
/// the default sink only), its halts as halt lines that end the run with
/// kExitNumerical. Part of the library's start-up.
void RouteNumericReports();

}  // namespace quorv
