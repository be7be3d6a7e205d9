// GenericRV's defaults for the moments and summary measures, reduced to the
// integral operations, the inverse and each other, and the two fit errors.
#include <cmath>

#include "framework/generic_rv.h"
#include "framework/messages.h"
#include "framework/quantile_spread.h"
#include "framework/quorv_state.h"
#include "numeric/power_of.h"

namespace quorv {
namespace {

/// Density put in place of an impossible observation in LnLikelihood.
constexpr long double kFloorDensity = 1e-35L;
/// The level of the warning that a moment does not exist.
constexpr WarningLevel kMomentMissing = WarningLevel::kUndefinedMeasure;

uint8_t& LastWarning() { return Quorv().LastWarning; }

/// The real cube root with the sign of m.
double SignedCubeRoot(double m) {
  constexpr long double kThird = 1.0L / 3.0L;
  if (m >= 0) return static_cast<double>(PowerOf(m, kThird));
  return static_cast<double>(-PowerOf(-m, kThird));
}

}  // namespace

double GenericRV::RawMoment(int power) {
  if (Continuous == kContinuous && IsNative(FunctionCode::CDF) && !IsNative(FunctionCode::PDF)) {
    // The CDF form leaves out the boundary term of a range that does not reach 0.
    long double r = CDFIntegral(Min, Max, power);
    if (Min > 0) {
      r += PowerOf(Min, power);
    } else if (Max < 0) {
      r += PowerOf(Max, power);
    }
    return static_cast<double>(r);
  }
  return static_cast<double>(IntegralXToNxPDF(Min, Max, power));
}

double GenericRV::CenMoment(int power) {
  return static_cast<double>(IntegralX_muToNxPDF(Min, Max, Mean(), power));
}

double GenericRV::ConditionalRawMoment(double lower, double upper, int power) {
  double mass = CDF(upper) - CDF(lower);
  if (mass == 0) return 0;
  return static_cast<double>(IntegralXToNxPDF(lower, upper, power) / mass);
}

double GenericRV::ConditionalCenMoment(double lower, double upper, int power) {
  double mass = CDF(upper) - CDF(lower);
  if (mass == 0) return 0;
  double conditionalMean = ConditionalRawMoment(lower, upper, 1);
  return static_cast<double>(IntegralX_muToNxPDF(lower, upper, conditionalMean, power) / mass);
}

double GenericRV::Median() {
  LastWarning() = 0;
  return InverseCDF(0.5);
}

double GenericRV::Mean() {
  LastWarning() = 0;
  return RawMoment(1);
}

double GenericRV::Variance() {
  LastWarning() = 0;
  double r1 = RawMoment(1);
  return RawMoment(2) - r1 * r1;
}

double GenericRV::SD() {
  double variance = Variance();
  // A variance formed from raw moments can come out a rounding residue below 0.
  if (std::isfinite(variance)) return std::sqrt(std::fmax(variance, 0.0));
  // Past 1e154 the square of the scale overflows although the deviation is a
  // double: form it without squaring. A variance that is honestly infinite
  // (its warning given) stays so.
  bool wide = std::max(std::fabs(Min), std::fabs(Max)) > kLargestSquarableValue;
  if (!wide || LastWarning() == kMomentMissing) return std::sqrt(variance);
  double mean = Mean();
  return QuantileSD(*this, mean);
}

double GenericRV::Skewness() {
  double m3 = 0;
  if (IsNative(FunctionCode::CenMoment)) {
    m3 = CenMoment(3);
  } else {
    double r1 = RawMoment(1);
    double r2 = RawMoment(2);
    double r3 = RawMoment(3);
    m3 = r3 - 3 * r1 * r2 + 2 * r1 * r1 * r1;
  }
  if (LastWarning() != 0) return 0;
  return SignedCubeRoot(m3);
}

double GenericRV::RelSkewness() {
  LastWarning() = 0;
  SD();
  if (LastWarning() != 0 || SD() == 0) return 0;
  double sk = Skewness();
  if (LastWarning() != 0) return 0;
  return sk / SD();
}

double GenericRV::Kurtosis() {
  double c2 = CenMoment(2);
  if (LastWarning() != 0) return 0;
  double c4 = CenMoment(4);
  if (LastWarning() != 0) return 0;
  if (c2 == 0) return 0;  // no spread: the ratio is undefined
  return c4 / (c2 * c2);
}

double GenericRV::MMMSD() {
  double s = SD();
  if (s == 0) return 0;
  return (Mean() - Median()) / s;
}

double GenericRV::PctileSkew(double p) {
  double m = Median();
  double a = InverseCDF(p);
  double b = InverseCDF(1 - p);
  if (a == b) {
    Warn(WarningLevel::kUndefinedMeasure, "PctileSkew");
    return 0;
  }
  return (a + b - 2 * m) / (a - b);
}

double GenericRV::Hazard(double x) {
  LastWarning() = 0;
  double survival = 1 - CDF(x);
  if (LastWarning() != 0) return 0;
  if (survival > 0) return static_cast<double>(PDF(x) / survival);
  LastWarning() = WarningLevel::kNoUpperTail;
  return 0;
}

double GenericRV::LnLikelihood(std::span<const double> data) {
  long double sum = 0;
  for (double x : data) {
    long double p = PDF(x);
    // A rounding residue below 0 counts as impossible too, never as a NaN.
    sum += std::log(p > 0 ? p : kFloorDensity);
  }
  return static_cast<double>(sum);
}

double GenericRV::MomentError(std::span<const double> target) {
  long double sum = 0;
  for (size_t i = 1; i <= target.size(); ++i) {
    double m = 0;
    if (i == 1) {
      m = Mean();
    } else if (i == 2) {
      m = Variance();
    } else if (i == 3) {
      m = RelSkewness();
    } else {
      m = RawMoment(static_cast<int>(i));
    }
    long double d = static_cast<long double>(m) - target[i - 1];
    sum += d * d;
  }
  return static_cast<double>(sum);
}

double GenericRV::CDFError(std::span<const double> pairs) {
  long double sum = 0;
  for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
    long double d = static_cast<long double>(CDF(pairs[i + 1])) - pairs[i];
    sum += d * d;
  }
  return static_cast<double>(sum);
}

}  // namespace quorv
