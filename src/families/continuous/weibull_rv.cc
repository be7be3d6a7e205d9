#include <cfloat>
#include <cmath>
#include <limits>

#include "families/continuous/closed_forms.h"
#include "families/continuous/location_scale_family.h"
#include "framework/exponential_rv.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "numeric/lgamma_value.h"
#include "framework/spread.h"
#include "framework/family_registry.h"

namespace quorv {
namespace {

/// Origin + Scale·(-ln(1 - p))^(1/Power) for 0 < p < 1, in extended precision;
/// infinite where it leaves the range of a double.
long double WeibullQuantile(double scale, double power, double origin, double p) {
  long double exponential = -std::log1p(-static_cast<long double>(p));
  return origin + scale * SaturatingPower(exponential, 1 / static_cast<long double>(power));
}

/// A moment that does not fit in a double is reported as too large (level 5)
/// and given as infinity.
double Representable(long double value, const char* message) {
  if (std::fabs(value) <= DBL_MAX) return static_cast<double>(value);
  Warn(WarningLevel::kUndefinedMeasure, message);
  return std::numeric_limits<double>::infinity();
}

}  // namespace

WeibullRV::WeibullRV() {
  Continuous = kContinuous;
  SetNative({FunctionCode::PDF, FunctionCode::CDF, FunctionCode::InverseCDF, FunctionCode::Random,
             FunctionCode::Mean, FunctionCode::Variance, FunctionCode::RelSkewness, FunctionCode::Kurtosis});
}

bool WeibullRV::Init(double scale, double power, double origin) {
  BeginInit();
  if (!(scale > 0 && power > 0)) {  // NaN is refused with the same message
    return Refuse(WarningLevel::kRefusedParameters, "Tried to initialize Weibull with Scale &/or Power <= 0.");
  }
  // A tiny Power stretches the far quantile beyond every double.
  long double max = WeibullQuantile(scale, power, origin, UpperTailProb());
  if (!(std::fabs(max) <= DBL_MAX)) {
    return Refuse(WarningLevel::kRefusedParameters,
                  "Tried to initialize Weibull with a Power too small for its Scale: the upper bound overflows.");
  }
  // Random maps the largest exponential deviate, which lies beyond the upper
  // bound, through the same power: it must stay a double too.
  long double largestDraw =
      origin + scale * SaturatingPower(kLargestExponentialDeviate, 1 / static_cast<long double>(power));
  if (!(std::fabs(largestDraw) <= DBL_MAX)) {
    return Refuse(WarningLevel::kRefusedParameters,
                  "Tried to initialize Weibull with its largest draw, Origin + Scale * 43.67^(1/Power), above 1.8e308.");
  }
  if (auto refusal = SpreadRefusal(origin, static_cast<double>(max), "Weibull")) {
    return Refuse(WarningLevel::kRefusedParameters, *refusal);
  }
  Scale = scale;
  Power = power;
  Origin = origin;
  LnDensityScale = std::log(static_cast<long double>(power) / scale);
  Min = origin;
  Max = static_cast<double>(max);
  return Accept(kWeibullFamily, {NumberString(scale), NumberString(power), NumberString(origin)});
}

long double WeibullRV::PDF(double x) {
  if (x < Origin) return 0;
  long double w = (static_cast<long double>(x) - Origin) / Scale;
  // At Origin the density is 0 for Power > 1, 1/Scale for Power = 1 and
  // infinite below 1, where 0 is given as at the origin of RNGamma.
  if (w == 0) return Power == 1 ? 1 / static_cast<long double>(Scale) : 0;
  long double lnW = std::log(w);
  long double wToPower = SaturatingPower(w, Power);
  return std::exp(LnDensityScale + (Power - 1) * lnW - wToPower);
}

double WeibullRV::CDF(double x) {
  if (!(x > Origin)) return 0;
  long double w = (static_cast<long double>(x) - Origin) / Scale;
  return static_cast<double>(-std::expm1(-SaturatingPower(w, Power)));  // 1 - e^(-w^P), exact near Origin
}

double WeibullRV::InverseCDF(double p) {
  return ClosedFormInverse(p, "Weibull", Origin, Max,
                           [this](double q) { return WeibullQuantile(Scale, Power, Origin, q); });
}

double WeibullRV::Random() {
  long double e = StdExponential().Random();  // 0 for a uniform deviate of 0
  return static_cast<double>(Origin + Scale * SaturatingPower(e, 1 / static_cast<long double>(Power)));
}

// The moments of (X - Origin)/Scale are the gammas G_k = Gamma(1 + k/P). For a
// large Power they all lie near 1 and the central moments are small
// differences of them, so each is written through e_k = G_k / G_1^k - 1 =
// expm1(lnGamma(1 + k/P) - k lnGamma(1 + 1/P)), which keeps those digits:
// mu2 = G_1^2 e_2, mu3 = G_1^3 (e_3 - 3 e_2), mu4 = G_1^4 (e_4 - 4 e_3 + 6 e_2).
double WeibullRV::Mean() {
  return Representable(Origin + Scale * std::exp(LnGammaOfPower(1)), "Weibull mean too large to represent.");
}

double WeibullRV::Variance() {
  long double scale = Scale * std::exp(LnGammaOfPower(1));
  return Representable(scale * scale * RatioExcess(2), "Weibull variance too large to represent.");
}

double WeibullRV::SD() {
  // The variance in extended precision cannot overflow; only its double can.
  long double scale = Scale * std::exp(LnGammaOfPower(1));
  long double e2 = RatioExcess(2);
  return StandardDeviation(static_cast<double>(scale * scale * e2),
                           Representable(scale * std::sqrt(e2), "Weibull SD too large to represent."));
}

double WeibullRV::RelSkewness() {
  long double e2 = RatioExcess(2);
  return Representable((RatioExcess(3) - 3 * e2) / (e2 * std::sqrt(e2)), "Weibull skewness too large to represent.");
}

double WeibullRV::Kurtosis() {
  long double e2 = RatioExcess(2);
  return Representable((RatioExcess(4) - 4 * RatioExcess(3) + 6 * e2) / (e2 * e2),
                       "Weibull kurtosis too large to represent.");
}

long double WeibullRV::LnGammaOfPower(int k) const { return LgammaValue(1 + k / static_cast<long double>(Power)); }

long double WeibullRV::RatioExcess(int k) const { return std::expm1(LnGammaOfPower(k) - k * LnGammaOfPower(1)); }

std::optional<std::vector<ParameterSpec>> WeibullRV::OwnParameters() const {
  return std::vector<ParameterSpec>{{Scale, ParameterRange::kAbove, 0}, {Power, ParameterRange::kAbove, 0}, {Origin, ParameterRange::kAny}};
}

void WeibullRV::Reinit(std::span<const double> parameters) { Init(parameters[0], parameters[1], parameters[2]); }

}  // namespace quorv
