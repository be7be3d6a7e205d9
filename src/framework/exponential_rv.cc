#include "framework/family_registry.h"
#include "framework/exponential_rv.h"

#include <cmath>

#include "framework/active_random_source.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "framework/spread.h"

namespace quorv {
namespace {

constexpr double kRelSkewness = 2;
constexpr double kKurtosis = 9;
// Up to this rate the support starts at 1e-8 itself, which cuts Rate * 1e-8 of the mass.
constexpr double kFastestRateFromTheProbability = 100;

}  // namespace

ExponentialRV::ExponentialRV() {
  Continuous = kContinuous;
  SetNative({FunctionCode::Random, FunctionCode::PDF, FunctionCode::CDF, FunctionCode::InverseCDF,
             FunctionCode::Mean, FunctionCode::Variance, FunctionCode::RelSkewness, FunctionCode::Kurtosis});
}

bool ExponentialRV::Init(double rate) {
  BeginInit();
  if (!(rate > 0)) {  // a rate of 0 (or NaN) is refused with the same message
    return Refuse(WarningLevel::kRefusedParameters, "Trying to initialize Exponential distrib. with negative rate.");
  }
  // The support's far end is 18.4 / 43.67 of the largest draw.
  if (!std::isfinite(kLargestExponentialDeviate / rate)) {
    return Refuse(WarningLevel::kRefusedParameters, "Trying to initialize Exponential distrib. with its largest draw, 43.67 / Rate, above 1.8e308.");
  }
  const double highest = static_cast<double>(-std::log(1 - Quorv().Constants.UpperTailProb) / rate);
  Rate = rate;
  // The probability itself, not a quantile, while that cuts at most 1e-6 of
  // the mass. A faster rate puts more of it below 1e-8 (at rate 1e8, 63%), and
  // a CDF of 0 there would be plainly wrong: its support starts at the
  // quantile of that probability instead.
  Min = rate <= kFastestRateFromTheProbability ? LowerTailProb() : -std::log1p(-LowerTailProb()) / rate;
  Max = highest;
  return Accept(kExponentialFamily, {NumberString(rate)});
}

double ExponentialRV::Random() {
  long double u = ActiveRandomSource().UniformReal63();
  if (u == 0) return 0;
  return static_cast<double>(-std::log(u) / Rate);
}

long double ExponentialRV::PDF(double x) {
  if (x < Min || x > Max) return 0;
  return Rate * std::exp(-static_cast<long double>(Rate) * x);
}

double ExponentialRV::CDF(double x) {
  if (x <= Min) return 0;
  if (x >= Max) return 1;
  return -std::expm1(-Rate * x);  // 1 - exp(-Rate x) without cancellation near 0
}

double ExponentialRV::InverseCDF(double p) {
  if (!(p < UpperTailProb())) return Max;
  return -std::log1p(-p) / Rate;  // -ln(1 - p) / Rate, exact for small p too
}

double ExponentialRV::Mean() { return 1 / Rate; }
double ExponentialRV::Variance() { return 1 / (Rate * Rate); }
double ExponentialRV::SD() { return StandardDeviation(Variance(), 1 / Rate); }
double ExponentialRV::RelSkewness() { return kRelSkewness; }
double ExponentialRV::Kurtosis() { return kKurtosis; }

std::optional<std::vector<ParameterSpec>> ExponentialRV::OwnParameters() const {
  return std::vector<ParameterSpec>{{Rate, ParameterRange::kAbove, 0}};
}

void ExponentialRV::Reinit(std::span<const double> parameters) { Init(parameters[0]); }

}  // namespace quorv
