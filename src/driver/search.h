// The correlation search: false position for the RhoController whose grid
// correlation lies within Tolerance of DesiredCorrelation.
#pragma once

#include <ostream>
#include <utility>

#include "driver/driver_state.h"

namespace duxel {

/// The most evaluations one search makes before it gives up.
inline constexpr int kMaxSearchSteps = 200;

/// Leaves the found value in Settings.RhoController and writes the evaluations'
/// lines and "Search result: ..." to the report, the trace to the console.
/// Ends the run with kExitCorrelation or kExitSearchStopped, its reason as the report's last line and on
/// standard error (an unattainable correlation is followed by the attainable
/// range), when the correlation is not attainable or the search stops
/// without reaching Tolerance: after `maxSteps` evaluations, or at once when
/// the controller would repeat an evaluation.
void SearchController(DriverState& state, std::ostream& report, int maxSteps = kMaxSearchSteps);

/// The (RhoController, correlation) that a stopped search names as its
/// closest: the first of the nearest of state.SearchSteps to
/// DesiredCorrelation, or the zero-correlation end when it evaluated nothing.
std::pair<double, double> ClosestSearchStep(const DriverState& state);

}  // namespace duxel
