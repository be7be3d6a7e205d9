// The exact evaluation (ApproxSteps 0) as the run uses it: tables built once,
// results checked, the statistics left in the driver's state.
#pragma once

#include "driver/driver_state.h"
#include "driver/exact_correlation.h"

namespace duxel {

/// The run's tables, built at the first call. A marginal whose map cannot be
/// tabulated ends the run, saying why.
const ExactTables& ExactTablesOf(DriverState& state);

/// r of a cross moment, its statistics in state.Stats. Ends the run when a
/// variance is 0 or the error estimate exceeds kExactCorrelationTolerance.
double ExactOutcome(DriverState& state, const quorv::QuadratureResult& cross);

}  // namespace duxel
