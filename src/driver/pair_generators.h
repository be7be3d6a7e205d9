// The three structures' pair generators: each draws SampleSize pairs at
// RhoController, in a fixed order of draws, and hands every pair on.
#pragma once

#include "driver/driver_state.h"
#include "driver/generation.h"

namespace duxel {

/// NOR: two standard normals correlated by NormalRho, mapped through the marginals' quantiles.
void GenerateNormalPairs(DriverState& state, PairEmitter& emitter);

/// MIX: with probability |MatchProb| y takes x's quantile (or the opposite one), else y is independent.
/// Where X has an atom, x's quantile is spread across its CDF step (QuantileOfDraw).
void GenerateMixturePairs(DriverState& state, PairEmitter& emitter);

/// BAN: y's quantile is uniform in the band (or mirrored band) holding x's quantile (QuantileOfDraw).
void GenerateBandsPairs(DriverState& state, PairEmitter& emitter);

}  // namespace duxel
