// The power of two by which a marginal's values are multiplied before they
// enter the moment sums, so that squares and products of values near either
// end of the double range neither overflow nor underflow.
#pragma once

#include "framework/generic_rv.h"

namespace duxel {

/// 1 for values whose magnitudes lie within 2^-256..2^256 (the sums of their
/// squares then fit a double with room to spare, and ordinary runs are summed
/// exactly as without a scale); otherwise the power of two that brings the
/// largest magnitude of the marginal's range near 1. A power of two changes no
/// digit of a product or sum, so the statistics unscaled from the sums are the
/// ones the plain sums would give wherever those do not overflow.
double SumFactorFor(const quorv::GenericRV& marginal);

}  // namespace duxel
