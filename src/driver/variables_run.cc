/*
 * Carries out a run of several variables: it builds the marginals, finds a controller for each
 * pair on its own, and then tests whether the controllers together form a matrix that can be
 * factored. If they do not, their nearest correlation matrix takes their place and the pairs are
 * evaluated again. LIM needs none of this and prints each pair's limits. GEN goes on to draw the
 * sample from the factor of the controllers used. The report text is gathered in memory and
 * written at the end.
 */
#include "driver/variables_run.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "driver/halt.h"
#include "driver/exact_evaluation.h"
#include "driver/marginals.h"
#include "driver/pair_coupling.h"
#include "driver/progress.h"
#include "driver/variables_sample.h"
#include "framework/number_string.h"
#include "numeric/symmetric_matrix.h"
#include "platform/exit_codes.h"

namespace duxel {
namespace {

using quorv::SquareMatrix;

/// What the setting-up found: the controllers, as found and as used, and the model they give.
struct Model {
  // Used equals Found unless Repaired is set, and Correlations are those at Used. All three are
  // symmetric with a unit diagonal.
  SquareMatrix Found, Used, Correlations;
  bool Repaired = false;
};

std::string Number(int i) { return quorv::IntegerString(i); }

/// The variables' marginals and, built at the first pair that needs them,
/// their tables for the exact evaluation.
class VariablesMarginals {
 public:
  explicit VariablesMarginals(const VariablesSettings& v) : v_(v), scores_(v.Specs.size()) {
    for (size_t i = 0; i < v.Specs.size(); ++i) {
      marginals_.push_back(BuildMarginal("variable " + Number(static_cast<int>(i + 1)), v.Specs[i]));
    }
  }
  const std::vector<std::unique_ptr<quorv::GenericRV>>& All() const { return marginals_; }

  /// The pair of variables j < i (0-based) as the two-variable run of X = j, Y = i sees it.
  PairCoupling Pair(size_t j, size_t i, CorrelationMeasure measure) {
    // Only Pearson pairs are given tables; for the other measures both pointers stay null and no
    // table is built.
    std::array<std::shared_ptr<const MarginalScores>, 2> scores{};
    if (measure == CorrelationMeasure::Pearson) scores = {Scores(j), Scores(i)};
    return PairCoupling(v_.Specs[j], v_.Specs[i], static_cast<int>(j + 1), static_cast<int>(i + 1), measure, scores);
  }

 private:
  std::shared_ptr<const MarginalScores> Scores(size_t i) {
    // Each variable's table is built once and shared by its pairs: 10 variables form 45 pairs but
    // need at most 10 tables.
    if (!scores_[i]) scores_[i] = ScoresOf(*marginals_[i], true);
    return scores_[i];
  }

