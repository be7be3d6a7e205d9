#include <cfloat>
#include <cmath>
#include <limits>

#include "families/continuous/closed_forms.h"
#include "families/continuous/location_scale_family.h"
#include "framework/exponential_rv.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "language/family_table.h"

namespace quorv {
namespace {

constexpr std::array kBounds{ParameterBound::kAboveZero, ParameterBound::kAboveZero, ParameterBound::kUnbounded};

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
  Warn(5, message);
  return std::numeric_limits<double>::infinity();
}

}  // namespace

WeibullRV::WeibullRV() {
  Continuous = kContinuous;
  SetNative({FunctionCode::PDF, FunctionCode::CDF, FunctionCode::InverseCDF, FunctionCode::Random,
             FunctionCode::Mean, FunctionCode::Variance});
}

bool WeibullRV::Init(double scale, double power, double origin) {
  ClearCaches();
  if (!(scale > 0 && power > 0)) {  // NaN is refused with the same message
    Warn(3, "Tried to initialize Weibull with Scale &/or Power <= 0.");
    return false;
  }
  // A tiny Power stretches the far quantile beyond every double.
  long double max = WeibullQuantile(scale, power, origin, UpperTailProb());
  if (!(std::fabs(max) <= DBL_MAX)) {
    Warn(3, "Tried to initialize Weibull with a Power too small for its Scale: the upper bound overflows.");
    return false;
  }
  FamilyCode = kWeibullFamily;
  Scale = scale;
  Power = power;
  Origin = origin;
  Min = origin;
  Max = static_cast<double>(max);
  BuildName("Weibull", {NumberString(scale), NumberString(power), NumberString(origin)});
  Initialized = true;
  return true;
}

long double WeibullRV::PDF(double x) {
  if (x < Origin) return 0;
  long double w = (static_cast<long double>(x) - Origin) / Scale;
  // At Origin the density is 0 for Power > 1, 1/Scale for Power = 1 and
  // infinite below 1, where 0 is given as at the origin of RNGamma.
  if (w == 0) return Power == 1 ? 1 / static_cast<long double>(Scale) : 0;
  long double lnW = std::log(w);
  long double wToPower = SaturatingPower(w, Power);
  return std::exp(std::log(static_cast<long double>(Power) / Scale) + (Power - 1) * lnW - wToPower);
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

// Origin + Scale·Gamma(1 + 1/P) and Scale^2·(Gamma(1 + 2/P) - Gamma(1 + 1/P)^2).
// The variance is formed as Gamma(1 + 1/P)^2·expm1(lnGamma(1 + 2/P) - 2 lnGamma(1 + 1/P)):
// for a large Power the two gammas agree to about 1/P^2, which the plain
// difference would lose.
double WeibullRV::Mean() {
  long double lnGamma1 = std::lgamma(1 + 1 / static_cast<long double>(Power));
  return Representable(Origin + Scale * std::exp(lnGamma1), "Weibull mean too large to represent.");
}

double WeibullRV::Variance() {
  long double inverse = 1 / static_cast<long double>(Power);
  long double lnGamma1 = std::lgamma(1 + inverse);
  long double lnGamma2 = std::lgamma(1 + 2 * inverse);
  long double scale = Scale;
  long double variance = scale * scale * std::exp(2 * lnGamma1) * std::expm1(lnGamma2 - 2 * lnGamma1);
  return Representable(variance, "Weibull variance too large to represent.");
}

void WeibullRV::ReportParameters(ParameterList& list) {
  ReportBoundedParameters(list, std::array{Scale, Power, Origin}, kBounds);
}

void WeibullRV::SetParameters(ParameterList& list) {
  auto [scale, power, origin] = TakeBoundedParameters(list, std::array{Scale, Power, Origin}, kBounds);
  Init(scale, power, origin);
}

}  // namespace quorv
