/*
 * Turns a cross moment into a checked correlation for the run. ExactTablesOf builds both
 * marginals' score tables on the pool at its first call and keeps them in state.Exact.
 * ExactOutcome reads those tables, so they must exist before it is called. It ends the run on a
 * zero variance or too large an error estimate, and otherwise replaces state.Stats and returns r.
 */
#include "driver/exact_evaluation.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "driver/halt.h"
#include "framework/number_string.h"
#include "platform/exit_codes.h"

namespace duxel {

namespace {

/// Ends the run when a marginal's map cannot be tabulated.
void RequireTabulated(const MarginalScores& scores) {
  if (!scores.Table.Trouble().empty()) {
    HaltRun("The exact correlation cannot be evaluated: " + scores.Table.Trouble() + ".", quorv::kExitNumerical);
  }
}

}  // namespace

std::shared_ptr<const MarginalScores> ScoresOf(quorv::GenericRV& marginal, bool withHermite) {
  auto scores = std::make_shared<MarginalScores>(marginal, withHermite);
  RequireTabulated(*scores);
  return scores;
}

const ExactTables& ExactTablesOf(DriverState& state) {
  if (!state.Exact) {
    const bool withHermite = state.Settings.Structure == BivariateStructure::NOR;
    // The two tables are built side by side, then checked X first.
    std::array<quorv::GenericRV*, 2> marginals = {state.M.X.get(), state.M.Y.get()};
    std::array<std::shared_ptr<const MarginalScores>, 2> scores;
    // Each task fills its own slot, so no lock is needed. The check that can end the run waits
    // until both are built, so the marginal reported does not depend on which thread finishes
    // first.
    state.Pool->ForEach(2, [&](size_t i) { scores[i] = std::make_shared<MarginalScores>(*marginals[i], withHermite); });
    for (const auto& built : scores) RequireTabulated(*built);
    state.Exact = std::make_shared<ExactTables>(scores[0], scores[1]);
  }
  return *state.Exact;
}

namespace {

/// Why an error estimate is too large, in the words of the marginal that adds most to it.
std::string ErrorCause(const DriverState& state, const ExactCorrelation& c) {
  struct Source {
    double share;
    const char* axis;
    const std::string& name;
    bool tail;
  };
  const Source sources[] = {{c.FromX.Roughness, "X", state.M.X->Name, false},
                            {c.FromX.Tail, "X", state.M.X->Name, true},
                            {c.FromY.Roughness, "Y", state.M.Y->Name, false},
                            {c.FromY.Tail, "Y", state.M.Y->Name, true}};
  // The strict comparison keeps the earlier entry on a tie, so X is named before Y and roughness
  // before tail.
  const Source* worst = &sources[0];
  for (const Source& s : sources) {
    if (s.share > worst->share) worst = &s;
  }
  // A marginal is blamed only when its largest share exceeds half the error. With an error of 4E-6
  // and a largest share of 1.5E-6, the text names the integrals. The negated test sends a NaN here
  // too.
  if (!(worst->share > 0.5 * c.Error)) return "from the integrals themselves";
  const std::string which = std::string("the ") + worst->axis + " distribution " + worst->name;
  if (worst->tail) {
    return "mostly because " + which +
           " has so heavy a lower tail that its values beyond the normal score -8 (probability 6E-16) "
           "still move its variance by more than that";
  }
  return "mostly because the quantile of " + which +
         " is rough on a fine scale (it is computed to a tolerance, or has steps or kinks too fine to follow), "
         "and that roughness alone moves the correlation by more than that";
}

}  // namespace

double ExactOutcome(DriverState& state, const quorv::QuadratureResult& cross) {
  const ExactCorrelation c = AssembleCorrelation(*state.Exact, cross);
  // A NaN variance also fails the > 0 test and is treated as not varying.
  const bool variesX = state.Exact->X.Varies() && c.VarX > 0;
  const bool variesY = state.Exact->Y.Varies() && c.VarY > 0;
  for (auto [varies, name] : {std::pair{variesX, "X"}, std::pair{variesY, "Y"}}) {
    if (!varies) HaltRun(std::string("The ") + name + " distribution has zero variance, so its correlation is undefined.",
                         quorv::kExitCorrelation);
  }
  // Written as a negated <= so that a NaN error estimate ends the run instead of passing.
  if (!(c.Error <= kExactCorrelationTolerance)) {
    HaltRun("The exact correlation cannot be evaluated to within " + quorv::NumberString(kExactCorrelationTolerance) +
            ": its error estimate is " + quorv::NumberString(c.Error) + ", " + ErrorCause(state, c) + ".",
            quorv::kExitNumerical);
  }
  PairStatistics& stats = state.Stats;
  // Resetting first keeps fields not assigned below from carrying over an earlier evaluation's
  // values.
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
