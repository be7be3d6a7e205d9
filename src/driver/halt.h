// The driver's own ends of a run.
#pragma once

#include <string>

#include "platform/exit_codes.h"
namespace duxel {

/// "Halting because: " + reason, then "Invoke with:  Duxel  RootFileName";
/// exit code kExitInvalidInput. For a control file that cannot be used.
[[noreturn]] void HaltWithUsage(const std::string& reason);

/// The same for the command line, with a pointer to --help; exit code kExitUsage.
[[noreturn]] void HaltOnCommandLine(const std::string& reason);

/// "Halting because: " + reason (no usage line), then the exit code (by
/// default kExitInvalidInput). For a run that started properly but cannot go
/// on (a marginal that cannot be built, a value out of its range, a file that
/// cannot be written).
[[noreturn]] void HaltRun(const std::string& reason, int exitCode = quorv::kExitInvalidInput);

}  // namespace duxel
