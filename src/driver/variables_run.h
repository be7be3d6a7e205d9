// A run of a file of several variables: the marginals, each pair's
// controller, the controllers' matrix (repaired when it is not positive
// definite), the exact model, and for GEN the sample of k columns.
#pragma once

#include "driver/driver_state.h"

namespace duxel {

/// Runs state.Settings.Variables, writing the data and report files the
/// settings name. A pair whose target is not attainable, a repair beyond the
/// file's largest, and a marginal that cannot be built end the run.
void RunVariables(DriverState& state);

}  // namespace duxel
