// A run of a file of several variables: the marginals, each pair's
// controller, the controllers' matrix (repaired when it is not positive
// definite), the exact model, and for GEN the sample of k columns.
#pragma once

#include <ostream>
#include <string>

#include "driver/driver_state.h"

namespace duxel {

/// Runs state.Settings.Variables: the model (or the limits) to `report`, and
/// for GEN the rows to `data`. Returns the text the console then shows. A
/// pair whose target is not attainable, a repair beyond the file's largest,
/// and a marginal that cannot be built end the run.
std::string RunVariables(DriverState& state, std::ostream& report, std::ostream& data);

}  // namespace duxel
