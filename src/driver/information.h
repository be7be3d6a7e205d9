// The two questions the program answers without a run: --help (or -h) and
// --version.
#pragma once

#include <optional>
#include <ostream>

namespace duxel {

/// The usage text of --help: the argument, the control file, the modes, the
/// exit codes and where the manual is.
extern const char* const kHelpText;

/// When the one argument is "--help", "-h" or "--version", writes the answer
/// to `out` and gives the exit code (0); otherwise nothing, and the run goes
/// on as usual. No file is read or written.
std::optional<int> AnswerInformationRequest(int argc, const char* const* argv, std::ostream& out);

}  // namespace duxel
