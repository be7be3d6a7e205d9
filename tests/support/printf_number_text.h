// The compact and fixed forms written with printf, as the formatting module
// wrote them before it had a path of its own: the reference its tests compare with.
#pragma once

#include <string>

namespace quorv::testing {

/// printf's "%.*f" of x (exact, ties to even), "NaN", "Inf" or "-Inf" when not
/// finite, and without the "-" of a negative zero. A value below zero that
/// rounds to zero keeps its "-".
std::string PrintfFixedPoint(double x, int decimals);

/// NumberString by way of PrintfFixedPoint.
std::string PrintfNumberString(double x);

/// Fixed by way of PrintfFixedPoint.
std::string PrintfFixed(double x, int width, int decimals);

}  // namespace quorv::testing
