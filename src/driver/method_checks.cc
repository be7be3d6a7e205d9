/*
 * Stops a run whose numeric settings lie outside the range its mode can use. The mode decides
 * which settings are looked at, and the structure decides the range of RhoController. The first
 * bad value ends the run through HaltRun with its default exit code, so a file with several bad
 * values reports just one.
 */
#include "driver/method_checks.h"

#include <cmath>
#include <string>

#include "driver/halt.h"
#include "framework/number_string.h"

namespace duxel {
namespace {

/// The largest band count a band setting holds (N1 + 1 within 16 signed bits).
constexpr double kMaxBands = 32766;

/// Halts with "<name> = <value> <complaint>".
[[noreturn]] void Refuse(const std::string& name, const std::string& value, const std::string& complaint) {
  HaltRun(name + " = " + value + " " + complaint);
}

// The conditions are written as "not within range" so that a NaN, which fails every comparison, is
// refused too; value < -1 || value > 1 would let it pass.
void CheckRhoController(BivariateStructure structure, double value) {
  const std::string text = quorv::NumberString(value);
  switch (structure) {
    case BivariateStructure::NOR:
      if (!(std::fabs(value) <= 1)) Refuse("NormalRho", text, "is outside -1..1.");
      break;
    case BivariateStructure::MIX:
      if (!(std::fabs(value) <= 1)) Refuse("MatchProb", text, "is outside -1..1.");
      break;
    case BivariateStructure::BAN:
      // The sign is free but the size is not: -5 passes, while 0 and 0.5 are refused.
      if (!(std::fabs(value) >= 1 && std::fabs(value) <= kMaxBands)) {
        Refuse("NBands", text, "is outside -32766..-1 and 1..32766.");
      }
      break;
  }
}

void CheckSearchTarget(const RunSettings& settings) {
  if (!(std::fabs(settings.DesiredCorrelation) <= 1)) {
    Refuse("DesiredCorrelation", quorv::NumberString(settings.DesiredCorrelation), "is outside -1..1.");
  }
  if (!(settings.Tolerance >= 0)) {
    Refuse("Tolerance", quorv::NumberString(settings.Tolerance), "is below its smallest value, 0.");
  }
}

}  // namespace

void CheckMethodSettings(const DriverState& state) {
  const RunSettings& settings = state.Settings;
  const RunMode mode = settings.Mode;
  // LIM, SEA and SGE skip this check, so a RhoController out of range does not stop them here.
  if (mode == RunMode::GEN || mode == RunMode::COM) CheckRhoController(settings.Structure, settings.RhoController);
  // ApproxSteps 0 asks for the exact evaluation.
  if (mode != RunMode::GEN && settings.ApproxSteps < 0) {
    Refuse("ApproxSteps", quorv::IntegerString(settings.ApproxSteps), "is below its smallest value, 0.");
  }
  if (mode == RunMode::SEA || mode == RunMode::SGE) CheckSearchTarget(settings);
}

}  // namespace duxel
