#include "families/derived/truncated_rv.h"

#include <algorithm>
#include <cmath>

#include "families/derived/basis_values.h"
#include "framework/family_registry.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "framework/uniform_rv.h"
#include "numeric/power_of.h"

namespace quorv {
namespace {
}  // namespace

TruncatedRV::TruncatedRV() {
  SetNative({FunctionCode::PDF, FunctionCode::Random, FunctionCode::CDF, FunctionCode::InverseCDF,
             FunctionCode::RawMoment});
}

TruncatedRV::~TruncatedRV() {
  // The basis goes before this object's own members.
  Basis.reset();
}

bool TruncatedRV::Init(double a, double b) {
  BeginInit();
  if (!Basis || !Basis->Initialized) {
    return RefuseUnnamed(WarningLevel::kUndefinedOperation, "Tried to initialize truncated distrib. before its untruncated basis.");
  }
  GenericRV& basis = *Basis;
  // Written so that a NaN bound is refused too.
  double lo = a > basis.Min ? a : basis.Min;
  double hi = b < basis.Max ? b : basis.Max;
  if (!(lo < hi)) return RefuseUnnamed(WarningLevel::kRefusedParameters, "Tried to initialize truncated distrib. with Min >= Max.");
  constexpr const char* kNoProbability = "Tried to initialize truncated distrib. with no probability between Min and Max.";
  int32_t first = 1;
  int32_t count = 0;
  double below = 0;
  double atOrBelowMax = 0;
  if (basis.Continuous == kDiscrete) {
    // The closed interval [lo, hi], narrowed to the basis's first and last
    // values inside it; a bound within rounding of a value takes that value.
    lo = SnappedToValue(basis, lo);
    hi = SnappedToValue(basis, hi);
    first = FirstIndexAtLeast(basis, lo, 1, basis.NValues);
    int32_t last = FirstIndexAtLeast(basis, hi, first, basis.NValues);
    if (last > basis.NValues || basis.IthValue(last) > hi) --last;
    if (last < first) return RefuseUnnamed(WarningLevel::kRefusedParameters, kNoProbability);
    count = last - first + 1;
    lo = basis.IthValue(first);
    hi = basis.IthValue(last);
    below = first > 1 ? basis.CDF(basis.IthValue(first - 1)) : 0;
    atOrBelowMax = basis.CDF(hi);
  } else {
    below = basis.CDF(lo);
    atOrBelowMax = basis.CDF(hi);
  }
  if (!(atOrBelowMax - below > 0)) return RefuseUnnamed(WarningLevel::kRefusedParameters, kNoProbability);

  TMin = lo;
  TMax = hi;
  CDFAtMin = below;
  CDFAtMax = atOrBelowMax;
  FirstBasisIndex = first;
  Continuous = basis.Continuous;
  NValues = basis.Continuous == kDiscrete ? count : basis.NValues;
  Min = TMin;
  Max = TMax;
  Quorv().LastWarning = WarningLevel::kNoWarning;
  return Accept(kTruncatedFamily, {basis.Name, NumberString(TMin), NumberString(TMax)});
}

bool TruncatedRV::LegalValue(double x) {
  if (!(TMin <= x && x <= TMax)) return false;
  if (Continuous == kDiscrete) return IsValueOf(*Basis, x);
  return Continuous == kContinuous || Basis->LegalValue(x);
}

double TruncatedRV::NearestLegal(double x) {
  double inside = std::clamp(x, TMin, TMax);
  if (Continuous == kContinuous) return inside;
  return std::clamp(Basis->NearestLegal(inside), TMin, TMax);
}

double TruncatedRV::IthValue(int32_t i) { return Basis->IthValue(FirstBasisIndex + i - 1); }

double TruncatedRV::Random() {
  if (Inside() < kRejectionMinProbability) return InverseCDF(StdUniform().Random());
  while (true) {
    double r = Basis->Random();
    if (TMin <= r && r <= TMax) return r;
  }
}

// B.PDF/D on the closed interval: a density of 0 at the ends would make the
// integrals that start there converge too early.
long double TruncatedRV::PDF(double x) {
  if (!(TMin <= x && x <= TMax)) return 0;
  return Basis->PDF(x) / Inside();
}

double TruncatedRV::CDF(double x) {
  if (x < TMin) return 0;
  if (x >= TMax) return 1;
  return std::clamp((Basis->CDF(x) - CDFAtMin) / Inside(), 0.0, 1.0);
}

double TruncatedRV::InverseCDF(double p) {
  // The ends exactly, whatever the basis's own quantiles there are worth.
  if (p <= 0) return TMin;
  if (p >= 1) return TMax;
  if (Continuous == kDiscrete) return IthValue(FirstIndexReaching(*this, p));
  GenericRV& basis = *Basis;
  double target = CDFAtMin + Inside() * p;
  double x = std::clamp(basis.InverseCDF(target), TMin, TMax);
  // The cut divides the error of the basis's quantile (an approximation, or
  // a bisection as coarse as 1e-7 of its whole support) by D; one Newton step
  // on the basis's CDF takes it back to that CDF's own accuracy.
  long double density = basis.PDF(x);
  if (Continuous == kContinuous && density > 0) {
    double miss = basis.CDF(x) - target;
    double stepped = std::clamp(static_cast<double>(x - miss / density), TMin, TMax);
    if (std::fabs(basis.CDF(stepped) - target) < std::fabs(miss)) x = stepped;
  }
  return x;
}

double TruncatedRV::RawMoment(int power) {
  if (Continuous != kDiscrete) return Basis->ConditionalRawMoment(TMin, TMax, power);
  long double sum = 0;
  for (int32_t i = 1; i <= NValues; ++i) {
    double x = IthValue(i);
    sum += PowerOf(x, power) * Basis->PDF(x);
  }
  return static_cast<double>(sum / Inside());
}

void TruncatedRV::ReportParameters(ParameterList& list) {
  Basis->ReportParameters(list);
  ReportOwnParameters(list, *OwnParameters());
}

void TruncatedRV::SetParameters(ParameterList& list) {
  Basis->SetParameters(list);
  SetOwnParameters(list);
}

std::optional<std::vector<ParameterSpec>> TruncatedRV::OwnParameters() const {
  // The basis's support as it now stands; the upper bound's range starts at
  // the current lower one.
  return std::vector<ParameterSpec>{{TMin, ParameterRange::kBetween, Basis->Min, Basis->Max},
                                    {TMax, ParameterRange::kBetween, TMin, Basis->Max}};
}

void TruncatedRV::Reinit(std::span<const double> parameters) { Init(parameters[0], parameters[1]); }

}  // namespace quorv
