// How the numerical routines report what they cannot handle. The toolkit sits
// below the rest of the library, so it does not write or end the run itself:
// it hands its lines to hooks that the library installs when it starts (its
// message sink, the numerical exit code). Until then the toolkit's own
// defaults write to standard error.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace quorv {

/// One line a routine reports: its words, then the values it is about, which
/// the reporter writes in its own number format, one blank between values.
struct NumericLine {
  std::string Text;
  std::vector<double> Values;
};

/// The hooks. Each is called with the lines of one event, in order.
struct NumericReport {
  /// Lines about a computation that goes on.
  void (*Diagnostic)(std::span<const NumericLine> lines) = nullptr;
  /// Lines before a pause; returns once the user has acknowledged them (or at
  /// once where nobody can).
  void (*Pause)(std::span<const NumericLine> lines) = nullptr;
  /// Lines of a computation that cannot go on; ends the run and must not
  /// return.
  void (*Halt)(std::span<const NumericLine> lines) = nullptr;
};

/// Installs `report`, with every hook set, which must outlive every later call
/// of the toolkit;
/// nullptr puts the toolkit's defaults back (standard error, no waiting, and
/// std::abort after a halt's lines). Install before other threads compute.
void SetNumericReport(const NumericReport* report);

/// Reports lines through the installed hooks.
void ReportNumericDiagnostic(std::initializer_list<NumericLine> lines);
void ReportNumericPause(std::initializer_list<NumericLine> lines);
[[noreturn]] void ReportNumericHalt(std::initializer_list<NumericLine> lines);

}  // namespace quorv
