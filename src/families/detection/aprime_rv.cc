#include <cmath>
#include <vector>

#include "families/detection/detection_family.h"
#include "framework/family_registry.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"

namespace quorv {
namespace {


bool IsRate(double p) { return p >= 0 && p <= 1; }  // NaN fails

/// The counts of a binomial's central range with their probabilities,
/// divided by the range's mass so that they add up to 1.
std::vector<WeightedValue> NormalisedCounts(BinomialRV& counts) {
  std::vector<WeightedValue> result;
  long double mass = 0;
  for (int32_t i = 1; i <= counts.NValues; ++i) {
    double k = counts.IthValue(i);
    long double p = counts.PDF(k);
    result.push_back({k, p});
    mass += p;
  }
  for (WeightedValue& count : result) count.probability /= mass;
  return result;
}

}  // namespace

double APrimeOf(double hitRate, double falseAlarmRate) {
  double h = hitRate;
  double f = falseAlarmRate;
  if (h >= f) {
    if (f == 1 || h == 0) return 0.5;
    return 0.5 + (h - f) * (1 + h - f) / (4 * h * (1 - f));
  }
  return 0.5 - (f - h) * (1 + f - h) / (4 * f * (1 - h));
}

APrimeRV::APrimeRV() = default;

bool APrimeRV::Init(int16_t nSigTrials, double prHit, int16_t nNoiTrials, double prFA) {
  ClearCaches();
  if (nSigTrials < 1 || nNoiTrials < 1 || !IsRate(prHit) || !IsRate(prFA)) {
    Warn(WarningLevel::kRefusedParameters, "Tried to initialize APrime with illegal parms.");
    return false;
  }
  return InitChecked(nSigTrials, prHit, nNoiTrials, prFA, kAPrimeFamily);
}

bool APrimeRV::InitChecked(int16_t nSigTrials, double prHit, int16_t nNoiTrials, double prFA, uint8_t familyCode) {
  ClearCaches();
  HitBinomial.Init(nSigTrials, prHit);
  FABinomial.Init(nNoiTrials, prFA);
  // Both central ranges hold all but 1e-8 of their binomial; renormalised,
  // the table adds up to 1 and the moments' sums over it are complete.
  std::vector<WeightedValue> hits = NormalisedCounts(HitBinomial);
  std::vector<WeightedValue> falseAlarms = NormalisedCounts(FABinomial);
  std::vector<WeightedValue> pairs = EveryPair(hits, falseAlarms, [=](double hitCount, double faCount) {
    return APrimeOf(hitCount / nSigTrials, faCount / nNoiTrials);
  });
  if (!BuildTable(pairs, 0, 1)) {
    Initialized = false;
    Warn(WarningLevel::kRefusedParameters, "Tried to initialize APrime with illegal parms.");
    return false;
  }
  FamilyCode = familyCode;
  NSigTrials = nSigTrials;
  PrHit = prHit;
  NNoiTrials = nNoiTrials;
  PrFA = prFA;
  BuildName("APrime", {IntegerString(nSigTrials), NumberString(prHit), IntegerString(nNoiTrials), NumberString(prFA)});
  Name += " -> " + NumberString(APrimeOf(prHit, prFA));
  Initialized = true;
  return true;
}

void APrimeRV::ReportParameters(ParameterList& list) {
  if (NextIsFree(list)) AddParameterAbove(list, NSigTrials, 1);
  if (NextIsFree(list)) AddParameterBetween(list, PrHit, 0, 1);
  if (NextIsFree(list)) AddParameterAbove(list, NNoiTrials, 1);
  if (NextIsFree(list)) AddParameterBetween(list, PrFA, 0, 1);
}

void APrimeRV::SetParameters(ParameterList& list) {
  Quorv().LastWarning = 0;
  double nSig = NextIsFree(list) ? std::nearbyint(TakeParameterAbove(list, 1)) : NSigTrials;
  double prHit = NextIsFree(list) ? TakeParameterBetween(list, 0, 1) : PrHit;
  double nNoi = NextIsFree(list) ? std::nearbyint(TakeParameterAbove(list, 1)) : NNoiTrials;
  double prFA = NextIsFree(list) ? TakeParameterBetween(list, 0, 1) : PrFA;
  if (!FitsTrialCount(nSig) || !FitsTrialCount(nNoi)) {  // checked before the conversion
    ClearCaches();  // as a refused Init leaves it
    Warn(WarningLevel::kRefusedParameters, "Tried to initialize APrime with illegal parms.");
    return;
  }
  Init(static_cast<int16_t>(nSig), prHit, static_cast<int16_t>(nNoi), prFA);
}

}  // namespace quorv
