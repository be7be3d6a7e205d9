#include <cmath>
#include <limits>
#include <numbers>

#include "families/continuous/closed_forms.h"
#include "families/continuous/location_scale_family.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "framework/family_registry.h"

namespace quorv {
namespace {

/// L + S·sin(a)/cos(a) with a = (p - 0.5)·pi.
double CauchyQuantile(double location, double scale, double p) {
  double a = (p - 0.5) * std::numbers::pi;
  return location + scale * std::sin(a) / std::cos(a);
}

}  // namespace

CauchyRV::CauchyRV() {
  Continuous = kContinuous;
  SetNative({FunctionCode::PDF, FunctionCode::CDF, FunctionCode::InverseCDF, FunctionCode::Mean,
             FunctionCode::Variance, FunctionCode::RelSkewness, FunctionCode::Kurtosis});
}

bool CauchyRV::Init(double location, double scale) {
  BeginInit();
  if (!(scale > 0)) return Refuse(WarningLevel::kRefusedParameters, "Trying to initialize Cauchy distrib. with negative/zero scale.");
  double min = CauchyQuantile(location, scale, 1 - UpperTailProb());
  double max = CauchyQuantile(location, scale, UpperTailProb());
  if (auto refusal = SpreadRefusal(min, max, "Cauchy")) return Refuse(WarningLevel::kRefusedParameters, *refusal);
  Location = location;
  Scale = scale;
  DensityCoef = std::numbers::inv_pi / scale;
  Min = min;
  Max = max;
  return Accept(kCauchyFamily, {NumberString(location), NumberString(scale)});
}

long double CauchyRV::PDF(double x) {
  long double z = (static_cast<long double>(x) - Location) / Scale;
  return DensityCoef / (z * z + 1);
}

double CauchyRV::CDF(double x) { return std::atan((x - Location) / Scale) * std::numbers::inv_pi + 0.5; }

double CauchyRV::InverseCDF(double p) {
  // At p = 0 and 1 the tangent is infinite; in doubles it would come out as
  // about +-1.6e16, a finite value far outside the support.
  return ClosedFormInverse(p, "Cauchy", Min, Max, [this](double q) { return CauchyQuantile(Location, Scale, q); });
}

// The integrals that define the moments diverge; the mean is taken as the
// centre of symmetry, as for every symmetric family here.
double CauchyRV::Mean() { return Location; }

double CauchyRV::Variance() {
  Warn(WarningLevel::kUndefinedMeasure, "Cauchy variance is infinite.");
  return std::numeric_limits<double>::infinity();
}

double CauchyRV::RelSkewness() {
  Warn(WarningLevel::kUndefinedMeasure, "Cauchy skewness undefined.");
  return 0;
}

double CauchyRV::Kurtosis() {
  Warn(WarningLevel::kUndefinedMeasure, "Cauchy kurtosis undefined.");
  return 0;
}

std::optional<std::vector<ParameterSpec>> CauchyRV::OwnParameters() const {
  return std::vector<ParameterSpec>{{Location, ParameterRange::kAny}, {Scale, ParameterRange::kAbove, 0}};
}

void CauchyRV::Reinit(std::span<const double> parameters) { Init(parameters[0], parameters[1]); }

}  // namespace quorv
