#include "framework/messages.h"

#include <iostream>
#include <string>

#include "framework/quorv_state.h"
#include "platform/exit_codes.h"
#include "platform/printable_text.h"
#include "platform/run_end.h"
#include "platform/status_line.h"

namespace quorv {

void Warn(WarningLevel level, const std::string& message) {
  Quorv().LastWarning = level;
  if (level == WarningLevel::kNotConverged) ++Quorv().UnconvergedResults;
  WriteMessageLine("Warning from UQuorv1:");
  WriteMessageLine("  " + message);
}

void WriteMessageLine(const std::string& text) {
  console::EraseStatusLine();
  std::cout.flush();
  std::cerr << Quorv().MessageIndent << PrintableMessage(text) << '\n';
}

void WriteDiagnosticLine(const std::string& text) {
  console::EraseStatusLine();
  std::cout.flush();
  std::cerr << PrintableMessage(text) << '\n';
}

void HaltBecause(const std::string& message, int exitCode) {
  WriteDiagnosticLine("Halting with error-code " + std::to_string(exitCode) + ", because:");
  WriteDiagnosticLine(message);
  EndRun(exitCode);
}

void HaltStructureTooBig(const std::string& name) {
  WriteDiagnosticLine("HALTING! -- Structure too big");
  WriteDiagnosticLine(name);
  EndRun(kExitInvalidInput);
}

void StopWithMessage(const std::string& text) {
  WriteDiagnosticLine(text);
  EndRun(kExitNumerical);
}

}  // namespace quorv
