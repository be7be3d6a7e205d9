/*
 * Wraps one pair of variables as a two-variable run of its own, held in state_. The constructor
 * fills the settings, builds the marginals and refuses pairs whose measure is undefined or altered
 * by ties. After that, Spearman and Kendall are answered by closed forms, while Pearson goes
 * through the two-variable evaluation and search. Those steps run inside Named, which adds the
 * pair to the message when one of them ends the run.
 */
#include "driver/pair_coupling.h"

#include <cmath>
#include <iostream>
#include <numbers>
#include <ostream>

#include "driver/atom_cells.h"
#include "driver/bivariate_methods.h"
#include "driver/halt.h"
#include "driver/marginals.h"
#include "driver/search.h"
#include "driver/undefined_correlation.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "platform/exit_codes.h"
#include "platform/run_end.h"

namespace duxel {
namespace {

/// Standard output sent nowhere while it lives: a file of k variables makes
/// k(k - 1)/2 searches, whose traces would flood the console.
class ConsoleSilenced {
 public:
  // Without a buffer the stream is in a bad state and drops what is written, so the destructor
  // restores both buffer and state, also when an exception leaves the scope.
  ConsoleSilenced() : saved_(std::cout.rdbuf(nullptr)) {}
  ~ConsoleSilenced() {
    std::cout.rdbuf(saved_);
    std::cout.clear();
  }
  ConsoleSilenced(const ConsoleSilenced&) = delete;
  ConsoleSilenced& operator=(const ConsoleSilenced&) = delete;

 private:
  std::streambuf* saved_;
};

}  // namespace

// At rho = 1, asin(1/2) is pi/6 and the result is 1; at rho = 0.5 it is about 0.483, where
// Kendall's form gives 1/3.
double SpearmanOfNormalRho(double rho) { return 6 / std::numbers::pi * std::asin(rho / 2); }
double KendallOfNormalRho(double rho) { return 2 / std::numbers::pi * std::asin(rho); }

PairCoupling::PairCoupling(const std::string& xSpec, const std::string& ySpec, int i, int j,
                           CorrelationMeasure measure, const std::array<std::shared_ptr<const MarginalScores>, 2>& scores)
    : i_(i), j_(j), measure_(measure) {
  RunSettings& s = state_.Settings;
  s.XSpec = xSpec;
  s.YSpec = ySpec;
  s.Structure = BivariateStructure::NOR;
  s.Mode = RunMode::SEA;
  s.ApproxSteps = kPairApproxSteps;
  BuildMarginals(state_);
  state_.M.BothNormal = IsNormal(*state_.M.X) && IsNormal(*state_.M.Y);
  InitBandCache(state_.BandCache);
  // Both tables are needed; with either missing, Exact is left as it was.
  if (scores[0] && scores[1]) state_.Exact = std::make_shared<ExactTables>(scores[0], scores[1]);
  if (measure_ == CorrelationMeasure::Pearson) {
    Named([&] {
      RefuseUndefinedCorrelation(state_.M);
      // Named expects a step that yields a double, so this value is only a filler.
      return 0.0;
    });
  }
  if (measure_ != CorrelationMeasure::Pearson && (HasAtoms(*state_.M.X) || HasAtoms(*state_.M.Y))) {
    const quorv::GenericRV& tied = HasAtoms(*state_.M.X) ? *state_.M.X : *state_.M.Y;
    HaltRun("The " + std::string(MeasureName(measure_)) + " target of " + Names() + " needs continuous marginals: " +
            tied.Name + " has atoms, whose ties change the measure. Give that pair a Pearson target instead.");
  }
}

std::string PairCoupling::Names() const {
  return "variables " + quorv::IntegerString(i_) + " and " + quorv::IntegerString(j_);
}

template <typename Step>
double PairCoupling::Named(Step step) {
  try {
    return step();
  } catch (const quorv::RunEnded&) {
    // The two-variable messages name X and Y: say which pair they were.
    quorv::WriteDiagnosticLine("   (" + state_.M.X->Name + " and " + state_.M.Y->Name + ", " + Names() + ")");
    // Rethrown so that the run still ends as the step decided.
    throw;
  }
}

double PairCoupling::Minimum() {
  // The rank forms reach -1 and 1 at rho = -1 and 1, whatever the continuous marginals are.
  if (measure_ != CorrelationMeasure::Pearson) return -1;
  return Named([&] { return CorrelationLimit(state_, false, nowhere_); });
}

double PairCoupling::Maximum() {
  if (measure_ != CorrelationMeasure::Pearson) return 1;
  return Named([&] { return CorrelationLimit(state_, true, nowhere_); });
}

double PairCoupling::ModelAt(double rho) {
  switch (measure_) {
    case CorrelationMeasure::Spearman:
      return SpearmanOfNormalRho(rho);
    case CorrelationMeasure::Kendall:
      return KendallOfNormalRho(rho);
    case CorrelationMeasure::Pearson:
      break;
  }
  // For two normal marginals the Pearson correlation is rho itself, so no evaluation is needed.
  if (state_.M.BothNormal) return rho;
  state_.Settings.RhoController = rho;
  return Named([&] { return EvaluateStructure(state_, nowhere_); });
}

double PairCoupling::ControllerFor(double target, double tolerance) {
  switch (measure_) {
    case CorrelationMeasure::Spearman:
      return 2 * std::sin(std::numbers::pi * target / 6);
    case CorrelationMeasure::Kendall:
      return std::sin(std::numbers::pi * target / 2);
    case CorrelationMeasure::Pearson:
      break;
  }
  const double lo = Minimum(), hi = Maximum();
  if (target < lo || target > hi) {
    HaltRun("The target " + quorv::NumberString(target) + " of " + Names() + " (" + state_.M.X->Name + " and " +
            state_.M.Y->Name + ") is not attainable: their correlation lies in " + quorv::Fixed(lo, 0, 4) + ".." +
            quorv::Fixed(hi, 0, 4) + ".",
            quorv::kExitCorrelation);
  }
  state_.Settings.DesiredCorrelation = target;
  state_.Settings.Tolerance = tolerance;
  return Named([&] {
    // Declared inside the step, so standard output is back before Named handles an ended run.
    ConsoleSilenced silenced;
    SearchController(state_, nowhere_);
    return state_.Settings.RhoController;
  });
}

}  // namespace duxel
