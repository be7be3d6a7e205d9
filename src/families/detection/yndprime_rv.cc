/*
 * Builds the distribution of d', the hit z-score minus the false-alarm z-score, with the two
 * treated as independent. Init checks both parameter sets, and Build then sets up the two
 * z-scores, tabulates the difference of every pair of their values and stores the parameters last.
 * The moments are computed from the z-scores themselves, so they need a completed Build but not
 * its table.
 */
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

constexpr const char* kIllegalParameters = "Tried to initialize YNdPrime with illegal parms.";

}  // namespace

YNdPrimeRV::YNdPrimeRV() { SetNative({FunctionCode::RawMoment, FunctionCode::Mean, FunctionCode::Variance}); }

bool YNdPrimeRV::Init(int16_t nSigTrials, double prHit, int16_t nNoiTrials, double prFA, double adjust) {
  BeginInit();
  // Both sides are checked before either z-score changes. They share one Adjust, so a single trial
  // on either side requires 0 < Adjust < 0.5.
  if (!ZfromPRV::Accepts(nSigTrials, prHit, adjust) || !ZfromPRV::Accepts(nNoiTrials, prFA, adjust)) {
    return Refuse(WarningLevel::kRefusedParameters, kIllegalParameters);
  }
  if (!Build(nSigTrials, prHit, nNoiTrials, prFA, adjust)) return false;
  return Accept(kYNdPrimeFamily, {IntegerString(nSigTrials), NumberString(prHit), IntegerString(nNoiTrials),
                                  NumberString(prFA), NumberString(adjust)});
}

// Leaves Accept to the caller, so YNdPrimeSymRV can build the same table and report its own family
// and parameters.
bool YNdPrimeRV::Build(int16_t nSigTrials, double prHit, int16_t nNoiTrials, double prFA, double adjust) {
  // A z-score whose counts carry no probability refuses and keeps what it
  // had; the hit z-score, accepted before the false-alarm one refused, goes
  // back to the parameters this object keeps.
  if (!HitZ.Init(nSigTrials, prHit, adjust)) return Refuse(WarningLevel::kRefusedParameters, kIllegalParameters);
  if (!FAZ.Init(nNoiTrials, prFA, adjust)) {
    if (Initialized) HitZ.Init(NSigTrials, PrHit, Adjust);
    return Refuse(WarningLevel::kRefusedParameters, kIllegalParameters);
  }
  // d' falls as the false-alarm count rises.
  std::vector<WeightedValue> pairs =
      EveryPair(HitZ.Values(), FAZ.Values(), [](double zHit, double zFA) { return zHit - zFA; });
  // The extremes pair opposite ends: hit scores in [-1, 2] and false-alarm scores in [-2, 1] give
  // d' from -2 to 4.
  if (!BuildTable(pairs, HitZ.Min - FAZ.Max, HitZ.Max - FAZ.Min)) {
    // Both z-scores already hold the new parameters while the fields below still hold the earlier
    // ones, so the object no longer describes either distribution.
    Initialized = false;
    return Refuse(WarningLevel::kRefusedParameters, kIllegalParameters);
  }
  // Stored only now, because the rollback above reads these fields as the earlier parameters.
  NSigTrials = nSigTrials;
  PrHit = prHit;
  NNoiTrials = nNoiTrials;
  PrFA = prFA;
  Adjust = adjust;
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
// Variances add although the scores are subtracted: 0.2 and 0.3 give 0.5.
double YNdPrimeRV::Variance() { return HitZ.Variance() + FAZ.Variance(); }

std::optional<std::vector<ParameterSpec>> YNdPrimeRV::OwnParameters() const {
  // The order must match the indices Reinit reads.
  return std::vector<ParameterSpec>{
      {static_cast<double>(NSigTrials), ParameterRange::kAbove, 1, 0, kIllegalParameters},
      {PrHit, ParameterRange::kBetween, 0, 1},
      {static_cast<double>(NNoiTrials), ParameterRange::kAbove, 1, 0, kIllegalParameters},
      {PrFA, ParameterRange::kBetween, 0, 1},
      {Adjust, ParameterRange::kBetween, 0, 1}};
}

void YNdPrimeRV::Reinit(std::span<const double> parameters) {
  Init(static_cast<int16_t>(parameters[0]), parameters[1], static_cast<int16_t>(parameters[2]), parameters[3],
       parameters[4]);
}

}  // namespace quorv
