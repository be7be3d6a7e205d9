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

namespace quorv {
namespace {

constexpr std::array kBounds{ParameterBound::kUnbounded, ParameterBound::kAboveZero, ParameterBound::kAboveZero};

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

}  // namespace

ExGaussianRV::ExGaussianRV() {
  Continuous = kContinuous;
  SetNative({FunctionCode::PDF, FunctionCode::Random, FunctionCode::CDF, FunctionCode::Mean,
             FunctionCode::Variance});
}

bool ExGaussianRV::Init(double mu, double sigma, double rate) {
  ClearCaches();
  if (!(sigma >= 0)) {  // NaN is refused with the same message
    Warn(WarningLevel::kRefusedParameters, "Trying to initialize ExGaussian distrib. with negative standard deviation.");
    return false;
  }
  if (!(rate >= 0)) {
    Warn(WarningLevel::kRefusedParameters, "Trying to initialize ExGaussian distrib. with negative rate.");
    return false;
  }
  if (rate == 0) {  // an exponential part without end
    Warn(WarningLevel::kRefusedParameters, "Trying to initialize ExGaussian distrib. with zero rate.");
    return false;
  }
  return Accept(kExGaussianFamily, "ExGaussian", mu, sigma, rate, rate);
}

bool ExGaussianRV::Accept(FamilyIndex family, const std::string& name, double mu, double sigma, double rate,
                          double nameParameter) {
  double reach = StdNormal().InverseCDF(UpperTailProb()) * sigma;
  double min = mu - reach;
  double max = mu + reach + StdExponential().InverseCDF(UpperTailProb()) / rate;
  double variance = sigma * sigma + 1 / (rate * rate);
  if (!std::isfinite(min) || !std::isfinite(max) || !std::isfinite(variance)) {
    Warn(WarningLevel::kRefusedParameters, "Trying to initialize " + name + " distrib. with parameters whose bounds overflow.");
    return false;
  }
  if (!SupportHasWidth(min, max, name)) return false;
  FamilyCode = family;
  Mu = mu;
  Sigma = sigma;
  Rate = rate;
  Min = min;
  Max = max;
  BuildName(name, {NumberString(mu), NumberString(sigma), NumberString(nameParameter)});
  Initialized = true;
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

void ExGaussianRV::ReportParameters(ParameterList& list) {
  ReportBoundedParameters(list, std::array{Mu, Sigma, Rate}, kBounds);
}

void ExGaussianRV::SetParameters(ParameterList& list) {
  auto [mu, sigma, rate] = TakeBoundedParameters(list, std::array{Mu, Sigma, Rate}, kBounds);
  Init(mu, sigma, rate);
}

}  // namespace quorv
