// The program's entry: one run, and every way out of it leaves the terminal
// as it was found.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>

#include "driver/run.h"
#include "platform/console.h"
#include "platform/exit_codes.h"
#include "platform/run_end.h"

namespace {

/// Puts colour and terminal modes back before the process ends.
void RestoreConsole() {
  std::cout.flush();
  quorv::console::ResetColour();
  quorv::console::RestoreTerminal();
  std::cerr.flush();
}

/// Empty when everything written to standard output arrived, else the
/// message for standard error. A run whose console text was lost (a full
/// disk, a closed stream) has not given its answer. The system's reason is
/// known only when this last flush is the one that fails.
std::string StandardOutputFailure() {
  errno = 0;
  std::cout.flush();
  const bool flushed = std::fflush(stdout) == 0;
  const int error = errno;
  if (flushed && !std::cout.bad() && std::ferror(stdout) == 0) return "";
  return std::string("Halting because: cannot write to standard output") +
         (error == 0 ? "" : std::string(": ") + std::strerror(error));
}

}  // namespace

int main(int argc, char** argv) {
  int exitCode = quorv::kExitInternal;
  try {
    exitCode = duxel::RunDuxel(argc, argv);
  } catch (const quorv::RunEnded& ended) {
    exitCode = ended.exitCode;
  } catch (const std::exception& error) {
    std::cout.flush();
    std::cerr << "Halting because: unexpected failure: " << error.what() << '\n';
    exitCode = quorv::kExitInternal;
  }
  const std::string outputFailure = StandardOutputFailure();
  RestoreConsole();
  if (!outputFailure.empty()) {
    std::cerr << outputFailure << '\n';
    if (exitCode == quorv::kExitAnswered) exitCode = quorv::kExitInputOutput;
  }
  return exitCode;
}
