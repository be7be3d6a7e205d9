// The two questions the program answers without a run: --help (or -h) and
// --version.
#pragma once

#include <optional>
#include <ostream>

#include "driver/command_options.h"

namespace duxel {

/// The usage text of --help: the argument, the control file, the modes, the
/// exit codes and where the manual is.
extern const char* const kHelpText;

/// When the options ask for --help (-h) or --version, writes the answer to
/// `out` and gives the exit code (0); otherwise nothing, and the run goes on
/// as usual. No file is read or written.
std::optional<int> AnswerInformationRequest(const CommandOptions& options, std::ostream& out);

}  // namespace duxel
