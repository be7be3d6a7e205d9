// The method settings a run mode reads, checked before any evaluation or generation.
#pragma once

#include "driver/driver_state.h"

namespace duxel {

/// Halts (exit code 1, nothing reported) when a value the mode reads is out of
/// its range: RhoController for GEN and COM, ApproxSteps for COM, LIM, SEA and
/// SGE, DesiredCorrelation and Tolerance for SEA and SGE.
void CheckMethodSettings(const DriverState& state);

}  // namespace duxel
