#include <algorithm>
#include <cmath>

#include "families/detection/detection_family.h"
#include "framework/family_registry.h"
#include "framework/messages.h"
#include "framework/normal_rv.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "numeric/power_of.h"

namespace quorv {
namespace {

constexpr const char* kIllegalParameters = "Tried to initialize ZfromP with illegal parms.";

// A point stands for a z value within this fraction of the value's magnitude
// (of 1 for values below 1 in magnitude): the z values of neighbouring counts
// lie much further apart, at least about 1/(3N) for N up to 32767.
constexpr double kRelativeMatch = 1e-9;

bool Matches(double x, double z) { return std::fabs(x - z) <= kRelativeMatch * std::max(1.0, std::fabs(z)); }

/// The proportion a count stands for: Adjust/N and 1 - Adjust/N for the
/// extreme counts when Adjust > 0, k/N otherwise.
double AdjustedProportion(int32_t k, int32_t n, double adjust) {
  if (adjust != 0 && k == 0) return adjust / n;
  if (adjust != 0 && k == n) return (n - adjust) / n;
  return static_cast<double>(k) / n;
}

}  // namespace

ZfromPRV::ZfromPRV() {
  Continuous = kDiscrete;
  SetNative({FunctionCode::PDF, FunctionCode::CDF});
}

bool ZfromPRV::Accepts(int32_t sampleSize, double trueP, double adjust) {
  if (sampleSize < 1 || !(trueP >= 0 && trueP <= 1) || !(adjust >= 0 && adjust < 1)) return false;  // NaN too
  // A single trial has only the counts 0 and 1: without an adjustment there
  // is no count left, and from 0.5 on the two adjusted proportions cross.
  return sampleSize > 1 || (adjust > 0 && adjust < 0.5);
}

bool ZfromPRV::Init(int16_t sampleSize, double trueP, double adjust) {
  BeginInit();
  if (!Accepts(sampleSize, trueP, adjust)) return Refuse(WarningLevel::kRefusedParameters, kIllegalParameters);
  CountBinomial.Init(sampleSize, trueP);
  // The counts of the binomial's central range; without an adjustment the
  // extreme counts 0 and N are left out.
  auto lo = static_cast<int32_t>(std::nearbyint(CountBinomial.Min));
  auto hi = static_cast<int32_t>(std::nearbyint(CountBinomial.Max));
  if (adjust == 0) {
    lo = std::max(lo, int32_t{1});
    hi = std::min(hi, sampleSize - int32_t{1});
  }
  std::vector<WeightedValue> values;
  long double mass = 0;
  for (int32_t k = lo; k <= hi; ++k) {
    long double p = CountBinomial.PDF(k);
    values.push_back({StdNormal().InverseCDF(AdjustedProportion(k, sampleSize, adjust)), p});
    mass += p;
  }
  if (!(mass > 0)) {
    if (Initialized) CountBinomial.Init(SampleSize, TrueP);  // back to the parameters it keeps
    return Refuse(WarningLevel::kRefusedParameters, kIllegalParameters);
  }
  // The counts that remain carry all the probability.
  for (WeightedValue& v : values) v.probability /= mass;
  // Increasing in the count already; sorted and merged all the same, so that
  // the table is a proper value list whatever the quantile function does.
  std::stable_sort(values.begin(), values.end(), [](const auto& a, const auto& b) { return a.value < b.value; });
  values_.clear();
  for (const WeightedValue& v : values) {
    if (!values_.empty() && values_.back().value == v.value) {
      values_.back().probability += v.probability;
    } else {
      values_.push_back(v);
    }
  }

  SampleSize = sampleSize;
  TrueP = trueP;
  Adjust = adjust;
  AdjustIsZero = adjust == 0;
  NValues = static_cast<int32_t>(values_.size());
  Min = values_.front().value;
  Max = values_.back().value;
  Walk.Build(*this);
  return Accept(kZfromPFamily, {IntegerString(sampleSize), NumberString(trueP), NumberString(adjust)});
}

int32_t ZfromPRV::MatchingIndex(double x) const {
  if (values_.empty()) return 0;
  auto above = std::lower_bound(values_.begin(), values_.end(), x,
                                [](const WeightedValue& v, double point) { return v.value < point; });
  // The nearer of the two neighbours; ties go to the lower value.
  auto nearest = above;
  if (above == values_.end()) {
    nearest = std::prev(above);
  } else if (above != values_.begin() && x - std::prev(above)->value <= above->value - x) {
    nearest = std::prev(above);
  }
  if (!Matches(x, nearest->value)) return 0;
  return static_cast<int32_t>(nearest - values_.begin()) + 1;
}

bool ZfromPRV::LegalValue(double x) { return MatchingIndex(x) != 0; }

double ZfromPRV::NearestLegal(double x) {
  if (values_.empty()) return x;
  if (!(x > Min)) return Min;  // NaN too
  if (x >= Max) return Max;
  int32_t j = LastValueAtMost(*this, x);
  double below = values_[static_cast<size_t>(j - 1)].value;
  double above = values_[static_cast<size_t>(j)].value;
  return above - x < x - below ? above : below;  // ties go to the lower value
}

double ZfromPRV::IthValue(int32_t i) {
  if (values_.empty()) return 0;
  // Clamped to the table, so no walk reads past its last value.
  return values_[static_cast<size_t>(std::clamp(i, int32_t{1}, NValues) - 1)].value;
}

double ZfromPRV::Random() { return Walk.Random(*this); }

long double ZfromPRV::PDF(double x) {
  int32_t i = MatchingIndex(x);
  return i == 0 ? 0 : values_[static_cast<size_t>(i - 1)].probability;
}

double ZfromPRV::CDF(double x) { return CdfFromWalk(*this, Walk, x); }

double ZfromPRV::InverseCDF(double p) { return Walk.InverseCDF(*this, p); }

long double ZfromPRV::IntegralXToNxPDF(double lower, double upper, int power) {
  if (!(lower < upper)) return 0;
  if (const long double* hit = IntegralCache.Find(lower, upper, power)) return *hit;
  // The values in [lower, upper], as the generic discrete sum takes them.
  long double sum = 0;
  for (const WeightedValue& v : values_) {
    if (v.value >= lower && v.value <= upper) sum += PowerOf(v.value, power) * v.probability;
  }
  IntegralCache.Store(lower, upper, power, sum);
  return sum;
}

std::optional<std::vector<ParameterSpec>> ZfromPRV::OwnParameters() const {
  return std::vector<ParameterSpec>{{static_cast<double>(SampleSize), ParameterRange::kAbove, 1, 0, kIllegalParameters},
                                    {TrueP, ParameterRange::kBetween, 0, 1},
                                    {Adjust, ParameterRange::kBetween, 0, 1}};
}

void ZfromPRV::Reinit(std::span<const double> parameters) {
  Init(static_cast<int16_t>(parameters[0]), parameters[1], parameters[2]);
}

}  // namespace quorv
