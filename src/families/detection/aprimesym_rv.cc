#include <cmath>

#include "families/detection/detection_family.h"
#include "framework/family_registry.h"
#include "framework/messages.h"
#include "framework/number_string.h"

namespace quorv {
namespace {


}  // namespace

APrimeSymRV::APrimeSymRV() = default;

bool APrimeSymRV::Init(int16_t nTrials, double pc) {
  ClearCaches();
  if (nTrials < 1 || !(pc >= 0 && pc <= 1)) {  // NaN too
    Warn(WarningLevel::kRefusedParameters, "Tried to initialize APrimeSym with illegal parms.");
    return false;
  }
  if (!InitChecked(nTrials, pc, nTrials, 1 - pc, kAPrimeSymFamily)) return false;
  PC = pc;
  BuildName("APrimeSym", {IntegerString(nTrials), NumberString(pc)});
  Name += " -> " + NumberString(APrimeOf(pc, 1 - pc));
  return true;
}

void APrimeSymRV::ReportParameters(ParameterList& list) {
  if (NextIsFree(list)) AddParameterAbove(list, NSigTrials, 0);
  if (NextIsFree(list)) AddParameter(list, PC);
}

void APrimeSymRV::SetParameters(ParameterList& list) {
  double n = NextIsFree(list) ? std::nearbyint(TakeParameterAbove(list, 0)) : NSigTrials;
  double pc = NextIsFree(list) ? TakeParameter(list) : PC;
  if (!FitsTrialCount(n)) {  // checked before the conversion
    ClearCaches();  // as a refused Init leaves it
    Warn(WarningLevel::kRefusedParameters, "Tried to initialize APrimeSym with illegal parms.");
    return;
  }
  Init(static_cast<int16_t>(n), pc);
}

}  // namespace quorv
