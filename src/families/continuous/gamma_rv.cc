#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "families/continuous/gamma_family.h"
#include "framework/family_registry.h"
#include "framework/exponential_rv.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "numeric/gamma_integral.h"
#include "numeric/ln_gamma.h"
#include "numeric/power_of.h"

namespace quorv {
namespace {

constexpr int kLargestTabulatedLn = 20;  // LnOfInteger holds ln i for i = 1..20
// The finite sum of the CDF, in extended precision, stays within a few units
// of 1e-17 of a non-decreasing function (dense scans up to N = 30000); where
// e^(-Rate x) leaves the extended range the CDF is the incomplete gamma integral.
constexpr MonotoneNoise kFiniteSumNoise{1e-15, 0};
constexpr double kFiniteSumReach = 11000;  // Rate x below it keeps e^(-Rate x) above LDBL_MIN (about e^-11355)

/// ln i, from the start-up table where it has the entry.
double LnOfInteger(int i) {
  if (i <= kLargestTabulatedLn) return Quorv().LnOfInteger[static_cast<size_t>(i)];
  return std::log(static_cast<double>(i));
}

/// ln((n + k - 1)! / (n - 1)!) = ln Gamma(n + k) - ln Gamma(n), both sums of
/// ln i over i = 2.. taken in one pass (n + k >= 1).
double LnFactorialRatio(int n, int k) {
  double upperSum = 0;  // sum of ln i for i = 2..n+k-1
  double lowerSum = 0;  // sum of ln i for i = 2..n-1
  int last = std::max(n + k - 1, n - 1);
  for (int i = 2; i <= last; ++i) {
    double lnI = LnOfInteger(i);
    if (i <= n + k - 1) upperSum += lnI;
    if (i <= n - 1) lowerSum += lnI;
  }
  return upperSum - lowerSum;
}

}  // namespace

GammaRV::GammaRV() {
  Continuous = kContinuous;
  SetNative({FunctionCode::PDF, FunctionCode::Random, FunctionCode::CDF,
             FunctionCode::RawMoment, FunctionCode::ConditionalRawMoment,
             FunctionCode::Mean, FunctionCode::Variance});
}

bool GammaRV::Init(int16_t n, double rate) {
  BeginInit();
  if (n <= 0) return Refuse(WarningLevel::kRefusedParameters, "Tried to initialize Gamma distrib. with N < 1");
  if (!(rate > 0)) {  // NaN is refused with the same message
    return Refuse(WarningLevel::kRefusedParameters, "Tried to initialize Gamma distrib. with Rate <= 0");
  }
  // N times the exponential's far quantile bounds the sum's; the search then
  // finds the sum's own quantile below it. A sum of N draws stays below N
  // times the largest exponential deviate.
  const double farEnd = n * StdExponential().InverseCDF(UpperTailProb()) / rate;
  if (const char* refusal =
          GammaRangeRefusal(CheckGammaRange(n, rate, farEnd, n * kLargestExponentialDeviate / rate),
                            "Tried to initialize Gamma distrib. with its largest draw, 43.67 N / Rate, above 1.8e308",
                            "Tried to initialize Gamma distrib. with over 1e-6 of its mass below 1e-8, where its "
                            "support starts (for N = 1, a Rate above 184)")) {
    return Refuse(WarningLevel::kRefusedParameters, refusal);
  }
  N = n;
  Rate = rate;
  Min = LowerTailProb();
  Max = farEnd;
  CDFNoise = Rate * Max < kFiniteSumReach ? kFiniteSumNoise : kGammaIntegralNoise;
  Max = GenericRV::InverseCDF(UpperTailProb());
  return Accept(kGammaFamily, {IntegerString(n), NumberString(rate)});
}

long double GammaRV::PDF(double x) {
  if (x <= 0 || x >= Max) return 0;
  long double exponent = N * std::log(static_cast<long double>(Rate)) +
                         (N - 1) * std::log(static_cast<long double>(x)) -
                         static_cast<long double>(Rate) * x - LnGamma(N);
  return std::exp(exponent);
}

double GammaRV::CDF(double x) {
  if (x >= Max) return 1;
  if (x <= 0) return 0;
  long double rx = static_cast<long double>(Rate) * x;
  // Each term (rx)^i / i! is the previous one times rx / i: the same products
  // as building every term afresh from 1.
  long double term = 1;
  long double sum = 1;
  for (int i = 1; i < N; ++i) {
    term *= rx / i;
    sum += term;
  }
  long double decay = std::exp(-rx);
  if (decay < LDBL_MIN || !std::isfinite(sum)) {
    // The finite sum leaves the extended range for very large N; the
    // incomplete gamma integral gives the same probability without it.
    return GammaIntegral(static_cast<double>(rx), N, LnGamma(N));
  }
  long double s = decay * sum;
  if (s > 1) return 0;
  if (s < 0) return 1;
  return static_cast<double>(1 - s);
}

double GammaRV::MGF(double theta) {
  if (!(theta < Rate)) {
    // E[exp(theta X)] diverges: the integrand grows faster than the density falls.
    Warn(WarningLevel::kOutsideDomain, "Gamma MGF does not exist for Theta >= Rate.");
    return std::numeric_limits<double>::infinity();
  }
  return static_cast<double>(1 / PowerOf(1 - static_cast<long double>(theta) / Rate, N));
}

double GammaRV::RawMoment(int power) {
  if (N + power <= 0) {
    // The integrand x^(N+k-1) e^(-Rate x) is not integrable at 0.
    Warn(WarningLevel::kUndefinedMeasure, "Gamma raw moment undefined for N + Power <= 0.");
    return 0;
  }
  return std::exp(LnFactorialRatio(N, power) - power * std::log(Rate));
}

double GammaRV::ConditionalRawMoment(double lower, double upper, int power) {
  if (N + power <= 0) return RawMoment(power);  // warns: undefined
  // The shifted Gamma below must exist: a count within 16 bits whose largest
  // draw fits a double (N + k can pass that where N did not).
  if (N + power > std::numeric_limits<int16_t>::max() ||
      !std::isfinite((N + power) * kLargestExponentialDeviate / Rate)) {
    return GenericRV::ConditionalRawMoment(lower, upper, power);
  }
  double mass = CDF(upper) - CDF(lower);
  if (mass == 0) return 0;  // no conditioning mass, as for the generic moment
  // x^k times the Gamma(N, Rate) density is (N+k-1)!/(N-1)!/Rate^k times the
  // Gamma(N+k, Rate) density.
  GammaRV shifted;
  shifted.Init(static_cast<int16_t>(N + power), Rate);
  double shiftedMass = shifted.CDF(upper) - shifted.CDF(lower);
  return shiftedMass / mass * RawMoment(power);
}

double GammaRV::Random() {
  long double sum = 0;
  for (int i = 0; i < N; ++i) sum += StdExponential().Random();
  return static_cast<double>(sum / Rate);
}

double GammaRV::Mean() { return N / Rate; }
double GammaRV::Variance() { return N / (Rate * Rate); }
double GammaRV::SD() { return GammaSD(Variance(), N, Rate); }
double GammaRV::RelSkewness() { return 2 / std::sqrt(static_cast<double>(N)); }
double GammaRV::Kurtosis() { return 6.0 / N + 3; }

std::optional<std::vector<ParameterSpec>> GammaRV::OwnParameters() const {
  return std::vector<ParameterSpec>{
      {static_cast<double>(N), ParameterRange::kAbove, 1, 0, "Tried to initialize Gamma distrib. with N > 32767"},
      {Rate, ParameterRange::kAbove, 0}};
}

void GammaRV::Reinit(std::span<const double> parameters) {
  Init(static_cast<int16_t>(parameters[0]), parameters[1]);
}

}  // namespace quorv
