/*
 * Symmetric triangular distribution on an interval, with closed forms for its density,
 * distribution function, quantile and moments. Init checks the range before it stores the
 * parameters, then derives the peak position and the slope. CDF turns PDF's height at x into a
 * triangle's area, and InverseCDF solves the same area for x, each measuring from the end on x's
 * side of the peak.
 */
#include <cmath>

#include "families/continuous/triangular_family.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "framework/uniform_rv.h"
#include "framework/family_registry.h"

namespace quorv {
namespace {

constexpr long double kVarianceDivisor = 24;  // the variance is (Max - Min)²/24
constexpr double kRelSkewness = 0;
constexpr double kKurtosis = 2.4;

}  // namespace

TriangularRV::TriangularRV() {
  Continuous = kContinuous;
  SetNative({FunctionCode::PDF, FunctionCode::CDF, FunctionCode::InverseCDF, FunctionCode::Mean,
             FunctionCode::Variance, FunctionCode::RelSkewness, FunctionCode::Kurtosis, FunctionCode::Random});
}

bool TriangularRV::Init(double min, double max) {
  BeginInit();
  if (!(min < max)) {  // NaN is refused with the same message
    return Refuse(WarningLevel::kRefusedParameters, "Trying to initialize Triangular distrib. with Min >= Max.");
  }
  long double width = static_cast<long double>(max) - min;  // exact enough for any two doubles
  if (auto refusal = TriangleVarianceRefusal(width * width / kVarianceDivisor, "Triangular")) {
    return Refuse(WarningLevel::kRefusedParameters, *refusal);
  }
  Low = min;
  High = max;
  Mid = static_cast<double>((static_cast<long double>(min) + max) / 2);
  // Makes the total area 1: on [0, 4] the slope is 4 / 16 = 0.25 and the peak height 0.5.
  Slope = 4 / (width * width);
  Min = min;
  Max = max;
  return Accept(kTriangularFamily, {NumberString(min), NumberString(max)});
}

long double TriangularRV::PDF(double x) {
  if (x <= Low || x >= High) return 0;
  if (x > Mid) return (static_cast<long double>(High) - x) * Slope;
  return Slope * (static_cast<long double>(x) - Low);
}

double TriangularRV::CDF(double x) {
  if (x <= Low) return 0;
  if (x >= High) return 1;
  long double f = PDF(x);
  // Subtracts the small triangle above x: on [0, 4], x = 3 has f = 0.25, giving 1 - 0.25 * 1 * 0.5
  // = 0.875.
  if (x > Mid) return static_cast<double>(1 - f * (static_cast<long double>(High) - x) * 0.5L);
  return static_cast<double>(f * 0.5L * (static_cast<long double>(x) - Low));
}

double TriangularRV::InverseCDF(double p) {
  if (!(p >= 0 && p <= 1)) {
    Warn(WarningLevel::kOutsideDomain, "Requested TriangularRV.InverseCDF of P = " + NumberString(p));
    // Clamped to the nearer end; NaN gives the median.
    if (p < 0) p = 0;
    else if (p > 1) p = 1;
    else p = 0.5;
  }
  // Solves p = Slope * (x - Low)^2 / 2: on [0, 4], p = 0.125 gives sqrt(0.25 / 0.25) = 1.
  if (p <= 0.5) return static_cast<double>(Low + std::sqrt(2 * p / Slope));
  return static_cast<double>(High - std::sqrt(2 * (1 - p) / Slope));
}

double TriangularRV::Random() {
  double u1 = StdUniform().Random();
  double u2 = StdUniform().Random();
  // The difference of two independent uniforms is triangular on (-1, 1) with its peak at 0, so
  // only scaling and shifting remain.
  return Mid + (u1 - u2) * (Mid - Low);
}

double TriangularRV::Mean() { return Mid; }
double TriangularRV::Variance() {
  long double width = static_cast<long double>(High) - Low;
  return static_cast<double>(width * width / kVarianceDivisor);
}
double TriangularRV::RelSkewness() { return kRelSkewness; }
double TriangularRV::Kurtosis() { return kKurtosis; }

std::optional<std::vector<ParameterSpec>> TriangularRV::OwnParameters() const {
  return std::vector<ParameterSpec>{{Low, ParameterRange::kAny}, {High, ParameterRange::kAbovePrevious}};
}

void TriangularRV::Reinit(std::span<const double> parameters) { Init(parameters[0], parameters[1]); }

}  // namespace quorv
