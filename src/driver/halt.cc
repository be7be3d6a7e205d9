#include "driver/halt.h"

#include <iostream>

#include "platform/printable_text.h"
#include "platform/run_end.h"
#include "platform/status_line.h"

namespace duxel {
namespace {

void WriteHaltingLine(const std::string& reason) {
  quorv::console::EraseStatusLine();
  std::cout.flush();
  std::cerr << "Halting because: " << quorv::PrintableMessage(reason) << '\n';
}

}  // namespace

void HaltWithUsage(const std::string& reason) {
  WriteHaltingLine(reason);
  std::cerr << "Invoke with:  Duxel  RootFileName\n";
  quorv::EndRun(1);
}

void HaltRun(const std::string& reason, int exitCode) {
  WriteHaltingLine(reason);
  quorv::EndRun(exitCode);
}

}  // namespace duxel
