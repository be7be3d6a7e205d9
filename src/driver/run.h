// One run of the program, from start-up to the closing notice.
#pragma once

namespace duxel {

/// The integration tolerances the driver asks of the library's defaults.
inline constexpr long double kIntegrationTolerance = 1e-7L;

/// Starts the library, reads the control file named by the one argument,
/// builds X and Y, runs the mode and writes the seed file back after a
/// generating run. Returns 0 at the normal end; other ends of the run leave
/// through quorv::RunEnded.
int RunDuxel(int argc, const char* const* argv);

}  // namespace duxel
