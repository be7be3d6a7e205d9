// The exit codes of the driver's own stops, in the run's one scheme of codes.
#pragma once

#include "platform/exit_codes.h"

namespace duxel {

/// A correlation asked of a marginal whose variance is infinite or does not exist.
inline constexpr int kUndefinedCorrelationExitCode = quorv::kExitCorrelation;

}  // namespace duxel
