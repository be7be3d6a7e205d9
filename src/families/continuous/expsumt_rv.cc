#include <algorithm>
#include <cmath>

#include "families/continuous/closed_forms.h"
#include "families/continuous/exponential_sum_family.h"
#include "framework/exponential_rv.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "framework/family_registry.h"

namespace quorv {
namespace {

// Below this Rate1·Cutoff the truncated part is nearly uniform and its
// moments come from their series, where the closed forms cancel.
constexpr long double kNearlyUniform = 1e-3L;

}  // namespace

ExpSumTRV::ExpSumTRV() {
  Continuous = kContinuous;
  SetNative({FunctionCode::PDF, FunctionCode::CDF, FunctionCode::Mean, FunctionCode::Variance});
}

bool ExpSumTRV::Init(double rate1, double rate2, double cutoff) {
  BeginInit();
  // Equal rates are moved apart before the checks; the name shows the moved rate.
  if (rate1 == rate2) rate1 += LowerTailProb();
  if (!(rate1 > 0 && rate2 > 0 && cutoff > 0)) {  // NaN is refused with the same message
    return Refuse(WarningLevel::kRefusedParameters, "Trying to initialize ExpSumT distrib. with negative rate or cutoff.");
  }
  // The sum lies below Cutoff plus the far quantile of the second part, and
  // below the far quantile of the untruncated sum (the truncated part is
  // smaller than the whole exponential); the nearer of the two keeps the
  // searches for the bounds within the distribution's own scale.
  double farExponential = StdExponential().InverseCDF(UpperTailProb());
  double provisionalMax = std::min(cutoff + farExponential / rate2, (1 / rate1 + 1 / rate2) * farExponential);
  if (auto refusal = FarBoundRefusal(provisionalMax, "ExpSumT")) return Refuse(WarningLevel::kRefusedParameters, *refusal);
  Rate1 = rate1;
  Rate2 = rate2;
  Cutoff = cutoff;
  TruncNorm = 1 / -std::expm1(-Rate1 * Cutoff);
  // Rate1·TruncNorm·(e^(-Rate2·Cutoff) - e^(-Rate1·Cutoff))/(Rate1 - Rate2):
  // the probability beyond Cutoff, without the exponential that overflows
  // when Rate1 < Rate2 and Cutoff is large.
  TailCoef = Rate1 * TruncNorm * ExpDifferenceQuotient(Rate1, Rate2, Cutoff);
  Min = LowerTailProb();
  Max = provisionalMax;
  Min = GenericRV::InverseCDF(LowerTailProb());
  Max = GenericRV::InverseCDF(UpperTailProb());
  return Accept(kExpSumTFamily, {NumberString(rate1), NumberString(rate2), NumberString(cutoff)});
}

long double ExpSumTRV::PDF(double x) {
  if (!(x >= Min && x <= Max)) return 0;  // NaN too
  if (x > Cutoff) return Rate2 * TailCoef * std::exp(-Rate2 * (x - Cutoff));
  return TruncNorm * Rate1 * Rate2 * ExpDifferenceQuotient(Rate1, Rate2, x);
}

double ExpSumTRV::CDF(double x) {
  if (x <= Min) return 0;
  if (x >= Max) return 1;
  if (x > Cutoff) return static_cast<double>(1 - TailCoef * std::exp(-Rate2 * (x - Cutoff)));
  // TruncNorm·((1 - e^(-Rate1·x)) - Rate1·(e^(-Rate2·x) - e^(-Rate1·x))/(Rate1 - Rate2))
  long double cdf = TruncNorm * (-std::expm1(-Rate1 * x) - Rate1 * ExpDifferenceQuotient(Rate1, Rate2, x));
  return static_cast<double>(std::clamp(cdf, 0.0L, 1.0L));  // rounding may dip below 0 near 0
}

// The exponential truncated to [0, c], u = Rate1·c: mean 1/Rate1 - c·e^-u/(1 - e^-u)
// and variance 1/Rate1^2 - c^2·e^-u/(1 - e^-u)^2, written in e^-u so that a large u
// cannot overflow.
double ExpSumTRV::Mean() {
  long double u = Rate1 * Cutoff;
  long double truncated = u < kNearlyUniform ? Cutoff * (0.5L - u / 12)
                                             : 1 / Rate1 - Cutoff * std::exp(-u) / -std::expm1(-u);
  return static_cast<double>(truncated + 1 / Rate2);
}

double ExpSumTRV::Variance() {
  long double u = Rate1 * Cutoff;
  long double share = std::expm1(-u);
  long double truncated = u < kNearlyUniform ? Cutoff * Cutoff * (1.0L / 12 - u * u / 240)
                                             : 1 / (Rate1 * Rate1) - Cutoff * Cutoff * std::exp(-u) / (share * share);
  return static_cast<double>(truncated + 1 / (Rate2 * Rate2));
}

std::optional<std::vector<ParameterSpec>> ExpSumTRV::OwnParameters() const {
  return std::vector<ParameterSpec>{{static_cast<double>(Rate1), ParameterRange::kAbove, 0}, {static_cast<double>(Rate2), ParameterRange::kAbove, 0},
      {static_cast<double>(Cutoff), ParameterRange::kAbove, 0}};
}

void ExpSumTRV::Reinit(std::span<const double> parameters) { Init(parameters[0], parameters[1], parameters[2]); }

}  // namespace quorv
