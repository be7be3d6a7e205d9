#include <algorithm>
#include <cmath>
#include <string>

#include "families/continuous/closed_forms.h"
#include "families/continuous/exponential_sum_family.h"
#include "framework/exponential_rv.h"
#include "framework/messages.h"
#include "framework/normal_rv.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "framework/uniform_rv.h"
#include "framework/family_registry.h"
#include "numeric/mills_ratio.h"
#include "numeric/monotone_noise.h"

namespace quorv {
namespace {

/// The standard normal density in extended precision.
long double StandardNormalDensity(long double z) { return std::exp(-z * z / 2) / Quorv().SqrtTwoPi; }

/// e^((σλ)²/2 - λ·(x - μ))·Φ(z - σλ) with z = (x - μ)/σ: the exponential
/// part's correction to the normal CDF, and the density divided by λ. With
/// w = σλ - z it equals φ(z)·R(w), R the Mills ratio. Where w is large, Φ(-w)
/// underflows (and is cut to 0 by the normal's bounds) while the exponential
/// overflows, so that form is used there; elsewhere the product as it stands,
/// whose exponent is then at most w²/2.
long double ExponentialCorrection(long double z, long double spread) {
  long double w = spread - z;
  if (w > kMillsRatioLowest) return StandardNormalDensity(z) * MillsRatio(w);
  long double tail = StdNormal().CDF(static_cast<double>(-w));
  if (tail == 0) return 0;
  return tail * std::exp(spread * spread / 2 - spread * z);
}

/// How far the computed CDF strays from a non-decreasing function. The normal
/// integral's two forms meet at 1.28 with a step of 1.4e-12; in the
/// correction's tail Φ(-w) that step falls the way the CDF rises, scaled by
/// e^(σλ·w - (σλ)²/2), at most e^0.82 (σλ = w = 1.28): 3.2e-12. Dense scans
/// of σλ from 1e-4 to 150 (cdf_noise_measure, with runs of neighbouring
/// doubles at w = 5, w = 1.28 and z = ±1.28) found no larger fall than
/// 3.1e-12; the switch to the Mills ratio at w = 5 falls by at most 1.7e-13
/// and rounding by a few 1e-16. The bound is about three times the largest.
constexpr MonotoneNoise kExGaussianCdfNoise{1e-11, 0};

}  // namespace

ExGaussianRV::ExGaussianRV() {
  Continuous = kContinuous;
  SetNative({FunctionCode::PDF, FunctionCode::Random, FunctionCode::CDF, FunctionCode::Mean,
             FunctionCode::Variance});
  CDFNoise = kExGaussianCdfNoise;
}

bool ExGaussianRV::Init(double mu, double sigma, double rate) {
  BeginInit();
  if (!(sigma >= 0)) {  // NaN is refused with the same message
    return Refuse(WarningLevel::kRefusedParameters, "Trying to initialize ExGaussian distrib. with negative standard deviation.");
  }
  if (!(rate >= 0)) return Refuse(WarningLevel::kRefusedParameters, "Trying to initialize ExGaussian distrib. with negative rate.");
  if (rate == 0) {  // an exponential part without end
    return Refuse(WarningLevel::kRefusedParameters, "Trying to initialize ExGaussian distrib. with zero rate.");
  }
  if (!StoreWithBounds(kExGaussianFamily, mu, sigma, rate)) return false;
  return Accept(kExGaussianFamily, {NumberString(mu), NumberString(sigma), NumberString(rate)});
}

bool ExGaussianRV::StoreWithBounds(FamilyIndex family, double mu, double sigma, double rate) {
  double reach = StdNormal().InverseCDF(UpperTailProb()) * sigma;
  double min = mu - reach;
  double max = mu + reach + StdExponential().InverseCDF(UpperTailProb()) / rate;
  double variance = sigma * sigma + 1 / (rate * rate);
  const std::string name(FamilyName(family));
  if (!std::isfinite(min) || !std::isfinite(max) || !std::isfinite(variance)) {
    return Refuse(WarningLevel::kRefusedParameters, "Trying to initialize " + name + " distrib. with parameters whose bounds overflow.");
  }
  if (auto refusal = SpreadRefusal(min, max, name)) return Refuse(WarningLevel::kRefusedParameters, *refusal);
  Mu = mu;
  Sigma = sigma;
  Rate = rate;
  Min = min;
  Max = max;
  return true;
}

long double ExGaussianRV::PDF(double x) {
  if (x < Min) return 0;  // below Min the normal part is cut off, as the CDF is
  if (IsShiftedExponential()) {
    if (x > Max) return 0;
    return Rate * std::exp(-static_cast<long double>(Rate) * (x - Mu));
  }
  long double z = (static_cast<long double>(x) - Mu) / Sigma;
  if (IsNormal()) return StdNormal().PDF(static_cast<double>(z)) / Sigma;  // cut at Max as the normal's
  return Rate * ExponentialCorrection(z, static_cast<long double>(Sigma) * Rate);
}

double ExGaussianRV::CDF(double x) {
  if (IsShiftedExponential()) {
    if (x <= Min) return 0;
    if (x >= Max) return 1;
    return -std::expm1(-Rate * (x - Mu));
  }
  double z = (x - Mu) / Sigma;
  double normal = StdNormal().CDF(z);
  if (IsNormal() || normal == 0) return normal;
  long double cdf = normal - ExponentialCorrection(z, static_cast<long double>(Sigma) * Rate);
  return static_cast<double>(std::clamp(cdf, 0.0L, 1.0L));
}

double ExGaussianRV::Random() {
  double normal = StdNormal().Random();  // drawn first
  double u = StdUniform().Random();
  double exponential = u > 0 ? -std::log(u) / Rate : 0;  // 0 for a deviate of 0, as the exponential's
  return normal * Sigma + Mu + exponential;
}

double ExGaussianRV::Mean() { return 1 / Rate + Mu; }
double ExGaussianRV::Variance() { return Sigma * Sigma + 1 / (Rate * Rate); }

std::optional<std::vector<ParameterSpec>> ExGaussianRV::OwnParameters() const {
  return std::vector<ParameterSpec>{{Mu, ParameterRange::kAny}, {Sigma, ParameterRange::kAbove, 0}, {Rate, ParameterRange::kAbove, 0}};
}

void ExGaussianRV::Reinit(std::span<const double> parameters) { Init(parameters[0], parameters[1], parameters[2]); }

}  // namespace quorv
