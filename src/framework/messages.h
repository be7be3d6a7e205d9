// Warnings and the halting helpers: everything the library tells the user
// about a problem goes to standard error through these.
#pragma once

#include <cstdint>
#include <string>

#include "framework/warning_level.h"
#include "platform/exit_codes.h"

namespace quorv {

/// Sets LastWarning to `level` and writes "Warning from UQuorv1:" and then
/// "  " + message through WriteMessageLine; counts a kNotConverged warning in
/// UnconvergedResults. Never ends the run.
void Warn(WarningLevel level, const std::string& message);

/// Writes MessageIndent + text and a line end.
void WriteMessageLine(const std::string& text);

/// Writes one plain diagnostic line (no indent).
void WriteDiagnosticLine(const std::string& text);

/// "Halting with error-code N, because:", the message; exit code N (by
/// default kExitInvalidInput, 1).
[[noreturn]] void HaltBecause(const std::string& message, int exitCode = kExitInvalidInput);

/// "HALTING! -- Structure too big", the name; exit code 1.
[[noreturn]] void HaltStructureTooBig(const std::string& name);

/// Writes the text as one line and ends the run with kExitNumerical: the end
/// of a numerical default that cannot continue.
[[noreturn]] void StopWithMessage(const std::string& text);

}  // namespace quorv
