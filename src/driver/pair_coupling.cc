#include "driver/pair_coupling.h"

#include <cmath>
#include <iostream>
#include <numbers>
#include <ostream>

#include "driver/bivariate_methods.h"
#include "driver/halt.h"
#include "driver/marginals.h"
#include "driver/search.h"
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

bool HasAtoms(const quorv::GenericRV& rv) { return rv.Continuous != quorv::kContinuous; }

}  // namespace

double SpearmanOfNormalRho(double rho) { return 6 / std::numbers::pi * std::asin(rho / 2); }
double KendallOfNormalRho(double rho) { return 2 / std::numbers::pi * std::asin(rho); }

PairCoupling::PairCoupling(const std::string& xSpec, const std::string& ySpec, int i, int j,
                           CorrelationMeasure measure)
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
  if (measure_ != CorrelationMeasure::Pearson && (HasAtoms(*state_.M.X) || HasAtoms(*state_.M.Y))) {
    const quorv::GenericRV& tied = HasAtoms(*state_.M.X) ? *state_.M.X : *state_.M.Y;
    HaltRun("The " + std::string(MeasureName(measure_)) + " target of " + Names() + " needs continuous marginals: " +
            tied.Name + " has atoms, whose ties change the measure. Give that pair a Pearson target instead.");
  }
}

std::string PairCoupling::Names() const {
  return "variables " + quorv::IntegerString(i_) + " and " + quorv::IntegerString(j_);
}

double PairCoupling::Minimum() {
  if (measure_ != CorrelationMeasure::Pearson) return -1;
  return CorrelationLimit(state_, false, nowhere_);
}

double PairCoupling::Maximum() {
  if (measure_ != CorrelationMeasure::Pearson) return 1;
  return CorrelationLimit(state_, true, nowhere_);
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
  if (state_.M.BothNormal) return rho;
  state_.Settings.RhoController = rho;
  return EvaluateStructure(state_, nowhere_);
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
  try {
    ConsoleSilenced silenced;
    SearchController(state_, nowhere_);
  } catch (const quorv::RunEnded&) {
    quorv::WriteDiagnosticLine("   (the search for the controller of " + Names() + ")");
    throw;
  }
  return state_.Settings.RhoController;
}

}  // namespace duxel
