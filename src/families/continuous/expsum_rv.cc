#include <algorithm>
#include <cmath>

#include "families/continuous/closed_forms.h"
#include "families/continuous/exponential_sum_family.h"
#include "framework/active_random_source.h"
#include "framework/exponential_rv.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "framework/family_registry.h"

namespace quorv {
namespace {

}  // namespace

ExpSumRV::ExpSumRV() {
  Continuous = kContinuous;
  SetNative({FunctionCode::PDF, FunctionCode::Random, FunctionCode::CDF, FunctionCode::Mean,
             FunctionCode::Variance});
}

bool ExpSumRV::Init(double rate1, double rate2) {
  BeginInit();
  // Equal rates are moved apart before any check; the name shows the moved rate.
  if (rate1 == rate2) rate1 += LowerTailProb();
  if (!(rate1 > 0 && rate2 > 0)) {  // NaN is refused with the same message
    return Refuse(WarningLevel::kRefusedParameters, "Trying to initialize ExpSum distrib. with negative rate.");
  }
  // The sum lies below (1/Rate1 + 1/Rate2) times the far exponential
  // quantile with at least the probability UpperTailProb.
  double provisionalMax = (1 / rate1 + 1 / rate2) * StdExponential().InverseCDF(UpperTailProb());
  if (auto refusal = FarBoundRefusal(provisionalMax, "ExpSum")) return Refuse(WarningLevel::kRefusedParameters, *refusal);
  Rate1 = rate1;
  Rate2 = rate2;
  Min = LowerTailProb();  // the probability itself, as for the exponential
  Max = provisionalMax;
  Max = GenericRV::InverseCDF(UpperTailProb());
  return Accept(kExpSumFamily, {NumberString(rate1), NumberString(rate2)});
}

long double ExpSumRV::PDF(double x) {
  if (x < Min || x > Max) return 0;
  // Rate1·Rate2·(e^(-Rate1·x) - e^(-Rate2·x))/(Rate2 - Rate1)
  return Rate1 * Rate2 * ExpDifferenceQuotient(Rate1, Rate2, x);
}

double ExpSumRV::CDF(double x) {
  if (x <= Min) return 0;
  if (x >= Max) return 1;
  // 1 - (Rate2·e^(-Rate1·x) - Rate1·e^(-Rate2·x))/(Rate2 - Rate1), with the
  // difference of exponentials written as a stable quotient.
  long double low = std::min(Rate1, Rate2);
  long double cdf = -std::expm1(-low * x) - low * ExpDifferenceQuotient(Rate1, Rate2, x);
  return static_cast<double>(std::clamp(cdf, 0.0L, 1.0L));  // rounding may dip below 0 near Min
}

double ExpSumRV::Random() {
  RandomSource& source = ActiveRandomSource();
  long double u1 = source.UniformReal63();
  long double u2 = source.UniformReal63();
  if (u1 == 0 || u2 == 0) return 0;
  return static_cast<double>(-std::log(u1) / Rate1 - std::log(u2) / Rate2);
}

double ExpSumRV::Mean() { return static_cast<double>(1 / Rate1 + 1 / Rate2); }
double ExpSumRV::Variance() { return static_cast<double>(1 / (Rate1 * Rate1) + 1 / (Rate2 * Rate2)); }

std::optional<std::vector<ParameterSpec>> ExpSumRV::OwnParameters() const {
  return std::vector<ParameterSpec>{{static_cast<double>(Rate1), ParameterRange::kAbove, 0}, {static_cast<double>(Rate2), ParameterRange::kAbove, 0}};
}

void ExpSumRV::Reinit(std::span<const double> parameters) { Init(parameters[0], parameters[1]); }

}  // namespace quorv
