#include "framework/family_registry.h"
#include "framework/normal_rv.h"

#include <cfloat>
#include <cmath>

#include "framework/active_random_source.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "framework/spread.h"

namespace quorv {
namespace {

// Mu + Sigma z is rounded to the spacing of doubles near Mu, 2.2e-16 |Mu|; a
// Sigma below 1e-12 |Mu| leaves the quantiles fewer than 4500 steps per
// standard deviation.
constexpr double kNarrowestRelativeSigma = 1e-12;

// Hill, Algorithm AS 66, Applied Statistics 22 (1973): the normal integral.
constexpr double kAs66Cutoff = 7.0;  // beyond this the tail is taken as 0
constexpr double kAs66Split = 1.28;  // inner series up to here, continued fraction above
constexpr double kAs66P = 0.398942280444;
constexpr double kAs66Q = 0.399903438504;
constexpr double kAs66R = 0.398942280385;
constexpr double kAs66A1 = 5.75885480458;
constexpr double kAs66A2 = 2.62433121679;
constexpr double kAs66A3 = 5.92885724438;
constexpr double kAs66B1 = -29.8213557808;
constexpr double kAs66B2 = 48.6959930692;
constexpr double kAs66C1 = -3.8052e-8;
constexpr double kAs66C2 = 3.98064794e-4;
constexpr double kAs66C3 = -0.151679116635;
constexpr double kAs66C4 = 4.8385912808;
constexpr double kAs66C5 = 0.742380924027;
constexpr double kAs66C6 = 3.99019417011;
constexpr double kAs66D1 = 1.00000615302;
constexpr double kAs66D2 = 1.98615381364;
constexpr double kAs66D3 = 5.29330324926;
constexpr double kAs66D4 = -15.1508972451;
constexpr double kAs66D5 = 30.789933034;

}  // namespace

double StandardNormalUpperTail(double v) {
  if (v > kAs66Cutoff) return 0;
  double y = 0.5 * v * v;
  if (v > kAs66Split) {
    return kAs66R * std::exp(-y) /
           (v + kAs66C1 +
            kAs66D1 / (v + kAs66C2 +
                       kAs66D2 / (v + kAs66C3 +
                                  kAs66D3 / (v + kAs66C4 + kAs66D4 / (v + kAs66C5 + kAs66D5 / (v + kAs66C6))))));
  }
  return 0.5 - v * (kAs66P - kAs66Q * y / (y + kAs66A1 + kAs66B1 / (y + kAs66A2 + kAs66B2 / (y + kAs66A3))));
}

NormalRV::NormalRV() {
  Continuous = kContinuous;
  CDFNoise = kNormalIntegralNoise;
  SetNative({FunctionCode::Random, FunctionCode::PDF, FunctionCode::CDF,
             FunctionCode::InverseCDF, FunctionCode::Mean, FunctionCode::Variance});
}

bool NormalRV::Init(double mu, double sigma) {
  BeginInit();
  if (!(sigma > 0)) {
    return Refuse(WarningLevel::kRefusedParameters, "Trying to initialize Normal distrib. with negative/zero standard deviation.");
  }
  // Below the smallest normal double the deviation keeps too few bits to scale a quantile.
  if (!(sigma >= DBL_MIN && sigma >= kNarrowestRelativeSigma * std::fabs(mu))) {
    return Refuse(WarningLevel::kRefusedParameters, "Trying to initialize Normal distrib. with Sigma below 1e-12 * |Mu| or 2.2e-308.");
  }
  // The support ends come from this family's own quantile, not a derived one.
  // The draws stay within 13.3 standard deviations, the support's ends within 5.6.
  if (!(std::fabs(mu) + kLargestNormalDeviate * sigma <= DBL_MAX)) {
    return Refuse(WarningLevel::kRefusedParameters, "Trying to initialize Normal distrib. with |Mu| + 13.3 Sigma beyond the largest double, 1.8e308.");
  }
  const double lowest = mu + sigma * StandardNormalQuantile(1 - UpperTailProb());
  const double highest = mu + sigma * StandardNormalQuantile(UpperTailProb());
  Mu = mu;
  Sigma = sigma;
  Min = lowest;
  Max = highest;
  return Accept(kNormalFamily, {NumberString(mu), NumberString(sigma)});
}

double NormalRV::Random() {
  // Polar method (Marsaglia and Bray, 1964); only V2 is used, nothing is kept.
  RandomSource& source = ActiveRandomSource();
  long double v2 = 0;
  long double s = 0;
  do {
    long double v1 = source.SignedReal63();
    v2 = source.SignedReal63();
    s = v1 * v1 + v2 * v2;
  } while (!(s > 0 && s < 1));
  return static_cast<double>(Mu + Sigma * v2 * std::sqrt(-2 * std::log(s) / s));
}

long double NormalRV::PDF(double x) {
  if (x < Min || x > Max) return 0;
  long double z = (static_cast<long double>(x) - Mu) / Sigma;
  return (1 / static_cast<long double>(Sigma)) / Quorv().SqrtTwoPi * std::exp(-z * z / 2);
}

double NormalRV::CDF(double x) {
  if (x <= Min) return 0;
  if (x >= Max) return 1;
  double z = (x - Mu) / Sigma;
  double q = StandardNormalUpperTail(std::fabs(z));
  return z < 0 ? q : 1 - q;
}

double NormalRV::MGF(double theta) {
  double spread = theta * Sigma;
  return std::exp(theta * Mu + spread * spread / 2);
}

double NormalRV::InverseCDF(double p) {
  if (!(p >= 0 && p <= 1)) {
    Warn(WarningLevel::kOutsideDomain, "Illegal probability requested from Normal.InverseCDF");
    // Out-of-range requests get the far-tail quantile on their side; NaN the median.
    if (p < 0) p = LowerTailProb();
    else if (p > 1) p = UpperTailProb();
    else p = 0.5;
  }
  if (p == 0) p = LowerTailProb();
  if (p == 1) p = UpperTailProb();
  return Mu + Sigma * StandardNormalQuantile(p);
}

double NormalRV::RawMoment(int power) {
  switch (power) {
    case 0: return 1;
    case 1: return Mu;
    case 2: return Sigma * Sigma + Mu * Mu;
    default: return static_cast<double>(IntegralXToNxPDF(Min, Max, power));
  }
}

double NormalRV::CenMoment(int power) {
  if (power % 2 != 0) return 0;  // odd powers of either sign vanish by symmetry
  switch (power) {
    case 0: return 1;
    case 2: return Variance();
    case 4: {
      double variance = Variance();
      return 3 * variance * variance;
    }
    default: return static_cast<double>(IntegralX_muToNxPDF(Min, Max, Mu, power));
  }
}

double NormalRV::Mean() { return Mu; }
double NormalRV::Variance() { return Sigma * Sigma; }
double NormalRV::SD() { return StandardDeviation(Variance(), Sigma); }
double NormalRV::RelSkewness() { return 0; }
double NormalRV::Kurtosis() { return 3; }

std::optional<std::vector<ParameterSpec>> NormalRV::OwnParameters() const {
  return std::vector<ParameterSpec>{{Mu, ParameterRange::kAny}, {Sigma, ParameterRange::kAbove, 0}};
}

void NormalRV::Reinit(std::span<const double> parameters) { Init(parameters[0], parameters[1]); }

}  // namespace quorv
