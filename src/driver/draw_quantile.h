// The quantile that a value drawn from X stands for, where MIX and BAN hand
// it on to Y: for a value X takes with positive probability, a point spread
// uniformly across the step of X's CDF there, so that the quantile is uniform
// on 0..1 and Y keeps its own distribution.
#pragma once

#include "framework/generic_rv.h"

namespace duxel {

/// The step of a CDF at one value: F(x-) and P(X = x).
struct CdfStep {
  double Below = 0;
  double Mass = 0;
};

/// The CDF's step at x. A discrete object's PDF is the probability of x; a
/// mixed object's step is read from its CDF just below x, where its
/// continuous part adds next to nothing; a continuous object has no steps.
CdfStep CdfStepAt(quorv::GenericRV& rv, double x);

/// The quantile of a drawn x: X.CDF(x) where X has no step at x (nothing
/// more is drawn), else Below + U * Mass with one StdUniform draw.
double QuantileOfDraw(quorv::GenericRV& rv, double x);

}  // namespace duxel
