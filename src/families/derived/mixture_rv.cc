/*
 * Combines weighted component distributions into one. Init derives the kind, bounds, value list
 * and name from the components handed to AddComponent, while the cumulative weights wait until a
 * density, CDF, MGF or draw calls EnsureSumChecked. Random picks one component through those
 * cumulative weights; the density, CDF, MGF, integrals and raw moments add up component results
 * times weight. Weights that miss 1 cause a warning and are used unscaled. SetParameters changes
 * weights and components in place, so it runs Init again before it finishes.
 */
#include "families/derived/mixture_rv.h"

#include <algorithm>
#include <cmath>

#include "families/derived/basis_moments.h"
#include "families/derived/basis_values.h"
#include "framework/family_registry.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "framework/uniform_rv.h"
#include "numeric/monotone_noise.h"
#include "numeric/power_of.h"

namespace quorv {
namespace {

constexpr size_t kMaxNameLength = 255;
constexpr size_t kShortenedNameLength = 252;  // room for the "..)" of a name cut short

/// The integral of (x - mu)^power over [lower, upper] against a discrete
/// component, summed over its values there: the generic discrete integral
/// ends the run on a range that leaves probability out, and a mixture's
/// range may cut through a component.
long double DiscretePartIntegral(GenericRV& component, double lower, double upper, double mu, int power) {
  long double sum = 0;
  for (int32_t i = FirstIndexAtLeast(component, lower, 1, component.NValues); i <= component.NValues; ++i) {
    double x = component.IthValue(i);
    // Values ascend with the index, so the first one above the range ends the sum: for values 1,
    // 2, 3, 4 and the range [1.5, 3] only 2 and 3 count.
    if (x > upper) break;
    sum += PowerOf(static_cast<long double>(x) - mu, power) * component.PDF(x);
  }
  return sum;
}

/// The noise of the weighted sum of the components' CDFs. Each component
/// strays from a non-decreasing function by at most A + R·min(v, 1 - v) at
/// its own value v, and w·min(v, 1 - v) is at most the mixture's smaller tail
/// while the weights sum to 1 (beyond that by R·|1 - sum| more); the sum in
/// extended precision is rounded once to a double.
MonotoneNoise MixtureNoise(const std::vector<double>& weights, const std::vector<std::unique_ptr<GenericRV>>& components) {
  constexpr double kRounding = 2.3e-16;
  MonotoneNoise noise{kRounding, 0};
  double sum = 0;
  for (double w : weights) sum += w;
  for (size_t i = 0; i < components.size(); ++i) {
    const MonotoneNoise& part = components[i]->CDFNoise;
    if (part.Unknown()) return kUnknownNoise;
    // The second part vanishes when the weights sum to 1. With weights 0.4 and 0.4 each component
    // adds 0.2 times its relative noise to the absolute bound.
    noise.Absolute += weights[i] * part.Absolute + part.Relative * std::fabs(1 - sum);
    noise.Relative += part.Relative;
  }
  return noise;
}

}  // namespace

MixtureRV::MixtureRV() { SetNative({FunctionCode::PDF, FunctionCode::Random, FunctionCode::CDF, FunctionCode::RawMoment}); }

MixtureRV::~MixtureRV() { ReleaseComponents(); }

void MixtureRV::AddComponent(double weight, std::unique_ptr<GenericRV> component) {
  Weights.push_back(weight);
  Components.push_back(std::move(component));
}

void MixtureRV::ReleaseComponents() {
  while (!Components.empty()) Components.pop_back();
  Weights.clear();
  NComponents = 0;
}

bool MixtureRV::Init() {
  BeginInit();
  // Clearing these flags makes the next density or draw refill CumWeights, which may still have
  // the length and values of an earlier set of components.
  SumChecked = false;
  SumWarned = false;
  ShortfallWarned = false;
  size_t k = Components.size();
  if (k < 1 || k > static_cast<size_t>(kMaxComponents)) {
    return RefuseUnnamed(WarningLevel::kRefusedParameters, "Tried to initialize mixture distrib. with " + IntegerString(static_cast<int64_t>(k)) +
                         " components; it takes 1 to 1000.");
  }
  for (const auto& component : Components) {
    if (!component || !component->Initialized) return RefuseUnnamed(WarningLevel::kUndefinedOperation, "Tried to initialize mixture distrib. before its basis distribs.");
  }
  for (double w : Weights) {
    // The negated comparison also refuses a NaN weight.
    if (!(w >= 0)) return RefuseUnnamed(WarningLevel::kRefusedParameters, "Tried to initialize mixture distrib. with a negative probability.");
  }
  NComponents = static_cast<int16_t>(k);
  Continuous = Components[0]->Continuous;
  Min = Components[0]->Min;
  Max = Components[0]->Max;
  for (const auto& component : Components) {
    // Once the kind has become mixed it stays so: a later component either differs, which sets
    // mixed again, or is mixed itself.
    if (component->Continuous != Continuous) Continuous = kMixed;
    Min = std::min(Min, component->Min);
    Max = std::max(Max, component->Max);
  }
  Values.clear();
  // A mixture that is not wholly discrete keeps an empty list, so NValues is 0 for it.
  if (Continuous == kDiscrete) CollectValues();
  NValues = static_cast<int32_t>(Values.size());
  CDFNoise = MixtureNoise(Weights, Components);
  return AcceptNamed(kMixtureFamily, MixtureName());
}

std::string MixtureRV::MixtureName() const {
  std::string name = "Mixture";
  bool tooLong = false;
  for (size_t i = 0; i < Components.size() && !tooLong; ++i) {
    std::string weight = NumberString(Weights[i]);
    const std::string& componentName = Components[i]->Name;
    // The 2 covers the opening "(" or "," and the comma between weight and name. The closing ")"
    // is not counted, which is why a length of exactly 255 needs its own test after the loop.
    if (name.size() + weight.size() + componentName.size() + 2 > kMaxNameLength) {
      tooLong = true;
    } else {
      name += (i == 0 ? "(" : ",") + weight + "," + componentName;
    }
  }
  if (!tooLong && name.size() != kMaxNameLength) return name + ")";
  // Cutting to 252 leaves room for the three closing characters, 255 in all. A name that stopped
  // growing earlier keeps its whole components and just gets the ending.
  if (name.size() > kShortenedNameLength) name.resize(kShortenedNameLength);
  return name + "..)";
}

void MixtureRV::CollectValues() {
  std::vector<double> all;
  for (const auto& component : Components) {
    for (int32_t i = 1; i <= component->NValues; ++i) all.push_back(component->IthValue(i));
  }
  std::sort(all.begin(), all.end());
  for (double x : all) {
    // Sorting puts near-equal values side by side, so comparing with the last kept value is
    // enough. The lowest of a merged group is the one kept.
    if (Values.empty() || !SameValue(Values.back(), x)) Values.push_back(x);
  }
}

bool MixtureRV::CheckSum() {
  // Filled before the test, so that Random has its table even when the sum is off. Weights 0.3 and
  // 0.5 give 0, 0.3, 0.8 and the warning "1 > Sum of Mixture probabilities = 0.8".
  CumWeights.assign(static_cast<size_t>(NComponents) + 1, 0);
  for (size_t i = 1; i < CumWeights.size(); ++i) CumWeights[i] = Weights[i - 1] + CumWeights[i - 1];
  double sum = CumWeights.back();
  const char* relation = sum < UpperTailProb() ? "1 > " : sum > 1 + LowerTailProb() ? "1 < " : nullptr;
  if (relation == nullptr) {
    SumChecked = true;
    return true;
  }
  // Said once: a warning at every density or draw would bury the run's
  // output, and the weights are used as given all the same.
  if (!SumWarned) Warn(WarningLevel::kRefusedParameters, std::string(relation) + "Sum of Mixture probabilities = " + NumberString(sum));
  SumWarned = true;
  return false;
}

void MixtureRV::EnsureSumChecked() {
  // Either flag means CumWeights has been filled since the last Init, so the work is done once
  // whether the check passed or warned.
  if (!SumChecked && !SumWarned) CheckSum();
}

bool MixtureRV::LegalValue(double x) {
  // Being within the overall bounds is not enough, since components may leave a gap between them;
  // one of them has to accept x.
  if (!(Min <= x && x <= Max)) return false;
  for (const auto& component : Components) {
    bool legal = component->Continuous == kDiscrete ? IsValueOf(*component, x) : component->LegalValue(x);
    if (legal) return true;
  }
  return false;
}

double MixtureRV::NearestLegal(double x) {
  double best = Components[0]->NearestLegal(x);
  for (size_t i = 1; i < Components.size(); ++i) {
    double candidate = Components[i]->NearestLegal(x);
    if (std::fabs(candidate - x) < std::fabs(best - x)) best = candidate;  // ties: the earlier component
  }
  return best;
}

double MixtureRV::IthValue(int32_t i) {
  if (Continuous != kDiscrete) return GenericRV::IthValue(i);
  // An index outside 1..NValues is held to the first or last value.
  return Values[static_cast<size_t>(std::clamp(i, int32_t{1}, NValues) - 1)];
}

double MixtureRV::Random() {
  EnsureSumChecked();
  double u = StdUniform().Random();
  // Skips the leading 0, so that an offset from here is a component index. With weights 0.3, 0.5,
  // 0.2 the table reads 0.3, 0.8, 1, and u = 0.45 picks the second component.
  auto first = CumWeights.begin() + 1;
  auto chosen = std::lower_bound(first, CumWeights.end(), u);  // the first i with u <= CumWeights[i]
  // Reached when u exceeds the whole sum, as u = 0.9 does for weights 0.3 and 0.5; the last
  // component then takes the missing share.
  if (chosen == CumWeights.end()) {
    if (!ShortfallWarned) Warn(WarningLevel::kRefusedParameters, "Mixture probabilities do not sum to 1.0.");
    ShortfallWarned = true;
    return Components.back()->Random();
  }
  return Components[static_cast<size_t>(chosen - first)]->Random();
}

long double MixtureRV::PDF(double x) {
  EnsureSumChecked();
  if (!(Min <= x && x <= Max)) return 0;
  long double sum = 0;
  for (size_t i = 0; i < Components.size(); ++i) {
    GenericRV& component = *Components[i];
    // Merging keeps one value for a group of near-equal ones, so x can differ slightly from the
    // component's own value; it goes through SnappedToValue before the component sees it. CDF does
    // the same.
    sum += Weights[i] * component.PDF(SnappedToValue(component, x));
  }
  return sum;
}

double MixtureRV::CDF(double x) {
  EnsureSumChecked();
  if (x < Min) return 0;
  // At and beyond Max the result is 1 whatever the weights sum to; below it, the clamp holds a sum
  // that exceeds 1.
  if (x >= Max) return 1;
  long double sum = 0;
  for (size_t i = 0; i < Components.size(); ++i) {
    GenericRV& component = *Components[i];
    sum += Weights[i] * static_cast<long double>(component.CDF(SnappedToValue(component, x)));
  }
  return static_cast<double>(std::clamp(sum, 0.0L, 1.0L));
}

double MixtureRV::MGF(double theta) {
  EnsureSumChecked();
  long double sum = 0;
  for (size_t i = 0; i < Components.size(); ++i) sum += Weights[i] * static_cast<long double>(Components[i]->MGF(theta));
  return static_cast<double>(sum);
}

// The union of the values searched on the mixture's CDF: a walk adding PDFs
// would count each component's probability at every value of the others.
double MixtureRV::InverseCDF(double p) {
  if (Continuous == kDiscrete) return IthValue(FirstIndexReaching(*this, p));
  return GenericRV::InverseCDF(p);
}

long double MixtureRV::IntegralXToNxPDF(double lower, double upper, int power) {
  long double sum = 0;
  for (size_t i = 0; i < Components.size(); ++i) {
    GenericRV& component = *Components[i];
    // Discrete components get the local sum about 0, which is the raw power; the others use their
    // own integral.
    long double part = component.Continuous == kDiscrete ? DiscretePartIntegral(component, lower, upper, 0, power)
                                                         : component.IntegralXToNxPDF(lower, upper, power);
    sum += Weights[i] * part;
  }
  return sum;
}

// The centre mu is the caller's and is the same for every component, never a component's own mean.
long double MixtureRV::IntegralX_muToNxPDF(double lower, double upper, double mu, int power) {
  long double sum = 0;
  for (size_t i = 0; i < Components.size(); ++i) {
    GenericRV& component = *Components[i];
    long double part = component.Continuous == kDiscrete ? DiscretePartIntegral(component, lower, upper, mu, power)
                                                         : component.IntegralX_muToNxPDF(lower, upper, mu, power);
    sum += Weights[i] * part;
  }
  return sum;
}

// Raw moments mix linearly, E[X^k] being the weighted sum of the components' E[X^k]. Central
// moments would not, because each component has its own mean.
double MixtureRV::RawMoment(int power) {
  long double sum = 0;
  for (size_t i = 0; i < Components.size(); ++i) sum += Weights[i] * static_cast<long double>(BestRawMoment(*Components[i], power));
  return static_cast<double>(sum);
}

void MixtureRV::ReportParameters(ParameterList& list) {
  Quorv().LastWarning = 0;
  for (size_t i = 0; i < Components.size(); ++i) {
    // The last weight is left out because SetParameters derives it from the others. Both methods
    // must walk the list in the same order: weight, then that component's parameters.
    if (i + 1 < Components.size() && NextIsFree(list)) AddParameterBetween(list, Weights[i], 0, 1);
    Components[i]->ReportParameters(list);
  }
}

void MixtureRV::SetParameters(ParameterList& list) {
  AllOrNoneSet set(*this, list);
  double total = 0;
  for (size_t i = 0; i < Components.size(); ++i) {
    if (i + 1 == Components.size()) {
      // Recomputed even when no weight is free. Weights 0.2 and 0.5 leave 0.3 for a third
      // component; 0.7 and 0.6 would leave -0.3, which Init refuses.
      Weights[i] = 1 - total;
    } else if (NextIsFree(list)) {
      Weights[i] = TakeParameterBetween(list, 0, 1);
    }
    total += Weights[i];
    set.Basis(*Components[i]);
  }
  Init();
  set.Finish();
}

}  // namespace quorv
