// How a marginal's values enter the moment sums: less a shift, then times a
// power of two, so that neither their squares leave the double range nor a
// spread far smaller than the location drowns in the rounding of the squares.
#pragma once

#include "framework/generic_rv.h"

namespace duxel {

/// A value v enters the sums as (v - Shift) * Factor.
struct SumFrame {
  double Shift = 0;
  double Factor = 1;
};

/// The frame of a marginal's range [Min, Max]. Ordinary marginals get
/// Shift 0 and Factor 1, so their sums are formed exactly as without a frame.
/// - A range narrower than 2^-16 of its largest magnitude (Normal(1e8,1)) is
///   shifted by its midpoint: the values then differ from it by an exact
///   difference, and the sums keep the spread that Sxx - N*Mean^2 would lose.
/// - A range (after the shift) whose magnitude lies outside 2^-256..2^256 is
///   multiplied by the power of two that brings it near 1. A power of two
///   changes no digit of a product or sum, so the statistics unscaled from
///   the sums are the ones the plain sums would give where those do not
///   overflow or underflow.
SumFrame SumFrameFor(const quorv::GenericRV& marginal);

}  // namespace duxel
