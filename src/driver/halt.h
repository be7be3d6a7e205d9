// The driver's own ends of a run.
#pragma once

#include <string>

namespace duxel {

/// "Halting because: " + reason, then "Invoke with:  Duxel  RootFileName"; exit code 1.
[[noreturn]] void HaltWithUsage(const std::string& reason);

/// "Halting because: " + reason (no usage line); exit code 1 unless the stop
/// has a code of its own (exit_codes.h). For a run that started properly but
/// cannot go on (a marginal that cannot be built, a value out of its range).
[[noreturn]] void HaltRun(const std::string& reason, int exitCode = 1);

}  // namespace duxel
