// The exact evaluation (ApproxSteps 0) as the run uses it: tables built once,
// results checked, the statistics left in the driver's state.
#pragma once

#include <memory>

#include "driver/driver_state.h"
#include "driver/exact_correlation.h"

namespace duxel {

/// A marginal's scores for the exact evaluation (with its Hermite
/// coefficients for NOR); a map that cannot be tabulated ends the run, saying why.
std::shared_ptr<const MarginalScores> ScoresOf(quorv::GenericRV& marginal, bool withHermite);

/// The run's tables, built at the first call (unless given already). A marginal whose map cannot be
/// tabulated ends the run, saying why.
const ExactTables& ExactTablesOf(DriverState& state);

/// r of a cross moment, its statistics in state.Stats. Ends the run when a
/// variance is 0 or the error estimate exceeds kExactCorrelationTolerance.
double ExactOutcome(DriverState& state, const quorv::QuadratureResult& cross);

}  // namespace duxel
