// Pearson's r exists only for marginals of finite variance: the evaluations
// refuse the others, and a generation's summary says that its r estimates
// nothing.
#pragma once

#include <string>

#include "driver/driver_state.h"
#include "framework/generic_rv.h"

namespace duxel {

/// The Mu and Sigma a run shows for a marginal, and whether its variance exists.
struct MarginalMoments {
  double Mu = 0;
  double Sigma = 0;
  VarianceKind Variance = VarianceKind::Finite;
};

/// Mean and SD of the marginal, as the run has always taken them. The variance
/// is infinite or undefined when the family warns that a moment cannot be
/// formed (level 5) or when Sigma is not a finite number.
MarginalMoments TakeMarginalMoments(quorv::GenericRV& rv);

/// "The X distribution Cauchy(0,1) has infinite variance, so its Pearson
/// correlation is undefined." for the marginal `which` ('X' or 'Y'); empty when
/// its variance is finite.
std::string UndefinedCorrelationReason(const Marginals& m, char which);

/// Halts with kUndefinedCorrelationExitCode when either marginal's variance is
/// infinite or undefined, naming the first such marginal.
void RefuseUndefinedCorrelation(const Marginals& m);

}  // namespace duxel