  // A reference, so the settings must outlive this object.
  const VariablesSettings& v_;
  std::vector<std::unique_ptr<quorv::GenericRV>> marginals_;
  std::vector<std::shared_ptr<const MarginalScores>> scores_;
};

/// Each pair's controller for its target, then the model at the controllers
/// used: the found ones, or their nearest correlation matrix when they form
/// no positive definite matrix.
Model FindModel(const VariablesSettings& v, VariablesMarginals& marginals, std::chrono::steady_clock::time_point started) {
  const size_t k = v.Specs.size();
  // The identity supplies the unit diagonal, which the loops over j < i never write.
  Model model{SquareMatrix::Identity(k), SquareMatrix::Identity(k), SquareMatrix::Identity(k)};
  {
    // Every pair counts once, so 4 variables make 6. The enclosing block ends this object's life
    // before a repair starts a second one.
    Progress progress("Finding each pair's controller", "pairs", static_cast<int64_t>(k * (k - 1) / 2), started);
    for (size_t i = 1; i < k; ++i) {
      for (size_t j = 0; j < i; ++j) {
        PairCoupling pair = marginals.Pair(j, i, v.Measure);
        const double rho = pair.ControllerFor(v.Target(i, j), v.Tolerance);
        model.Found(i, j) = model.Found(j, i) = rho;
        // The value at the controller found, not the target itself, so that the report shows the
        // gap that Tolerance left.
        model.Correlations(i, j) = model.Correlations(j, i) = pair.ModelAt(rho);
        progress.Advance();
      }
    }
  }
  model.Used = model.Found;
  // Controllers found pair by pair may contradict one another: 0.9, 0.9 and -0.9 among three
  // variables give a determinant of 1 - 1.458 - 2.43 = -2.888, so no factor exists.
  if (quorv::CholeskyFactor(model.Found)) return model;
  model.Repaired = true;
  model.Used = quorv::NearestCorrelation(model.Found);
  // The repair may move any controller, so the correlations stored above no longer hold and every
  // pair is evaluated again.
  Progress progress("Evaluating the repaired pairs", "pairs", static_cast<int64_t>(k * (k - 1) / 2), started);
  for (size_t i = 1; i < k; ++i) {
    for (size_t j = 0; j < i; ++j) {
      PairCoupling pair = marginals.Pair(j, i, v.Measure);
      model.Correlations(i, j) = model.Correlations(j, i) = pair.ModelAt(model.Used(i, j));
      progress.Advance();
    }
  }
  return model;
}

/// The report of the setting-up: the variables, the targets, the controllers and the model.
void WriteModel(std::ostream& out, const VariablesSettings& v, const Model& model) {
  const std::string measure = MeasureName(v.Measure);
  out << "Variables: " << Number(static_cast<int>(v.Specs.size())) << ", NOR, " << measure
      << " targets, ApproxSteps = 0, Tolerance = " << quorv::NumberString(v.Tolerance) << '\n';
  for (size_t i = 0; i < v.Specs.size(); ++i) out << "V" << Number(static_cast<int>(i + 1)) << ": " << v.Specs[i] << '\n';
  WriteMatrix(out, "", "Target correlations (" + measure + "):", v.Target);
  WriteMatrix(out, "", "Controllers found (NormalRho):", model.Found);
  if (model.Repaired) {
    WriteMatrix(out, "",
                "The controllers form no positive definite matrix; their nearest correlation matrix is used (NormalRho):",
                model.Used);
  }
  WriteMatrix(out, "", "Model correlations (" + measure + ", exact):", model.Correlations);
  out << "Largest |model - target| = " << quorv::Fixed(model.Correlations.MaxAbsDifference(v.Target), 0, 4) << '\n';
}

/// LIM: each pair's smallest and largest correlation.
void WriteLimits(std::ostream& out, const VariablesSettings& v, VariablesMarginals& marginals) {
  const size_t k = v.Specs.size();
  out << "Variables: " << Number(static_cast<int>(k)) << ", NOR, Pearson limits, ApproxSteps = 0\n";
  for (size_t i = 0; i < k; ++i) out << "V" << Number(static_cast<int>(i + 1)) << ": " << v.Specs[i] << '\n';
  out << "Pair, minimum and maximum correlation:\n";
  for (size_t i = 1; i < k; ++i) {
    for (size_t j = 0; j < i; ++j) {
      // The limits are Pearson's because a LIM file is read without a measure line.
      PairCoupling pair = marginals.Pair(j, i, CorrelationMeasure::Pearson);
      out << "V" << Number(static_cast<int>(j + 1)) << " V" << Number(static_cast<int>(i + 1))
          << quorv::Fixed(pair.Minimum(), 8, 4) << quorv::Fixed(pair.Maximum(), 8, 4) << '\n';
    }
  }
}

}  // namespace

std::string RunVariables(DriverState& state, std::ostream& report, std::ostream& data) {
  // Settings.Variables must be set before this call, as it is dereferenced untested.
  const VariablesSettings& v = *state.Settings.Variables;
  std::ostringstream text;
  VariablesMarginals marginals(v);
  if (v.Mode == VariablesMode::LIM) {
    WriteLimits(text, v, marginals);
    report << text.str();
    return text.str();
  }
  const Model model = FindModel(v, marginals, state.Started);
  const double deviation = model.Correlations.MaxAbsDifference(v.Target);
  // The deviation is taken between correlations in the targets' measure, not between controllers.
  // With a MaxRepair of 0.05, a repair that leaves a pair 0.08 from its target halts here, before
  // any row is generated.
  if (model.Repaired && deviation > v.MaxRepair) {
    HaltRun("The nearest correlation matrix of the controllers moves a target by " + quorv::Fixed(deviation, 0, 4) +
            ", more than the largest repair of " + quorv::NumberString(v.MaxRepair) + " that the control file allows.",
            quorv::kExitCorrelation);
  }
  WriteModel(text, v, model);
  if (v.Mode == VariablesMode::GEN) {
    // FindModel factored only the controllers as found, so a repaired matrix is first tested here;
    // the sample needs the factor in either case.
    const std::optional<SquareMatrix> factor = quorv::CholeskyFactor(model.Used);
    if (!factor) HaltRun("The controllers' matrix has no Cholesky factor even after its repair.", quorv::kExitNumerical);
    const VariablesSample sample = GenerateRows(v, marginals.All(), *factor, data, state.Started, *state.Pool);
    WriteSampleSummary(text, v, model.Correlations, sample);
  }
  // Written only now, so a halt on the way leaves none of this text in the report; the caller
  // receives the same text.
  report << text.str();
  return text.str();
}

}  // namespace duxel
