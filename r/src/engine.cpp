// The Duxel engine from R: the correlation of a pair at a controller, its
// limits, the controller for a target, and samples of pairs and of several
// variables, each run as the program's modes run them. A problem that would
// end such a run is an R error with the program's text; the library's
// warnings are R warnings.
#include <Rcpp.h>

#include <cstdint>
#include <string>
#include <vector>

#include "driver/engine_api.h"
#include "library_call.h"
#include "platform/exit_codes.h"

namespace {

using quorv_r::CallOutcome;
using quorv_r::WithOutcome;

duxel::BivariateStructure StructureNamed(const std::string& name) {
  if (name == "MIX") return duxel::BivariateStructure::MIX;
  if (name == "BAN") return duxel::BivariateStructure::BAN;
  return duxel::BivariateStructure::NOR;
}

duxel::PairModel PairOf(const std::string& x, const std::string& y, const std::string& structure, int steps) {
  duxel::PairModel model;
  model.XSpec = x;
  model.YSpec = y;
  model.Structure = StructureNamed(structure);
  model.ApproxSteps = steps;
  return model;
}

/// The outcome of an engine call for the R side, sorted from the text the
/// program would have written (its warnings, then the lines of its halt).
CallOutcome OutcomeOf(const duxel::EngineStatus& status) {
  CallOutcome outcome = quorv_r::SortConsoleText(status.Messages + status.Halt, !status.Ok());
  if (!status.Ok() && outcome.Error.empty()) {
    outcome.Error = "The engine stopped with exit code " + std::to_string(status.ExitCode);
  }
  return outcome;
}

}  // namespace

// [[Rcpp::export(.engine_correlation)]]
SEXP EngineCorrelation(std::string x, std::string y, double controller, std::string structure, int steps) {
  const duxel::CorrelationResult result = duxel::PairCorrelation(PairOf(x, y, structure, steps), controller);
  return WithOutcome(Rcpp::NumericVector::create(result.Correlation), OutcomeOf(result.Status));
}

// [[Rcpp::export(.engine_limits)]]
SEXP EngineLimits(std::string x, std::string y, int steps) {
  const duxel::LimitsResult result = duxel::PairLimits(PairOf(x, y, "NOR", steps));
  return WithOutcome(Rcpp::NumericVector::create(Rcpp::Named("minimum") = result.Minimum,
                                                 Rcpp::Named("maximum") = result.Maximum),
                     OutcomeOf(result.Status));
}

/// A search that stopped short of its tolerance still names its closest
/// evaluation, which comes back with the stop's text as a warning.
// [[Rcpp::export(.engine_controller)]]
SEXP EngineController(std::string x, std::string y, double target, std::string structure, int steps,
                      double tolerance) {
  const duxel::ControllerResult result =
      duxel::FindController(PairOf(x, y, structure, steps), target, tolerance);
  CallOutcome outcome = OutcomeOf(result.Status);
  if (result.Status.ExitCode == quorv::kExitSearchStopped) {
    outcome.Warnings.push_back(outcome.Error);
    outcome.Error.clear();
  }
  return WithOutcome(Rcpp::NumericVector::create(Rcpp::Named("controller") = result.Controller,
                                                 Rcpp::Named("correlation") = result.Correlation),
                     outcome);
}

// [[Rcpp::export(.engine_sample)]]
SEXP EngineSample(std::string x, std::string y, double controller, std::string structure, int steps, int n) {
  std::vector<double> pairs;
  const duxel::EngineStatus status = duxel::SamplePairs(PairOf(x, y, structure, steps), controller, n, pairs);
  return WithOutcome(Rcpp::wrap(pairs), OutcomeOf(status));
}

// [[Rcpp::export(.engine_sample_matrix)]]
SEXP EngineSampleMatrix(std::vector<std::string> specs, Rcpp::NumericMatrix target, std::string type, int n,
                        double tolerance) {
  duxel::MatrixModel model;
  model.Specs = specs;
  model.Measure = type == "spearman"  ? duxel::CorrelationMeasure::Spearman
                  : type == "kendall" ? duxel::CorrelationMeasure::Kendall
                                      : duxel::CorrelationMeasure::Pearson;
  const size_t k = static_cast<size_t>(target.nrow());
  model.Target = quorv::SquareMatrix(k);
  for (size_t i = 0; i < k; ++i) {
    for (size_t j = 0; j < k; ++j) model.Target(i, j) = target(static_cast<int>(i), static_cast<int>(j));
  }
  model.Tolerance = tolerance;
  std::vector<double> rows;
  const duxel::EngineStatus status = duxel::SampleMatrix(model, n, rows);
  return WithOutcome(Rcpp::wrap(rows), OutcomeOf(status));
}
