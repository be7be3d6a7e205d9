#include "families/continuous/triangular_family.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "framework/family_registry.h"

namespace quorv {
namespace {

constexpr long double kVarianceDivisor = 18;  // (a² + b² + c² - ab - ac - bc)/18
constexpr long double kThirdMomentDivisor = 270;  // (a + b - 2c)(2a - b - c)(a - 2b + c)/270
constexpr double kKurtosis = 2.4;  // the same for every triangle

/// a² + b² + c² - ab - ac - bc, written as half the sum of the squared
/// differences: the same value without the cancellation of large squares
/// when the triangle lies far from 0.
long double SpreadSum(long double a, long double b, long double c) {
  return ((a - b) * (a - b) + (a - c) * (a - c) + (b - c) * (b - c)) / 2;
}

}  // namespace

TriangularGRV::TriangularGRV() {
  Continuous = kContinuous;
  // The moments are closed forms: the numerical ones miss the density's kink at Peak.
  SetNative({FunctionCode::PDF, FunctionCode::CDF, FunctionCode::Mean, FunctionCode::Variance,
             FunctionCode::CenMoment});
}

bool TriangularGRV::Init(double min, double peak, double max) {
  BeginInit();
  if (!(min < max && min <= peak && peak <= max)) {  // NaN is refused with the same message
    return Refuse(WarningLevel::kRefusedParameters, "Trying to initialize TriangularG distrib. without Min <= Peak <= Max.");
  }
  if (auto refusal = TriangleVarianceRefusal(SpreadSum(min, peak, max) / kVarianceDivisor, "TriangularG")) {
    return Refuse(WarningLevel::kRefusedParameters, *refusal);
  }
  Low = min;
  High = max;
  Peak = peak;
  Height = 2 / (static_cast<long double>(max) - min);
  PeakCDF = static_cast<double>(0.5L * Height * (static_cast<long double>(peak) - min));
  Min = min;
  Max = max;
  return Accept(kTriangularGFamily, {NumberString(min), NumberString(peak), NumberString(max)});
}

long double TriangularGRV::PDF(double x) {
  if (x <= Low || x >= High) return 0;
  if (x == Peak) return Height;
  if (x > Peak) return (static_cast<long double>(High) - x) / (static_cast<long double>(High) - Peak) * Height;
  return Height * (static_cast<long double>(x) - Low) / (static_cast<long double>(Peak) - Low);
}

double TriangularGRV::CDF(double x) {
  if (x <= Low) return 0;
  if (x >= High) return 1;
  if (x == Peak) return PeakCDF;
  if (x > Peak) {
    long double above = static_cast<long double>(High) - x;
    return static_cast<double>(1 - above * above * 0.5L / (static_cast<long double>(High) - Peak) * Height);
  }
  long double below = static_cast<long double>(x) - Low;
  return static_cast<double>(Height * below * below * 0.5L / (static_cast<long double>(Peak) - Low));
}

double TriangularGRV::Mean() {
  return static_cast<double>((static_cast<long double>(Low) + Peak + High) / 3);
}

double TriangularGRV::Variance() { return static_cast<double>(SpreadSum(Low, Peak, High) / kVarianceDivisor); }

// The central moments up to the fourth in closed form, so that the skewness
// and kurtosis built on them are exact; higher ones are integrated.
double TriangularGRV::CenMoment(int power) {
  switch (power) {
    case 0: return 1;
    case 1: return 0;
    case 2: return Variance();
    case 3: {
      // With a = Min, b = Max and c = Peak; differences only, so a triangle far from 0 keeps its digits.
      long double a = Low, b = High, c = Peak;
      return static_cast<double>((a + b - 2 * c) * (2 * a - b - c) * (a - 2 * b + c) / kThirdMomentDivisor);
    }
    case 4: {
      double variance = Variance();
      return kKurtosis * variance * variance;
    }
    default: return GenericRV::CenMoment(power);
  }
}

std::optional<std::vector<ParameterSpec>> TriangularGRV::OwnParameters() const {
  return std::vector<ParameterSpec>{{Low, ParameterRange::kAny}, {Peak, ParameterRange::kAbovePrevious}, {High, ParameterRange::kAbovePrevious}};
}

void TriangularGRV::Reinit(std::span<const double> parameters) { Init(parameters[0], parameters[1], parameters[2]); }

}  // namespace quorv
