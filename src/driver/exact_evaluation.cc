#include "driver/exact_evaluation.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "driver/halt.h"
#include "framework/number_string.h"
#include "platform/exit_codes.h"

namespace duxel {

std::shared_ptr<const MarginalScores> ScoresOf(quorv::GenericRV& marginal, bool withHermite) {
  auto scores = std::make_shared<MarginalScores>(marginal, withHermite);
  if (!scores->Table.Trouble().empty()) {
    HaltRun("The exact correlation cannot be evaluated: " + scores->Table.Trouble() + ".", quorv::kExitNumerical);
  }
  return scores;
}

const ExactTables& ExactTablesOf(DriverState& state) {
  if (!state.Exact) {
    const bool withHermite = state.Settings.Structure == BivariateStructure::NOR;
    auto x = ScoresOf(*state.M.X, withHermite);
    state.Exact = std::make_shared<ExactTables>(std::move(x), ScoresOf(*state.M.Y, withHermite));
  }
  return *state.Exact;
}

double ExactOutcome(DriverState& state, const quorv::QuadratureResult& cross) {
  const ExactCorrelation c = AssembleCorrelation(*state.Exact, cross);
  const bool variesX = state.Exact->X.Varies() && c.VarX > 0;
  const bool variesY = state.Exact->Y.Varies() && c.VarY > 0;
  for (auto [varies, name] : {std::pair{variesX, "X"}, std::pair{variesY, "Y"}}) {
    if (!varies) HaltRun(std::string("The ") + name + " distribution has zero variance, so its correlation is undefined.",
                         quorv::kExitCorrelation);
  }
  if (!(c.Error <= kExactCorrelationTolerance)) {
    HaltRun("The exact correlation cannot be evaluated to within " + quorv::NumberString(kExactCorrelationTolerance) +
            ": its error estimate is " + quorv::NumberString(c.Error) +
            " (the marginals' quantile maps are too rough or their tails too heavy).",
            quorv::kExitNumerical);
  }
  PairStatistics& stats = state.Stats;
  stats = PairStatistics{};
  stats.MeanX = c.MeanX;
  stats.MeanY = c.MeanY;
  stats.VarX = c.VarX;
  stats.VarY = c.VarY;
  stats.CovXY = c.CovXY;
  stats.r = c.r;
  stats.SDX = std::sqrt(c.VarX);
  stats.SDY = std::sqrt(c.VarY);
  return c.r;
}

}  // namespace duxel
