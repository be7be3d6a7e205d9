#include <cmath>

#include "families/detection/detection_family.h"
#include "framework/family_registry.h"
#include "framework/messages.h"
#include "framework/normal_rv.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"

namespace quorv {
namespace {


}  // namespace

YNdPrimeSymRV::YNdPrimeSymRV() = default;

bool YNdPrimeSymRV::Init(int16_t sampleSize, double trueDP, double adjust) {
  ClearCaches();
  double prHit = StdNormal().CDF(trueDP / 2);
  // The rates must stay inside the open range of the z-score's rates; an
  // Adjust of 1 or more would move the extreme counts past their neighbours.
  bool legal = prHit > LowerTailProb() && prHit < UpperTailProb() && adjust >= 0 && adjust <= UpperTailProb() &&
               ZfromPRV::Accepts(sampleSize, prHit, adjust);
  if (!legal) {  // NaN too
    Warn(WarningLevel::kRefusedParameters, "Tried to initialize YNdPrimeSym with illegal parms.");
    return false;
  }
  if (!InitChecked(sampleSize, prHit, sampleSize, 1 - prHit, adjust, kYNdPrimeSymFamily)) return false;
  TrueDP = trueDP;
  BuildName("YNdPrimeSym", {IntegerString(sampleSize), NumberString(trueDP), NumberString(adjust)});
  return true;
}

void YNdPrimeSymRV::ReportParameters(ParameterList& list) {
  if (NextIsFree(list)) AddParameterAbove(list, NSigTrials, 0);
  if (NextIsFree(list)) AddParameter(list, TrueDP);
  if (NextIsFree(list)) AddParameter(list, Adjust);
}

void YNdPrimeSymRV::SetParameters(ParameterList& list) {
  double n = NextIsFree(list) ? std::nearbyint(TakeParameterAbove(list, 0)) : NSigTrials;
  double trueDP = NextIsFree(list) ? TakeParameter(list) : TrueDP;
  double adjust = NextIsFree(list) ? TakeParameter(list) : Adjust;
  if (!FitsTrialCount(n)) {  // checked before the conversion
    ClearCaches();  // as a refused Init leaves it
    Warn(WarningLevel::kRefusedParameters, "Tried to initialize YNdPrimeSym with illegal parms.");
    return;
  }
  Init(static_cast<int16_t>(n), trueDP, adjust);
}

}  // namespace quorv
