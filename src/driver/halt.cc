/*
 * Reports on the error stream why the run stops, then ends it with an exit code; the usage
 * variants add a hint on how to invoke the program.
 */
#include "driver/halt.h"

#include <iostream>

#include "platform/printable_text.h"
#include "platform/run_end.h"
#include "platform/status_line.h"

namespace duxel {
namespace {

void WriteHaltingLine(const std::string& reason) {
  // The status line is cleared and pending output flushed first, so the message starts cleanly and
  // follows earlier output.
  quorv::console::EraseStatusLine();
  std::cout.flush();
  std::cerr << "Halting because: " << quorv::PrintableMessage(reason) << '\n';
}

}  // namespace

void HaltWithUsage(const std::string& reason) {
  WriteHaltingLine(reason);
  std::cerr << "Invoke with:  Duxel  RootFileName\n";
  quorv::EndRun(quorv::kExitInvalidInput);
}

void HaltOnCommandLine(const std::string& reason) {
  WriteHaltingLine(reason);
  std::cerr << "Invoke with:  Duxel  [options]  RootFileName\n"
               "The options and the exit codes: duxel --help\n";
  quorv::EndRun(quorv::kExitUsage);
}

void HaltRun(const std::string& reason, int exitCode) {
  WriteHaltingLine(reason);
  quorv::EndRun(exitCode);
}

}  // namespace duxel
