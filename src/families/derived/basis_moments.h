// A basis's raw moments as exactly as the basis knows them, for the families
// whose moments are sums over their bases'.
#pragma once

#include "framework/generic_rv.h"

namespace quorv {

/// E[X^power] of `basis`: its own RawMoment, except where it computes its mean
/// and variance itself and only the raw moments are numerical (Beta(0.5,0.5),
/// whose density is infinite at both ends); the first two raw moments are then
/// formed from those. Keeps a warning that an earlier basis left in LastWarning.
double BestRawMoment(GenericRV& basis, int power);

}  // namespace quorv
