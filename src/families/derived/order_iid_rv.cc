#include <algorithm>
#include <cmath>

#include "families/derived/order_family.h"
#include "framework/family_registry.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "numeric/binomial_coefficient.h"
#include "platform/exit_codes.h"
#include "platform/run_end.h"

namespace quorv {
namespace {

// A bisection's answer lies within its tolerance of the bracket's width from
// the quantile; the next bracket keeps twice that on each side.
constexpr double kBoundResolutionFactor = 2;
// Another search of the far quantiles pays when it brackets a tenth or less.
constexpr double kWorthAnotherPass = 0.1;
constexpr int kMaxBoundPasses = 5;

}  // namespace

OrderIIDRV::OrderIIDRV() { SetNative({FunctionCode::CDF, FunctionCode::Random}); }

void OrderIIDRV::AttachBasis(std::unique_ptr<GenericRV> basis) {
  ownedBasis_ = std::move(basis);
  Basis = ownedBasis_.get();
  OwnsBases = true;
}

void OrderIIDRV::ShareBasis(GenericRV& basis) {
  ownedBasis_.reset();
  Basis = &basis;
  OwnsBases = false;
}

bool OrderIIDRV::Init(int16_t i, int16_t n) {
  BeginInit();
  if (!Basis || !Basis->Initialized) {
    Warn(WarningLevel::kUndefinedOperation, "Tried to initialize OrderIID distrib. before its basis distribs.");
    EndRun(kExitInvalidInput);
  }
  // Checked before anything is copied from the basis, so a refusal keeps it all.
  if (i <= 0 || n <= 0 || n < i || n > kMaxOrderSample) {
    return Refuse(WarningLevel::kRefusedParameters, "Illegal order statistic &/or sample size.");
  }
  Continuous = Basis->Continuous;
  SampleSize = n;
  OrderIndex = i;
  Half = HalfRuleFor(i, n);
  sample_.assign(static_cast<size_t>(n), 0);
  // The binomial sum's slope in F, the beta(i, n - i + 1) density, stays below n.
  GenericRV* bases[] = {Basis};
  CDFNoise = ComposedNoise(bases, n);
  SetSupport();
  return Accept(kOrderIIDFamily, {IntegerString(i), IntegerString(n), Basis->Name});
}

void OrderIIDRV::SetSupport() {
  Values = OrderValues{};
  NValues = Basis->NValues;
  if (Continuous == kDiscrete) {
    GenericRV* bases[] = {Basis};
    Values.Build(bases);
    NValues = Values.Count();
  }
  if (Continuous == kDiscrete && !Values.Empty()) {
    Min = Values.Value(1);
    Max = Values.Value(NValues);
    return;
  }
  // The far quantiles are searched between the basis's bounds, to 1e-7 of
  // that width; for a large n the order statistic is far narrower (the least
  // of 5000 exponentials spans 1/5000 of one), so the search is repeated
  // within what the last one found until the bracket stops shrinking. In
  // each pass the upper quantile is searched from the lower one just found.
  const double resolution = kBoundResolutionFactor * static_cast<double>(Quorv().Constants.BisectionTolerance);
  Min = Basis->Min;
  Max = Basis->Max;
  for (int pass = 0; pass < kMaxBoundPasses; ++pass) {
    double width = Max - Min;
    double lower = GenericRV::InverseCDF(LowerTailProb());
    Min = lower;
    double upper = GenericRV::InverseCDF(UpperTailProb());
    double slack = width * resolution;
    bool narrowed = upper - lower + 2 * slack < width * kWorthAnotherPass;
    Min = narrowed ? std::max(Basis->Min, lower - slack) : lower;
    Max = narrowed ? std::min(Basis->Max, upper + slack) : upper;
    if (!narrowed) return;
  }
  Min = GenericRV::InverseCDF(LowerTailProb());
  Max = GenericRV::InverseCDF(UpperTailProb());
}

bool OrderIIDRV::LegalValue(double x) {
  if (Continuous != kDiscrete) return Basis->LegalValue(x);
  return Values.IndexOf(x) > 0;
}

double OrderIIDRV::NearestLegal(double x) {
  if (Continuous != kDiscrete) return Basis->NearestLegal(x);
  return Values.Nearest(x);
}

double OrderIIDRV::IthValue(int32_t i) {
  if (Continuous != kDiscrete) return Basis->IthValue(i);
  return Values.Value(i);
}

long double OrderIIDRV::PDF(double x) {
  if (Continuous != kDiscrete) return GenericRV::PDF(x);
  return Values.Probability(*this, Values.IndexOf(x));
}

double OrderIIDRV::CDF(double x) {
  if (Continuous == kDiscrete) {
    if (x < Min) return 0;
    if (x >= Max) return 1;  // the last value holds everything above it
  }
  double f = Basis->CDF(x);
  if (!(f > 0)) return 0;
  if (f >= 1) return 1;
  // Extended precision throughout: C(5000, 2500) is about 1e1503 and
  // 0.5^5000 about 1e-1505, both far outside the range of doubles.
  long double lnF = std::log(static_cast<long double>(f));
  long double lnS = std::log1p(-static_cast<long double>(f));
  long double coef = BinomialCoefficient(SampleSize, Half.CountLo);
  long double sum = 0;
  // Each term is the one before times (n - k)/(k + 1) times F/S, so only the
  // first needs an exponential; where that first term leaves the extended
  // range, every term takes its own.
  long double term = coef * std::exp(lnS * (SampleSize - Half.CountLo) + lnF * Half.CountLo);
  if (term > 0 && std::isfinite(term)) {
    const long double odds = std::exp(lnF - lnS);
    for (int32_t k = Half.CountLo; k <= Half.CountHi; ++k) {
      sum += term;
      term = term * (SampleSize - k) / (k + 1) * odds;
    }
  } else {
    for (int32_t k = Half.CountLo; k <= Half.CountHi; ++k) {
      sum += coef * std::exp(lnS * (SampleSize - k) + lnF * k);
      coef = coef * (SampleSize - k) / (k + 1);
    }
  }
  double result = static_cast<double>(Half.UpperHalf ? sum : 1 - sum);
  return std::clamp(result, 0.0, 1.0);
}

double OrderIIDRV::Random() {
  auto lease = sample_.Borrow();
  std::vector<double>& sample = *lease;
  for (double& draw : sample) draw = Basis->Random();
  // Only the i-th smallest is needed: it lands where a full sort would put it.
  auto ith = sample.begin() + (OrderIndex - 1);
  std::nth_element(sample.begin(), ith, sample.end());
  return *ith;
}

void OrderIIDRV::ReportParameters(ParameterList& list) {
  if (NextIsFree(list)) AddParameterAbove(list, OrderIndex, 1);
  if (NextIsFree(list)) AddParameterAbove(list, SampleSize, OrderIndex);
  Basis->ReportParameters(list);
}

void OrderIIDRV::SetParameters(ParameterList& list) {
  AllOrNoneSet set(*this, list);
  int16_t i = NextIsFree(list) ? SampleCountFrom(TakeParameterAbove(list, 1)) : OrderIndex;
  int16_t n = NextIsFree(list) ? SampleCountFrom(TakeParameterAbove(list, i)) : SampleSize;
  set.Basis(*Basis);
  Init(i, n);
  set.Finish();
}

}  // namespace quorv
