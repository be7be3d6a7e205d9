// The program's entry: one run, and every way out of it leaves the terminal
// as it was found.
#include <exception>
#include <iostream>

#include "driver/run.h"
#include "platform/console.h"
#include "platform/run_end.h"

namespace {

/// Puts colour and terminal modes back before the process ends.
void RestoreConsole() {
  std::cout.flush();
  quorv::console::ResetColour();
  quorv::console::RestoreTerminal();
  std::cerr.flush();
}

}  // namespace

int main(int argc, char** argv) {
  int exitCode = 1;
  try {
    exitCode = duxel::RunDuxel(argc, argv);
  } catch (const quorv::RunEnded& ended) {
    exitCode = ended.exitCode;
  } catch (const std::exception& error) {
    std::cout.flush();
    std::cerr << "Halting because: unexpected failure: " << error.what() << '\n';
    exitCode = 1;
  }
  RestoreConsole();
  return exitCode;
}
