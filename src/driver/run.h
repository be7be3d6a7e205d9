// One run of the program, from start-up to the closing notice.
#pragma once

namespace duxel {

/// Starts the library, reads the control file named by the one argument,
/// builds X and Y, runs the mode and writes the seed file back after a
/// generating run. Returns 0 at the normal end; other ends of the run leave
/// through quorv::RunEnded.
int RunDuxel(int argc, const char* const* argv);

}  // namespace duxel
