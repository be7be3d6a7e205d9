#include <cmath>
#include <numbers>

#include "families/continuous/closed_forms.h"
#include "families/continuous/location_scale_family.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "framework/spread.h"
#include "framework/family_registry.h"

namespace quorv {
namespace {

// The shape measures do not depend on Sigma: 2·sqrt(pi)·(pi - 3) / (4 - pi)^1.5
// and (32 - 3 pi^2) / (4 - pi)^2, to six figures.
constexpr double kRelSkewness = 0.631111;
constexpr double kKurtosis = 3.24509;

/// Sigma·sqrt(ln(1 / (1 - p)^2)), formed as Sigma·sqrt(-2 ln(1 - p)) so that a
/// small p keeps its digits.
double RayleighQuantile(double sigma, double p) { return sigma * std::sqrt(-2 * std::log1p(-p)); }

}  // namespace

RayleighRV::RayleighRV() {
  Continuous = kContinuous;
  SetNative({FunctionCode::PDF, FunctionCode::CDF, FunctionCode::InverseCDF, FunctionCode::Mean,
             FunctionCode::Variance, FunctionCode::RelSkewness, FunctionCode::Kurtosis});
}

bool RayleighRV::Init(double sigma) {
  BeginInit();
  if (!(sigma > 0)) return Refuse(WarningLevel::kRefusedParameters, "Trying to initialize Rayleigh distrib. with negative Sigma.");
  Sigma = sigma;
  SigmaSq = sigma * sigma;
  Max = RayleighQuantile(sigma, UpperTailProb());
  Min = RayleighQuantile(sigma, LowerTailProb());
  return Accept(kRayleighFamily, {NumberString(sigma)});
}

// Both work with z = x / Sigma: x^2 / Sigma^2 would overflow or vanish for a
// Sigma far from 1 where z^2 does not.
long double RayleighRV::PDF(double x) {
  if (x < Min || x > Max) return 0;
  long double z = static_cast<long double>(x) / Sigma;
  return z / Sigma * std::exp(-z * z / 2);
}

double RayleighRV::CDF(double x) {
  if (x <= Min) return 0;
  if (x >= Max) return 1;
  double z = x / Sigma;
  return -std::expm1(-z * z / 2);  // 1 - e^(-z^2/2), exact near 0
}

double RayleighRV::InverseCDF(double p) {
  // From UpperTailProb on the answer is Max, which is the formula's value there.
  return ClosedFormInverse(p, "Rayleigh", 0, Max, [this](double q) { return RayleighQuantile(Sigma, q); });
}

double RayleighRV::Mean() { return std::sqrt(std::numbers::pi / 2) * Sigma; }
double RayleighRV::Variance() { return (2 - std::numbers::pi / 2) * SigmaSq; }
double RayleighRV::SD() { return StandardDeviation(Variance(), std::sqrt(2 - std::numbers::pi / 2) * Sigma); }
double RayleighRV::RelSkewness() { return kRelSkewness; }
double RayleighRV::Kurtosis() { return kKurtosis; }

std::optional<std::vector<ParameterSpec>> RayleighRV::OwnParameters() const {
  return std::vector<ParameterSpec>{{Sigma, ParameterRange::kAbove, 0}};
}

void RayleighRV::Reinit(std::span<const double> parameters) { Init(parameters[0]); }

}  // namespace quorv
