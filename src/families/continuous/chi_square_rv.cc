/*
 * Serves a chi-square distribution by handing density, CDF, inverse, sampling and raw moments to a
 * gamma member, while mean, variance, skewness and kurtosis come straight from the degrees of
 * freedom. Init has to run before the queries, since it sets up that member and copies its bounds.
 */
#include <cmath>

#include "families/continuous/gamma_family.h"
#include "framework/family_registry.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"

namespace quorv {
namespace {

constexpr double kChiSquareRate = 0.5;

}  // namespace

ChiSquareRV::ChiSquareRV() {
  Continuous = kContinuous;
  Native = GammaPart.Native;  // it computes exactly what its part computes
}

bool ChiSquareRV::Init(int16_t degrees) {
  BeginInit();
  if (degrees <= 0) return Refuse(WarningLevel::kRefusedParameters, "Tried to initialize ChiSquare distribution with df < 1.");
  df = degrees;
  dfReal = degrees;
  // A gamma with shape df/2 and rate 0.5 is the chi-square: 3 degrees give shape 1.5 and mean 1.5
  // / 0.5 = 3, the value Mean returns directly.
  GammaPart.Init(dfReal / 2, kChiSquareRate);
  Min = GammaPart.Min;
  Max = GammaPart.Max;
  return Accept(kChiSquareFamily, {IntegerString(degrees)});
}

long double ChiSquareRV::PDF(double x) { return GammaPart.PDF(x); }
double ChiSquareRV::CDF(double x) { return GammaPart.CDF(x); }
double ChiSquareRV::InverseCDF(double p) { return GammaPart.InverseCDF(p); }
double ChiSquareRV::Random() { return GammaPart.Random(); }
double ChiSquareRV::RawMoment(int power) { return GammaPart.RawMoment(power); }
double ChiSquareRV::Mean() { return dfReal; }
double ChiSquareRV::Variance() { return 2 * dfReal; }
double ChiSquareRV::RelSkewness() { return std::sqrt(8 / dfReal); }
// Adding 3 makes this the plain kurtosis, not the excess: 12 degrees give 4.
double ChiSquareRV::Kurtosis() { return 12 / dfReal + 3; }

std::optional<std::vector<ParameterSpec>> ChiSquareRV::OwnParameters() const {
  return std::vector<ParameterSpec>{{static_cast<double>(df), ParameterRange::kAbove, 1, 0, "Tried to initialize ChiSquare distribution with df > 32767."}};
}

void ChiSquareRV::Reinit(std::span<const double> parameters) { Init(static_cast<int16_t>(parameters[0])); }

}  // namespace quorv
