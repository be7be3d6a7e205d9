#include "framework/family_registry.h"
#include "framework/uniform_rv.h"

#include <cfloat>
#include <cmath>

#include "framework/active_random_source.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "framework/spread.h"

namespace quorv {
namespace {

// A range below 1e-12 of its largest magnitude holds fewer than 4500 doubles:
// its quantiles are steps of 2.2e-4 of the range and more, no longer a
// continuous distribution (the Normal refuses the same ratio of Sigma to Mu).
// Below the smallest normal double the same holds near 0 (Uniform(0,4.9e-324)
// has two values), and its SD would round to 0.
constexpr double kNarrowestRelativeRange = 1e-12;

/// x^n by repeated multiplication; a negative n gives the reciprocal of x^|n|.
long double IntegerPower(long double x, int n) {
  long double result = 1;
  for (int i = 0; i < std::abs(n); ++i) result *= x;
  return n < 0 ? 1 / result : result;
}

/// Whether [a, b] is narrower than 2^-16 of its largest magnitude, where the
/// difference quotient below cancels: for Uniform(1e8, 1e8 + 1e-4) the
/// difference of the squares keeps only a few digits, and the mean was off by 2.
bool Narrow(double a, double b) {
  return std::fabs(static_cast<long double>(b) - a) < std::ldexp(std::fmax(std::fabs(a), std::fabs(b)), -16);
}

/// sum of b^j a^(k-j) for j = 0..k: (b^(k+1) - a^(k+1)) / (b - a) without the
/// cancellation (k >= 1).
long double SumOfProducts(long double a, long double b, int k) {
  long double sum = 0;
  for (int j = 0; j <= k; ++j) sum += IntegerPower(b, j) * IntegerPower(a, k - j);
  return sum;
}

/// (b^(k+1) - a^(k+1)) / (b - a) / (k + 1): the k-th raw moment of the uniform
/// distribution on [a, b]. Negative powers exist only when 0 lies outside
/// [a, b] (k = -1 is then the logarithmic form); otherwise the integral
/// diverges, which is reported as an undefined measure with the result 0.
double UniformMoment(double a, double b, int k) {
  if (k == 0) return 1;
  if (a == b) return 0;  // no interval to average over, as for a zero conditioning mass
  if (k < 0 && std::fmin(a, b) <= 0 && std::fmax(a, b) >= 0) {
    Warn(WarningLevel::kUndefinedMeasure, "Uniform raw moment of negative power undefined on a range containing 0.");
    return 0;
  }
  if (k == -1) {
    return static_cast<double>((std::log(std::fabs(static_cast<long double>(b))) -
                                std::log(std::fabs(static_cast<long double>(a)))) /
                               (static_cast<long double>(b) - a));
  }
  if (k > 0 && Narrow(a, b)) return static_cast<double>(SumOfProducts(a, b, k) / (k + 1));
  long double numerator = IntegerPower(b, k + 1) - IntegerPower(a, k + 1);
  return static_cast<double>(numerator / (static_cast<long double>(b) - a) / (k + 1));
}

}  // namespace

UniformRV::UniformRV() {
  Continuous = kContinuous;
  SetNative({FunctionCode::Random, FunctionCode::PDF, FunctionCode::CDF,
             FunctionCode::InverseCDF, FunctionCode::RawMoment,
             FunctionCode::ConditionalRawMoment});
}

bool UniformRV::Init(double min, double max) {
  BeginInit();
  if (!(min < max)) {  // also refuses a NaN bound
    return Refuse(WarningLevel::kRefusedParameters, "Trying to initialize Uniform distrib. with Min >= Max.");
  }
  const long double range = static_cast<long double>(max) - min;
  if (range < kNarrowestRelativeRange * std::fmax(std::fabs(min), std::fabs(max)) || range < DBL_MIN) {
    return Refuse(WarningLevel::kRefusedParameters, "Trying to initialize Uniform distrib. with Max - Min below 1e-12 * max(|Min|, |Max|) or 2.2e-308.");
  }
  Min = min;
  Max = max;
  Range = max - min;
  WideRange = static_cast<long double>(max) - min;
  return Accept(kUniformFamily, {NumberString(min), NumberString(max)});
}

// A range wider than the largest double (Uniform(-1e308,1e308)) is taken in
// extended precision, where it fits; ordinary ranges keep the double forms.
bool UniformRV::Wide() const { return std::isinf(Range); }

double UniformRV::Random() {
  const long double u = ActiveRandomSource().UniformReal63();
  return static_cast<double>(Min + u * (Wide() ? WideRange : Range));
}

long double UniformRV::PDF(double x) {
  if (x < Min || x > Max) return 0;
  return 1.0L / (Wide() ? WideRange : Range);
}

double UniformRV::CDF(double x) {
  if (x <= Min) return 0;
  if (x >= Max) return 1;
  if (Wide()) return static_cast<double>((x - static_cast<long double>(Min)) / WideRange);
  return (x - Min) / Range;
}

double UniformRV::InverseCDF(double p) {
  if (Wide()) return static_cast<double>(Min + p * WideRange);
  return Min + p * Range;
}

double UniformRV::RawMoment(int power) { return UniformMoment(Min, Max, power); }

double UniformRV::ConditionalRawMoment(double lower, double upper, int power) {
  return UniformMoment(lower, upper, power);
}

double UniformRV::SD() {
  // Range / sqrt(12): the variance of a range beyond 1.3e154 passes the double
  // range, and that of a narrow range drowns in the rounding of its raw moments.
  const double unsquared = static_cast<double>(WideRange / std::sqrt(12.0L));
  if (Narrow(Min, Max)) return unsquared;
  return StandardDeviation(Variance(), unsquared);
}

std::optional<std::vector<ParameterSpec>> UniformRV::OwnParameters() const {
  return std::vector<ParameterSpec>{{Min, ParameterRange::kAny}, {Max, ParameterRange::kAbovePrevious}};
}

void UniformRV::Reinit(std::span<const double> parameters) { Init(parameters[0], parameters[1]); }

}  // namespace quorv
