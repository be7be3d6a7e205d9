// Moments of a distribution from its CDF alone, about a centre inside its
// support, for the families whose density is a difference of their CDF and
// whose kind may be mixed (the order statistics).
#pragma once

#include "framework/generic_rv.h"

namespace quorv {

/// E[(X - center)^power] over [Min, Max]: the integral of
/// power (x - center)^(power - 1) times 1 - F above the centre and minus F
/// below it. Each integral is of the size of the spread, not of the values,
/// so a narrow distribution far from 0 keeps its digits (the variance of the
/// middle of 5000 uniforms is 2e-4 of its second raw moment). Works for
/// continuous and mixed kinds alike: only the CDF is used.
double CDFCentredMoment(GenericRV& rv, double center, int power);

/// The mean from the CDF, about the middle of the support.
double CDFMean(GenericRV& rv);

/// E[X^power], by the binomial expansion about the mean of the centred moments.
double CDFRawMoment(GenericRV& rv, int power);

}  // namespace quorv
