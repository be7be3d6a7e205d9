#include "framework/messages.h"

#include <iostream>

#include "framework/quorv_state.h"
#include "platform/printable_text.h"
#include "platform/run_end.h"
#include "platform/status_line.h"

namespace quorv {

void Warn(uint8_t level, const std::string& message) {
  Quorv().LastWarning = level;
  if (level == kNotConvergedLevel) ++Quorv().UnconvergedResults;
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

void HaltBecause(const std::string& message) {
  WriteDiagnosticLine("Halting with error-code 1, because:");
  WriteDiagnosticLine(message);
  EndRun(1);
}

void HaltStructureTooBig(const std::string& name) {
  WriteDiagnosticLine("HALTING! -- Structure too big");
  WriteDiagnosticLine(name);
  EndRun(1);
}

void StopWithMessage(const std::string& text) {
  WriteDiagnosticLine(text);
  EndRun(0);
}

}  // namespace quorv
