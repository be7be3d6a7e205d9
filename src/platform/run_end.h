// Ending the run from anywhere with an exit code.
#pragma once

namespace quorv {

/// Thrown by EndRun and caught once, in the program's main, which leaves with
/// its exit code after the open files have been closed by unwinding.
struct RunEnded {
  int exitCode;
};

/// Ends the run with the given exit code. Library code never calls std::exit,
/// so a program (or a test) that links the library keeps control.
[[noreturn]] inline void EndRun(int exitCode) { throw RunEnded{exitCode}; }

}  // namespace quorv
