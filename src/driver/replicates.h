// Several samples from one continuing random stream (--replications R): one
// summary line a replicate, and the spread of r across them.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "driver/driver_state.h"

namespace duxel {

/// The row of the sample that `state` has just generated.
ReplicateRow ReplicateRowOf(const DriverState& state, int32_t replicate);

/// The mean and the SD (divisor R - 1) of the defined r values; the SD is NaN
/// with fewer than two, the mean NaN with none.
struct Spread {
  double mean, sd;
};
Spread SpreadOfR(const std::vector<ReplicateRow>& rows);

/// The summary of R replicates: a heading, one line a replicate, then the
/// mean and SD of r across them. Every line starts with "!".
void WriteReplicateSummary(const std::vector<ReplicateRow>& rows, int32_t sampleSize, std::ostream& out);

}  // namespace duxel
