/*
 * Reduces APrime to one trial count and one proportion, pc, which serves as the hit rate while 1 -
 * pc is the false-alarm rate. Init makes its own checks, then leaves the table to the inherited
 * Build.
 */
#include <cmath>

#include "families/detection/detection_family.h"
#include "framework/family_registry.h"
#include "framework/messages.h"
#include "framework/number_string.h"

namespace quorv {
namespace {

constexpr const char* kIllegalParameters = "Tried to initialize APrimeSym with illegal parms.";

}  // namespace

APrimeSymRV::APrimeSymRV() = default;

bool APrimeSymRV::Init(int16_t nTrials, double pc) {
  BeginInit();
  if (nTrials < 1 || !(pc >= 0 && pc <= 1)) {  // NaN too
    return Refuse(WarningLevel::kRefusedParameters, kIllegalParameters);
  }
  // Calling Build instead of APrime's Init means Accept runs once, under this family's name. For
  // pc = 0.8 the rates are 0.8 and 0.2.
  if (!Build(nTrials, pc, nTrials, 1 - pc)) return false;
  PC = pc;
  return Accept(kAPrimeSymFamily, {IntegerString(nTrials), NumberString(pc)}, " -> " + NumberString(APrimeOf(pc, 1 - pc)));
}

// Unlike APrime's, this set leaves LastWarning as it was.
void APrimeSymRV::SetParameters(ParameterList& list) { SetOwnParameters(list); }

std::optional<std::vector<ParameterSpec>> APrimeSymRV::OwnParameters() const {
  return std::vector<ParameterSpec>{{static_cast<double>(NSigTrials), ParameterRange::kAbove, 0, 0, kIllegalParameters},
                                    {PC, ParameterRange::kAny}};
}

// The cast comes before Init's check: 0.9 trials become 0 and are refused.
void APrimeSymRV::Reinit(std::span<const double> parameters) { Init(static_cast<int16_t>(parameters[0]), parameters[1]); }

}  // namespace quorv
