// The exact correlation of the pairs each structure generates, from the two
// marginals' normal-score tables (ApproxSteps 0).
#pragma once

#include <string>
#include <vector>

#include "driver/hermite_coefficients.h"
#include "driver/normal_score_table.h"
#include "framework/generic_rv.h"
#include "numeric/gauss_kronrod.h"

namespace duxel {

/// The largest error estimate an exact evaluation may carry.
inline constexpr double kExactCorrelationTolerance = 1e-6;

/// The tables of the run's two marginals, built once for all evaluations, and
/// (for NOR) their Hermite coefficients.
struct ExactTables {
  ExactTables(quorv::GenericRV& x, quorv::GenericRV& y, bool withHermite)
      : X(x), Y(y), HermiteX(withHermite ? HermiteCoefficients(X, kShortHermiteTerms) : std::vector<double>{}),
        HermiteY(withHermite ? HermiteCoefficients(Y, kShortHermiteTerms) : std::vector<double>{}) {}
  NormalScoreTable X, Y;
  std::vector<double> HermiteX, HermiteY;
  /// The long expansions, built at the first |rho| the short ones do not reach
  /// (the driver is single-threaded; a cache that equals its recomputation).
  mutable std::vector<double> LongHermiteX, LongHermiteY;
};

/// The moments of one coupling, in the marginals' units, with the error estimate of r.
struct ExactCorrelation {
  double MeanX = 0, MeanY = 0, VarX = 0, VarY = 0, CovXY = 0, r = 0;
  double Error = 0;
};

/// E[X Y] of the centred maps under the comonotone (maximum) or antithetic coupling.
quorv::QuadratureResult LimitCross(const ExactTables& tables, bool maximum);

/// E[X Y] of the centred maps under NOR at NormalRho rho.
quorv::QuadratureResult NormalMethodCross(const ExactTables& tables, double rho);

/// E[X Y] of the centred maps under MIX at MatchProb mp.
quorv::QuadratureResult MixtureMethodCross(const ExactTables& tables, double mp);

/// E[X Y] of the centred maps under BAN at NBands nb (|nb| >= 1).
quorv::QuadratureResult BandsMethodCross(const ExactTables& tables, double nb);

/// Means, variances, covariance and r from a cross moment, with r's error
/// estimate (the quadratures' and the tables' errors carried through).
ExactCorrelation AssembleCorrelation(const ExactTables& tables, const quorv::QuadratureResult& cross);

}  // namespace duxel
