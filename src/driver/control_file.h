// The control file RootFileName.In: the command line's one argument, the
// names of the three files, and the settings of the run.
#pragma once

#include <string>

#include "driver/driver_state.h"

namespace duxel {

/// Fills `settings` from the command line (argv[0] is the program) and the
/// control file it names. Every problem halts with the usage line.
void ReadControlFile(int argc, const char* const* argv, RunSettings& settings);

/// The same for the root name itself (the command line already read).
void ReadControlFile(const std::string& root, RunSettings& settings);

}  // namespace duxel
