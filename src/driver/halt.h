// The driver's own ends of a run.
#pragma once

#include <string>

namespace duxel {

/// Exit code of a run that printed a value resting on a numerical default
/// that did not converge (marked where it is printed).
inline constexpr int kExitUnconvergedResult = 3;

/// The mark after a printed value that rests on such a default.
inline constexpr const char* kUnconvergedMark = " (did not converge)";

/// "Halting because: " + reason, then "Invoke with:  Duxel  RootFileName"; exit code 1.
[[noreturn]] void HaltWithUsage(const std::string& reason);

/// "Halting because: " + reason (no usage line); exit code 1. For a run that
/// started properly but cannot go on (a marginal that cannot be built, a value
/// out of its range).
[[noreturn]] void HaltRun(const std::string& reason);

}  // namespace duxel
