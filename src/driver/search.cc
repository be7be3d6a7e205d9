#include "driver/search.h"

#include <cmath>
#include <iostream>
#include <string>

#include "driver/attainable_range.h"
#include "driver/bivariate_methods.h"
#include "driver/unconverged_results.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "platform/exit_codes.h"
#include "platform/run_end.h"

namespace duxel {
namespace {

/// The BAN controller-scale end next to the extreme (10000 bands).
constexpr double kBandsScaleEnd = 0.9999;

/// A bracket of controller-scale values and the correlations at its ends;
/// an end that an evaluation of this search set is marked, since evaluating
/// there again gives the same correlation.
struct Bracket {
  double tLo = 0, tHi = 0, rLo = 0, rHi = 0;
  bool loEvaluated = false, hiEvaluated = false;

  /// True when `t` cannot move the search on: an evaluated end again, or no number.
  bool Repeats(double t) const {
    return !std::isfinite(t) || (t == tLo && loEvaluated) || (t == tHi && hiEvaluated);
  }
};

/// The evaluation closest to the desired correlation so far.
struct Closest {
  double controller = 0;
  double r = 0;
  bool evaluated = false;  // false: the zero-correlation end, taken as known

  void Offer(double candidateController, double candidateR, double d) {
    if (evaluated && !(std::fabs(candidateR - d) < std::fabs(r - d))) return;
    controller = candidateController;
    r = candidateR;
    evaluated = true;
  }
};

/// A line of a search stop: to the report, whose last line it is, and to
/// standard error; then the run ends with `exitCode`.
[[noreturn]] void StopSearch(std::ostream& report, const std::string& line, int exitCode) {
  report << line << '\n';
  report.flush();
  quorv::WriteDiagnosticLine(line);
  quorv::EndRun(exitCode);
}

/// "Desired correlation not attainable." and then the range that is.
[[noreturn]] void NotAttainable(DriverState& state, bool maximum, double limit, std::ostream& report) {
  const std::string message = "Desired correlation not attainable.";
  report << message << '\n';
  quorv::WriteDiagnosticLine(message);
  StopSearch(report, AttainableRangeLine(state, maximum, limit), quorv::kExitCorrelation);
}

/// A search that did not reach Tolerance: the closest evaluation is named.
[[noreturn]] void SearchStopped(std::ostream& report, int steps, const Closest& closest) {
  StopSearch(report, "Search stopped after " + std::to_string(steps) + " steps; closest: RhoController = " +
                         quorv::NumberString(closest.controller) + " -> Correlation " + quorv::Fixed(closest.r, 7, 4),
             quorv::kExitSearchStopped);
}

/// RhoController of a controller-scale value: itself, or under BAN the band
/// count 1/(1 - t) (mirrored: -1/(1 + t)); t = 0 is one band.
double ControllerOf(BivariateStructure structure, bool negative, double t) {
  if (structure != BivariateStructure::BAN) return t;
  return negative ? -1 / (1 + t) : 1 / (1 - t);
}

/// The limit on D's side, checked against D, and the bracket from 0 to it.
Bracket InitialBracket(DriverState& state, double d, std::ostream& report) {
  const bool bands = state.Settings.Structure == BivariateStructure::BAN;
  const double end = bands ? kBandsScaleEnd : 1;
  Bracket b;
  if (d >= 0) {
    b.rHi = CorrelationLimit(state, true, report);
    if (d > b.rHi) NotAttainable(state, true, b.rHi, report);
    b.tHi = end;
  } else {
    b.rLo = CorrelationLimit(state, false, report);
    if (d < b.rLo) NotAttainable(state, false, b.rLo, report);
    b.tLo = -end;
  }
  return b;
}

}  // namespace

void SearchController(DriverState& state, std::ostream& report, int maxSteps) {
  RunSettings& settings = state.Settings;
  const double d = settings.DesiredCorrelation;
  if (state.M.BothNormal && settings.Structure == BivariateStructure::NOR) {
    std::cout << "Desired parameter value is " << quorv::Scientific23(d) << '\n';
    settings.RhoController = d;
    return;
  }
  const bool negative = d < 0;
  Bracket b = InitialBracket(state, d, report);
  std::cout << "Searching:\n";
  // The zero-correlation end is known without evaluating it.
  Closest closest;
  closest.controller = ControllerOf(settings.Structure, negative, 0);
  for (int step = 1; step <= maxSteps; ++step) {
    if (b.rHi == b.rLo) SearchStopped(report, step - 1, closest);
    const double t = b.tLo + (b.tHi - b.tLo) * (d - b.rLo) / (b.rHi - b.rLo);
    if (b.Repeats(t)) SearchStopped(report, step - 1, closest);
    settings.RhoController = ControllerOf(settings.Structure, negative, t);
    const double r = EvaluateStructure(state, report);
    std::cout << "RhoController = " << quorv::NumberString(settings.RhoController) << " -> Correlation "
              << quorv::Fixed(r, 7, 4) << '\n';
    state.SearchSteps.emplace_back(settings.RhoController, r);
    closest.Offer(settings.RhoController, r, d);
    if (r > d) {
      b.tHi = t;
      b.rHi = r;
      b.hiEvaluated = true;
    } else {
      b.tLo = t;
      b.rLo = r;
      b.loEvaluated = true;
    }
    if (std::fabs(r - d) <= settings.Tolerance) {
      report << "Search result: RhoController, ComputedRho = " << quorv::Fixed(settings.RhoController, 10, 5)
             << quorv::Fixed(r, 8, 4) << UnconvergedResultMark(state) << '\n';
      return;
    }
  }
  SearchStopped(report, maxSteps, closest);
}

std::pair<double, double> ClosestSearchStep(const DriverState& state) {
  const double d = state.Settings.DesiredCorrelation;
  Closest closest;
  closest.controller = ControllerOf(state.Settings.Structure, d < 0, 0);
  for (const auto& [controller, r] : state.SearchSteps) closest.Offer(controller, r, d);
  return {closest.controller, closest.r};
}

}  // namespace duxel
