// The exit codes of the driver's own stops that have a code of their own.
#pragma once

namespace duxel {

/// A correlation asked of a marginal whose variance is infinite or does not exist.
inline constexpr int kUndefinedCorrelationExitCode = 1;

/// A run that printed a value resting on a numerical default that did not
/// converge (marked where it is printed).
inline constexpr int kExitUnconvergedResult = 3;

}  // namespace duxel
