#include <algorithm>
#include <cmath>
#include <limits>

#include "families/continuous/gamma_family.h"
#include "framework/family_registry.h"
#include "framework/exponential_rv.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "framework/uniform_rv.h"
#include "numeric/gamma_integral.h"
#include "numeric/ln_gamma.h"
#include "numeric/power_of.h"

namespace quorv {
namespace {

// Above this shape the incomplete gamma series takes some sqrt(N) terms (3000
// at 1e7) for every CDF, and the inverse's search needs more halvings to
// resolve 1e-6 of probability across 18.4 N / Rate; both grow with N.
constexpr double kLargestShape = 1e7;

// Best's rejection method for gamma deviates of shape a > 1 (Best, 1978), as
// given in Devroye, Non-Uniform Random Variate Generation (1986), chapter IX.
constexpr double kBestShift = 0.75;       // h = 3a - 0.75
constexpr double kBestSquareFactor = 64;  // Z = 64 W^3 V^2
// Weibull-envelope rejection for shape a < 1 (Devroye 1986, chapter IX). A
// candidate Z^(1/a) above the extended range is certainly rejected and one
// below it is 0, so neither is formed (PowerOf would end the run there).
constexpr long double kLnExtendedLimit = 11356;

/// One draw of Best's scheme for shape a > 1 (b = a - 1 > 0).
double BestDeviate(double a) {
  double b = a - 1;
  double h = 3 * a - kBestShift;
  for (;;) {
    double u = StdUniform().Random();
    double v = StdUniform().Random();
    double w = u * (1 - u);
    if (w == 0) continue;  // U = 0 gives no candidate
    double y = std::sqrt(h / w) * (u - 0.5);
    double x = b + y;
    if (x < 0) continue;
    double z = kBestSquareFactor * w * w * w * v * v;
    if (1 - 2 * y * y / x >= z) return x;
    if (2 * (b * std::log(x / b) - y) >= std::log(z)) return x;
  }
}

/// One draw of the Weibull-envelope scheme for shape 0 < a < 1.
double WeibullEnvelopeDeviate(double a) {
  long double r = 1 / static_cast<long double>(a);
  long double d = PowerOf(a, a / (1 - static_cast<long double>(a))) * (1 - a);
  for (;;) {
    long double z = StdExponential().Random();
    long double e = StdExponential().Random();
    long double lnX = r * std::log(z);  // -inf for Z = 0
    if (lnX > kLnExtendedLimit) continue;
    long double x = lnX < -kLnExtendedLimit ? 0 : PowerOf(z, r);  // below the range it is 0
    if (z + e >= d + x) return static_cast<double>(x);
  }
}

/// E[X^k] for the point mass at 0: 1 for k = 0, 0 above; 0^k is undefined below.
double PointMassMoment(int power) {
  if (power == 0) return 1;
  if (power > 0) return 0;
  Warn(WarningLevel::kUndefinedMeasure, "RNGamma raw moment of negative power undefined for N = 0.");
  return 0;
}

}  // namespace

RNGammaRV::RNGammaRV() {
  Continuous = kContinuous;
  SetNative({FunctionCode::PDF, FunctionCode::Random, FunctionCode::CDF,
             FunctionCode::Mean, FunctionCode::Variance});
  CDFNoise = kGammaIntegralNoise;
}

bool RNGammaRV::Init(double n, double rate) {
  BeginInit();
  if (!(n >= 0)) {  // NaN is refused with the same message
    return Refuse(WarningLevel::kRefusedParameters, "Tried to initialize RNGamma distrib. with N < 0");
  }
  if (!(rate > 0)) return Refuse(WarningLevel::kRefusedParameters, "Tried to initialize RNGamma distrib. with Rate <= 0");
  if (n > kLargestShape) return Refuse(WarningLevel::kRefusedParameters, "Tried to initialize RNGamma distrib. with N > 1e7");
  // A shape below 1 is stochastically smaller than the exponential, whose
  // far quantile then bounds it; N times that quantile would cut its tail.
  const double farEnd = std::max(n, 1.0) * StdExponential().InverseCDF(UpperTailProb()) / rate;
  // A draw of either scheme stays below twice the largest exponential deviate
  // times max(N, 1): the envelope scheme accepts X only below Z + E.
  const double largestDraw = 2 * std::max(n, 1.0) * kLargestExponentialDeviate / rate;
  const char* refusal = n > 0 ? GammaRangeRefusal(CheckGammaRange(n, rate, farEnd, largestDraw),
                                                  "Tried to initialize RNGamma distrib. with its largest draw, "
                                                  "87.34 max(N, 1) / Rate, above 1.8e308",
                                                  "Tried to initialize RNGamma distrib. with over 1e-6 of its mass "
                                                  "below 1e-8, where its support starts (for Rate 1, an N below 0.039)")
                             : nullptr;
  if (refusal != nullptr) return Refuse(WarningLevel::kRefusedParameters, refusal);
  N = n;
  LnGammaN = n > 0 ? LnGamma(n) : std::numeric_limits<double>::infinity();
  Rate = rate;
  if (n == 0) {
    Min = 0;  // the point mass at 0
    Max = 0;
  } else {
    Min = LowerTailProb();
    Max = farEnd;
  }
  return Accept(kRNGammaFamily, {NumberString(n), NumberString(rate)});
}

long double RNGammaRV::PDF(double x) {
  if (x <= 0 || N == 0) return 0;  // no density at or below 0, none for the point mass
  long double exponent = N * std::log(static_cast<long double>(Rate)) +
                         (N - 1) * std::log(static_cast<long double>(x)) -
                         static_cast<long double>(Rate) * x - LnGammaN;
  return std::exp(exponent);
}

double RNGammaRV::CDF(double x) {
  if (N == 0) return x >= 0 ? 1 : 0;
  if (x <= 0) return 0;  // the integral would end the run for a negative point
  return GammaIntegral(Rate * x, N, LnGammaN);
}

double RNGammaRV::StandardDeviate() {
  if (N == 0) return 0;
  if (N == 1) return StdExponential().Random();  // b = 0 in Best's scheme; same distribution
  if (N > 1) return BestDeviate(N);
  return WeibullEnvelopeDeviate(N);
}

double RNGammaRV::Random() { return StandardDeviate() / Rate; }

double RNGammaRV::MGF(double theta) {
  if (N != 0) return GenericRV::MGF(theta);
  return 1;  // E[exp(theta 0)]
}

double RNGammaRV::RawMoment(int power) {
  if (N != 0) return GenericRV::RawMoment(power);
  return PointMassMoment(power);
}

double RNGammaRV::CenMoment(int power) {
  if (N != 0) return GenericRV::CenMoment(power);
  return PointMassMoment(power);  // the mean is 0
}

double RNGammaRV::ConditionalRawMoment(double lower, double upper, int power) {
  if (N != 0) return GenericRV::ConditionalRawMoment(lower, upper, power);
  if (!(lower < 0 && upper >= 0)) return 0;  // no conditioning mass, as for the generic moment
  return PointMassMoment(power);
}

double RNGammaRV::Mean() { return N / Rate; }
double RNGammaRV::Variance() { return N / (Rate * Rate); }

double RNGammaRV::SD() { return GammaSD(Variance(), N, Rate); }

double RNGammaRV::Kurtosis() {
  if (N != 0) return GenericRV::Kurtosis();
  Warn(WarningLevel::kUndefinedMeasure, "RNGamma kurtosis undefined for N = 0.");  // no spread to divide by
  return 0;
}

std::optional<std::vector<ParameterSpec>> RNGammaRV::OwnParameters() const {
  return std::vector<ParameterSpec>{{N, ParameterRange::kAbove, 0}, {Rate, ParameterRange::kAbove, 0}};
}

void RNGammaRV::Reinit(std::span<const double> parameters) { Init(parameters[0], parameters[1]); }

}  // namespace quorv
