// The range of correlations a run's structure can reach, told when a desired
// correlation lies outside it.
#pragma once

#include <string>

#include "driver/driver_state.h"

namespace duxel {

/// "Attainable range: Minimum, Maximum, ApproxSteps = " + both limits as 7:4,
/// one blank and ApproxSteps. One limit is known already (`knownIsMaximum`
/// says which); the other is evaluated the way the limit line's was, without
/// a report line of its own.
std::string AttainableRangeLine(DriverState& state, bool knownIsMaximum, double known);

}  // namespace duxel
