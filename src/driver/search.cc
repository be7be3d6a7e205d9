#include "driver/search.h"

#include <cmath>
#include <iostream>

#include "driver/bivariate_methods.h"
#include "framework/number_string.h"
#include "platform/run_end.h"

namespace duxel {
namespace {

/// The BAN controller-scale end next to the extreme (10000 bands).
constexpr double kBandsScaleEnd = 0.9999;

/// A bracket of controller-scale values and the correlations at its ends.
struct Bracket {
  double tLo = 0, tHi = 0, rLo = 0, rHi = 0;
};

/// The last line of the report and exit code 1.
[[noreturn]] void NotAttainable(std::ostream& report) {
  report << "Desired correlation not attainable.\n";
  report.flush();
  quorv::EndRun(1);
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
    if (d > b.rHi) NotAttainable(report);
    b.tHi = end;
  } else {
    b.rLo = CorrelationLimit(state, false, report);
    if (d < b.rLo) NotAttainable(report);
    b.tLo = -end;
  }
  return b;
}

/// The console's last word on a search that did not reach Tolerance; exit code 1.
[[noreturn]] void SearchStopped(int steps, double controller, double r) {
  std::cout << "Search stopped after " << steps << " steps; closest: RhoController = "
            << quorv::NumberString(controller) << " -> Correlation " << quorv::Fixed(r, 7, 4) << '\n';
  std::cout.flush();
  quorv::EndRun(1);
}

}  // namespace

void SearchController(DriverState& state, std::ostream& report) {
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
  double closestController = ControllerOf(settings.Structure, negative, 0);
  double closestR = 0;
  for (int step = 1; step <= kMaxSearchSteps; ++step) {
    if (b.rHi == b.rLo) SearchStopped(step - 1, closestController, closestR);
    const double t = b.tLo + (b.tHi - b.tLo) * (d - b.rLo) / (b.rHi - b.rLo);
    settings.RhoController = ControllerOf(settings.Structure, negative, t);
    const double r = EvaluateStructure(state, report);
    std::cout << "RhoController = " << quorv::NumberString(settings.RhoController) << " -> Correlation "
              << quorv::Fixed(r, 7, 4) << '\n';
    if (std::fabs(r - d) < std::fabs(closestR - d)) {
      closestController = settings.RhoController;
      closestR = r;
    }
    if (r > d) {
      b.tHi = t;
      b.rHi = r;
    } else {
      b.tLo = t;
      b.rLo = r;
    }
    if (std::fabs(r - d) <= settings.Tolerance) {
      report << "Search result: RhoController, ComputedRho = " << quorv::Fixed(settings.RhoController, 10, 5)
             << quorv::Fixed(r, 8, 4) << '\n';
      return;
    }
  }
  SearchStopped(kMaxSearchSteps, closestController, closestR);
}

}  // namespace duxel
