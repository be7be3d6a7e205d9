// Results that rest on a numerical integration that did not converge: how
// they are marked where they are printed, and how such a run ends.
#pragma once

#include <string>

#include "driver/driver_state.h"
#include "driver/exit_codes.h"

namespace duxel {

/// The mark after a printed value that rests on such a default.
inline constexpr const char* kUnconvergedMark = " (did not converge)";

/// kUnconvergedMark when an integration has not converged since the mode
/// began (the result about to be written may rest on it), else "".
std::string UnconvergedResultMark(const DriverState& state);

/// Whether the summary shows a moment of a marginal that rests on such an integration.
bool SummaryRestsOnUnconverged(const Marginals& m);

}  // namespace duxel
