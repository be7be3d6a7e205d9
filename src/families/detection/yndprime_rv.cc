#include <cmath>
#include <vector>

#include "families/detection/detection_family.h"
#include "framework/family_registry.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "numeric/power_of.h"

namespace quorv {
namespace {


}  // namespace

YNdPrimeRV::YNdPrimeRV() { SetNative({FunctionCode::RawMoment, FunctionCode::Mean, FunctionCode::Variance}); }

bool YNdPrimeRV::Init(int16_t nSigTrials, double prHit, int16_t nNoiTrials, double prFA, double adjust) {
  ClearCaches();
  if (!ZfromPRV::Accepts(nSigTrials, prHit, adjust) || !ZfromPRV::Accepts(nNoiTrials, prFA, adjust)) {
    Warn(WarningLevel::kRefusedParameters, "Tried to initialize YNdPrime with illegal parms.");
    return false;
  }
  return InitChecked(nSigTrials, prHit, nNoiTrials, prFA, adjust, kYNdPrimeFamily);
}

bool YNdPrimeRV::InitChecked(int16_t nSigTrials, double prHit, int16_t nNoiTrials, double prFA, double adjust,
                             uint8_t familyCode) {
  ClearCaches();
  if (!HitZ.Init(nSigTrials, prHit, adjust) || !FAZ.Init(nNoiTrials, prFA, adjust)) {
    // A component whose counts carry no probability: nothing is left to use.
    Initialized = false;
    Warn(WarningLevel::kRefusedParameters, "Tried to initialize YNdPrime with illegal parms.");
    return false;
  }
  // d' falls as the false-alarm count rises.
  std::vector<WeightedValue> pairs =
      EveryPair(HitZ.Values(), FAZ.Values(), [](double zHit, double zFA) { return zHit - zFA; });
  if (!BuildTable(pairs, HitZ.Min - FAZ.Max, HitZ.Max - FAZ.Min)) {
    Initialized = false;
    Warn(WarningLevel::kRefusedParameters, "Tried to initialize YNdPrime with illegal parms.");
    return false;
  }
  FamilyCode = familyCode;
  NSigTrials = nSigTrials;
  PrHit = prHit;
  NNoiTrials = nNoiTrials;
  PrFA = prFA;
  Adjust = adjust;
  BuildName("YNdPrime", {IntegerString(nSigTrials), NumberString(prHit), IntegerString(nNoiTrials),
                         NumberString(prFA), NumberString(adjust)});
  Initialized = true;
  return true;
}

double YNdPrimeRV::RawMoment(int power) {
  // Over the exact d' values, whichever table stands for the distribution.
  long double sum = 0;
  for (const WeightedValue& hit : HitZ.Values()) {
    for (const WeightedValue& fa : FAZ.Values()) {
      sum += hit.probability * fa.probability * PowerOf(static_cast<long double>(hit.value) - fa.value, power);
    }
  }
  return static_cast<double>(sum);
}

double YNdPrimeRV::Mean() { return HitZ.Mean() - FAZ.Mean(); }
double YNdPrimeRV::Variance() { return HitZ.Variance() + FAZ.Variance(); }

void YNdPrimeRV::ReportParameters(ParameterList& list) {
  if (NextIsFree(list)) AddParameterAbove(list, NSigTrials, 1);
  if (NextIsFree(list)) AddParameterBetween(list, PrHit, 0, 1);
  if (NextIsFree(list)) AddParameterAbove(list, NNoiTrials, 1);
  if (NextIsFree(list)) AddParameterBetween(list, PrFA, 0, 1);
  if (NextIsFree(list)) AddParameterBetween(list, Adjust, 0, 1);
}

void YNdPrimeRV::SetParameters(ParameterList& list) {
  Quorv().LastWarning = 0;
  double nSig = NextIsFree(list) ? std::nearbyint(TakeParameterAbove(list, 1)) : NSigTrials;
  double prHit = NextIsFree(list) ? TakeParameterBetween(list, 0, 1) : PrHit;
  double nNoi = NextIsFree(list) ? std::nearbyint(TakeParameterAbove(list, 1)) : NNoiTrials;
  double prFA = NextIsFree(list) ? TakeParameterBetween(list, 0, 1) : PrFA;
  double adjust = NextIsFree(list) ? TakeParameterBetween(list, 0, 1) : Adjust;
  if (!FitsTrialCount(nSig) || !FitsTrialCount(nNoi)) {  // checked before the conversion
    ClearCaches();  // as a refused Init leaves it
    Warn(WarningLevel::kRefusedParameters, "Tried to initialize YNdPrime with illegal parms.");
    return;
  }
  Init(static_cast<int16_t>(nSig), prHit, static_cast<int16_t>(nNoi), prFA, adjust);
}

}  // namespace quorv
