#include <algorithm>
#include <cmath>

#include "families/derived/order_family.h"
#include "framework/family_registry.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "platform/exit_codes.h"
#include "platform/run_end.h"

namespace quorv {
namespace {


/// The i-th smallest (1-based) of the values.
double IthSmallest(std::vector<double> values, int32_t i) {
  std::sort(values.begin(), values.end());
  return values[static_cast<size_t>(i - 1)];
}

/// Discrete when every basis is, continuous when every basis is, mixed when
/// two neighbours differ in kind.
uint8_t KindOf(const std::vector<std::unique_ptr<GenericRV>>& bases) {
  uint8_t kind = bases.front()->Continuous;
  for (size_t j = 1; j < bases.size(); ++j) {
    if (bases[j]->Continuous != bases[j - 1]->Continuous) return kMixed;
  }
  return kind;
}

}  // namespace

OrderRV::OrderRV() { SetNative({FunctionCode::CDF, FunctionCode::Random}); }

void OrderRV::AttachBases(std::vector<std::unique_ptr<GenericRV>> bases) { Bases = std::move(bases); }

bool OrderRV::Init(int16_t i, int16_t n) {
  BeginInit();
  if (i <= 0 || n <= 0 || n < i || n > kMaxOrderSample) {
    return Refuse(WarningLevel::kRefusedParameters, "Illegal order statistic &/or sample size.");
  }
  bool basesReady = Bases.size() >= static_cast<size_t>(n);
  for (int16_t j = 0; basesReady && j < n; ++j) basesReady = Bases[static_cast<size_t>(j)] && Bases[static_cast<size_t>(j)]->Initialized;
  if (!basesReady) {
    Warn(WarningLevel::kUndefinedOperation, "Tried to initialize Order distrib. before its basis distribs.");
    EndRun(kExitInvalidInput);
  }
  Bases.resize(static_cast<size_t>(n));
  SampleSize = n;
  OrderIndex = i;
  Continuous = KindOf(Bases);
  Half = HalfRuleFor(i, n);
  exactly_.assign(static_cast<size_t>(n) + 1, 0);
  sample_.assign(static_cast<size_t>(n), 0);

  std::vector<double> mins, maxes;
  std::vector<GenericRV*> raw;
  for (const auto& basis : Bases) {
    mins.push_back(basis->Min);
    maxes.push_back(basis->Max);
    raw.push_back(basis.get());
  }
  // P(at least i of n) moves by at most the move of any one basis's CDF.
  CDFNoise = ComposedNoise(raw, 1);
  Values = OrderValues{};
  NValues = 0;
  if (Continuous == kDiscrete) {
    Values.Build(raw);
    NValues = Values.Count();
  }
  if (Continuous == kDiscrete && !Values.Empty()) {
    Min = Values.Value(1);
    Max = Values.Value(NValues);
  } else {
    Min = IthSmallest(mins, i);
    Max = IthSmallest(maxes, i);
  }
  std::string name = "Order(" + IntegerString(i);
  for (const auto& basis : Bases) name += "," + basis->Name;
  return AcceptNamed(kOrderFamily, name + ")");
}

bool OrderRV::LegalValue(double x) {
  if (Continuous != kDiscrete) return GenericRV::LegalValue(x);
  return Values.IndexOf(x) > 0;
}

double OrderRV::NearestLegal(double x) {
  if (Continuous != kDiscrete) return GenericRV::NearestLegal(x);
  return Values.Nearest(x);
}

double OrderRV::IthValue(int32_t i) {
  if (Continuous != kDiscrete) return GenericRV::IthValue(i);
  return Values.Value(i);
}

long double OrderRV::PDF(double x) {
  if (Continuous != kDiscrete) return GenericRV::PDF(x);
  return Values.Probability(*this, Values.IndexOf(x));
}

double OrderRV::CDF(double x) {
  if (Continuous == kDiscrete) {
    if (x < Min) return 0;
    if (x >= Max) return 1;  // the last value holds everything above it
  }
  // The Poisson-binomial recurrence: after basis j, exactly_[k] is the
  // probability that exactly k of the first j bases lie at or below x. The
  // same sums as enumerating every k-subset, in n^2 steps instead of 2^n.
  auto exactly = exactly_.Borrow();
  std::fill((*exactly).begin(), (*exactly).end(), 0.0L);
  exactly[0] = 1;
  for (size_t j = 0; j < Bases.size(); ++j) {
    long double f = std::clamp(Bases[j]->CDF(x), 0.0, 1.0);
    long double s = 1 - f;
    for (size_t k = j + 1; k > 0; --k) exactly[k] = exactly[k] * s + exactly[k - 1] * f;
    exactly[0] *= s;
  }
  long double sum = 0;
  for (int32_t k = Half.CountLo; k <= Half.CountHi; ++k) sum += exactly[static_cast<size_t>(k)];
  double result = static_cast<double>(Half.UpperHalf ? sum : 1 - sum);
  return std::clamp(result, 0.0, 1.0);
}

double OrderRV::Random() {
  auto lease = sample_.Borrow();
  std::vector<double>& sample = *lease;
  for (size_t j = 0; j < Bases.size(); ++j) sample[j] = Bases[j]->Random();
  // Only the i-th smallest is needed: it lands where a full sort would put it.
  auto ith = sample.begin() + (OrderIndex - 1);
  std::nth_element(sample.begin(), ith, sample.end());
  return *ith;
}

void OrderRV::ReportParameters(ParameterList& list) {
  Quorv().LastWarning = 0;
  if (NextIsFree(list)) AddParameterBetween(list, OrderIndex, 1, SampleSize);
  for (const auto& basis : Bases) basis->ReportParameters(list);
}

void OrderRV::SetParameters(ParameterList& list) {
  AllOrNoneSet set(*this, list);
  double i = NextIsFree(list) ? std::nearbyint(TakeParameterBetween(list, 1, SampleSize)) : OrderIndex;
  for (const auto& basis : Bases) set.Basis(*basis);
  Init(static_cast<int16_t>(std::clamp(i, 0.0, static_cast<double>(SampleSize))), SampleSize);
  set.Finish();
}

}  // namespace quorv
