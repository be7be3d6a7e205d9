/*
 * Tabulates the distribution of A' by enumeration: the likely hit counts are crossed with the
 * likely false-alarm counts, and each pair's A' and joint probability go into the table that the
 * inherited operations answer from. Init checks the parameters before Build and calls Accept after
 * it; Build does neither, so a derived family can wrap it the same way.
 */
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

constexpr const char* kIllegalParameters = "Tried to initialize APrime with illegal parms.";

}  // namespace

double APrimeOf(double hitRate, double falseAlarmRate) {
  double h = hitRate;
  double f = falseAlarmRate;
  if (h >= f) {
    // With h >= f the denominator is zero only when both rates are 1 or both are 0, and equal
    // rates give 0.5. Otherwise h = 0.8, f = 0.2 gives 0.5 + 0.6 * 1.6 / 2.56 = 0.875.
    if (f == 1 || h == 0) return 0.5;
    return 0.5 + (h - f) * (1 + h - f) / (4 * h * (1 - f));
  }
  // Here f > h, so f > 0 and h < 1 and the denominator is positive. Swapped rates mirror about
  // 0.5: h = 0.2, f = 0.8 gives 0.125.
  return 0.5 - (f - h) * (1 + f - h) / (4 * f * (1 - h));
}

APrimeRV::APrimeRV() = default;

bool APrimeRV::Init(int16_t nSigTrials, double prHit, int16_t nNoiTrials, double prFA) {
  BeginInit();
  if (nSigTrials < 1 || nNoiTrials < 1 || !IsRate(prHit) || !IsRate(prFA)) {
    return Refuse(WarningLevel::kRefusedParameters, kIllegalParameters);
  }
  if (!Build(nSigTrials, prHit, nNoiTrials, prFA)) return false;
  return Accept(kAPrimeFamily, {IntegerString(nSigTrials), NumberString(prHit), IntegerString(nNoiTrials), NumberString(prFA)},
                " -> " + NumberString(APrimeOf(prHit, prFA)));
}

bool APrimeRV::Build(int16_t nSigTrials, double prHit, int16_t nNoiTrials, double prFA) {
  HitBinomial.Init(nSigTrials, prHit);
  FABinomial.Init(nNoiTrials, prFA);
  // Both central ranges hold all but 1e-8 of their binomial; renormalised,
  // the table adds up to 1 and the moments' sums over it are complete.
  std::vector<WeightedValue> hits = NormalisedCounts(HitBinomial);
  std::vector<WeightedValue> falseAlarms = NormalisedCounts(FABinomial);
  std::vector<WeightedValue> pairs = EveryPair(hits, falseAlarms, [=](double hitCount, double faCount) {
    return APrimeOf(hitCount / nSigTrials, faCount / nNoiTrials);
  });
  // A' stays within [0, 1], the histogram's range when the pairs exceed kExactLimit, as 150 by 100
  // counts do.
  if (!BuildTable(pairs, 0, 1)) {
    Initialized = false;  // the earlier table is gone
    return Refuse(WarningLevel::kRefusedParameters, kIllegalParameters);
  }
  // Assigned only once the table stands; a failed build leaves the earlier values here.
  NSigTrials = nSigTrials;
  PrHit = prHit;
  NNoiTrials = nNoiTrials;
  PrFA = prFA;
  return true;
}

std::optional<std::vector<ParameterSpec>> APrimeRV::OwnParameters() const {
  return std::vector<ParameterSpec>{
      {static_cast<double>(NSigTrials), ParameterRange::kAbove, 1, 0, kIllegalParameters},
      {PrHit, ParameterRange::kBetween, 0, 1},
      {static_cast<double>(NNoiTrials), ParameterRange::kAbove, 1, 0, kIllegalParameters},
      {PrFA, ParameterRange::kBetween, 0, 1}};
}

void APrimeRV::Reinit(std::span<const double> parameters) {
  // Indices follow the order of OwnParameters; the casts drop a trial count's fraction.
  Init(static_cast<int16_t>(parameters[0]), parameters[1], static_cast<int16_t>(parameters[2]), parameters[3]);
}

}  // namespace quorv
