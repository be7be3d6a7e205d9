// The exit codes of the driver's own stops, in the run's one scheme of codes.
#pragma once

#include "platform/exit_codes.h"

namespace duxel {

/// A correlation asked of a marginal whose variance is infinite or does not exist.
inline constexpr int kUndefinedCorrelationExitCode = quorv::kExitCorrelation;

/// A run that printed a value resting on a numerical default that did not
/// converge (marked where it is printed).
inline constexpr int kExitUnconvergedResult = quorv::kExitUnconvergedResult;

}  // namespace duxel
