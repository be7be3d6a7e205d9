// The exact correlation of the pairs each structure generates, from the two
// marginals' normal-score tables (ApproxSteps 0).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "driver/hermite_coefficients.h"
#include "driver/normal_score_table.h"
#include "driver/worker_pool.h"
#include "framework/built_once.h"
#include "framework/generic_rv.h"
#include "numeric/gauss_kronrod.h"

namespace duxel {

/// The largest error estimate an exact evaluation may carry.
inline constexpr double kExactCorrelationTolerance = 1e-6;

/// One marginal's normal-score table and (for NOR) its Hermite coefficients:
/// what its evaluations need, built once however many pairs it is part of.
struct MarginalScores {
  MarginalScores(quorv::GenericRV& rv, bool withHermite)
      : Table(rv), Hermite(withHermite ? HermiteCoefficients(Table, kShortHermiteTerms) : std::vector<double>{}) {}
  NormalScoreTable Table;
  std::vector<double> Hermite;
  /// The long expansion, built at the first |rho| the short one does not
  /// reach, by one thread when several evaluate pairs at once; it equals its
  /// recomputation, so it is a cache of the otherwise constant scores.
  mutable quorv::BuiltOnce<std::vector<double>> LongHermite;
};

/// The tables of a pair of marginals, built once for all evaluations, and
/// (for NOR) their Hermite coefficients; the names are views of the two
/// marginals' own, which several pairs may share.
struct ExactTables {
  ExactTables(quorv::GenericRV& x, quorv::GenericRV& y, bool withHermite)
      : ExactTables(std::make_shared<MarginalScores>(x, withHermite), std::make_shared<MarginalScores>(y, withHermite)) {}
  ExactTables(std::shared_ptr<const MarginalScores> x, std::shared_ptr<const MarginalScores> y)
      : ScoresX(std::move(x)), ScoresY(std::move(y)), X(ScoresX->Table), Y(ScoresY->Table), HermiteX(ScoresX->Hermite),
        HermiteY(ScoresY->Hermite), LongHermiteX(ScoresX->LongHermite), LongHermiteY(ScoresY->LongHermite) {}
  ExactTables(const ExactTables&) = delete;
  ExactTables& operator=(const ExactTables&) = delete;

  std::shared_ptr<const MarginalScores> ScoresX, ScoresY;
  const NormalScoreTable &X, &Y;
  const std::vector<double>&HermiteX, &HermiteY;
  quorv::BuiltOnce<std::vector<double>>&LongHermiteX, &LongHermiteY;
};

/// What one marginal's table adds to the error estimate of r: from its map's
/// roughness (polynomials that follow a staircase or a kink only so far) and
/// from its lower tail beyond the table.
struct ErrorShare {
  double Roughness = 0, Tail = 0;
};

/// The moments of one coupling, in the marginals' units, with the error estimate of r.
struct ExactCorrelation {
  double MeanX = 0, MeanY = 0, VarX = 0, VarY = 0, CovXY = 0, r = 0;
  double Error = 0;
  ErrorShare FromX, FromY;
};

/// E[X Y] of the centred maps under the comonotone (maximum) or antithetic coupling.
quorv::QuadratureResult LimitCross(const ExactTables& tables, bool maximum);

/// E[X Y] of the centred maps under NOR at NormalRho rho; the quadrature
/// over X's panels runs on `pool` when given.
quorv::QuadratureResult NormalMethodCross(const ExactTables& tables, double rho, WorkerPool* pool = nullptr);

/// E[X Y] of the centred maps under MIX at MatchProb mp.
quorv::QuadratureResult MixtureMethodCross(const ExactTables& tables, double mp);

/// E[X Y] of the centred maps under BAN at NBands nb (|nb| >= 1).
quorv::QuadratureResult BandsMethodCross(const ExactTables& tables, double nb);

/// Means, variances, covariance and r from a cross moment, with r's error
/// estimate (the quadratures' and the tables' errors carried through).
ExactCorrelation AssembleCorrelation(const ExactTables& tables, const quorv::QuadratureResult& cross);

}  // namespace duxel
