#include <cfloat>
#include <cmath>

#include "families/continuous/gamma_family.h"
#include "framework/family_registry.h"
#include "framework/messages.h"
#include "framework/normal_rv.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "framework/spread.h"

namespace quorv {
namespace {

// Mu + Sigma z is rounded to 2.2e-16 max(1, |Mu|), and so is its exponential
// relative to itself; a Sigma below 1e-12 of that leaves the quantiles fewer
// than about 4500 steps per Sigma.
constexpr double kNarrowestRelativeSigma = 1e-12;

/// The standard deviation sqrt(e^(Sigma^2) - 1) e^(Mu + Sigma^2/2), formed in
/// the logarithm so that it is finite wherever the result is.
double UnsquaredSD(double mu, double sigma) {
  const double s2 = sigma * sigma;
  return std::exp(mu + s2 + 0.5 * std::log(-std::expm1(-s2)));
}

}  // namespace

LogNormalRV::LogNormalRV() {
  Continuous = kContinuous;
  SetNative({FunctionCode::PDF, FunctionCode::Random, FunctionCode::CDF,
             FunctionCode::InverseCDF, FunctionCode::ConditionalRawMoment,
             FunctionCode::Mean, FunctionCode::Variance});
}

bool LogNormalRV::Init(double mu, double sigma) {
  BeginInit();
  if (!(sigma > 0)) {  // NaN is refused with the same message
    return Refuse(WarningLevel::kRefusedParameters, "Tried to initialize LogNormal distrib. with Sigma <= 0");
  }
  if (!(sigma >= kNarrowestRelativeSigma * std::fmax(1, std::fabs(mu)))) {
    return Refuse(WarningLevel::kRefusedParameters, "Tried to initialize LogNormal distrib. with Sigma below 1e-12 * max(1, |Mu|)");
  }
  const double lowest = std::exp(mu + sigma * StdNormal().InverseCDF(1 - UpperTailProb()));
  const double highest = std::exp(mu + sigma * StdNormal().InverseCDF(UpperTailProb()));
  if (!(lowest >= DBL_MIN) || !std::isfinite(highest)) {
    return Refuse(WarningLevel::kRefusedParameters,
                  "Tried to initialize LogNormal distrib. with Mu - 5.6 Sigma below -708 or Mu + 5.6 Sigma above 709");
  }
  if (!std::isfinite(std::exp(mu + sigma * sigma / 2)) || !std::isfinite(UnsquaredSD(mu, sigma))) {
    return Refuse(WarningLevel::kRefusedParameters,
                  "Tried to initialize LogNormal distrib. with Mu + Sigma^2 above 709: its mean or SD passes 1.8e308");
  }
  Mu = mu;
  Sigma = sigma;
  Min = lowest;
  Max = highest;
  return Accept(kLogNormalFamily, {NumberString(mu), NumberString(sigma)});
}

long double LogNormalRV::PDF(double x) {
  if (x <= 0) {
    Warn(WarningLevel::kOutsideSupport, "LogNormal does not contain negative values.");
    return 0;
  }
  long double z = (std::log(static_cast<long double>(x)) - Mu) / Sigma;
  return std::exp(-z * z / 2) / (Quorv().SqrtTwoPi * x * Sigma);
}

double LogNormalRV::CDF(double x) {
  if (x <= 0) return 0;
  return StdNormal().CDF((std::log(x) - Mu) / Sigma);
}

double LogNormalRV::InverseCDF(double p) { return std::exp(Mu + Sigma * StdNormal().InverseCDF(p)); }

double LogNormalRV::Random() {
  // Where the support ends near the largest double (LogNormal(700,1)), a draw
  // beyond it is drawn again: that cuts at most the 1e-8 above Max, where it
  // is no longer a double, and ordinary objects never come here.
  for (;;) {
    const double x = std::exp(StdNormal().Random() * Sigma + Mu);
    if (std::isfinite(x)) return x;
  }
}

double LogNormalRV::ConditionalRawMoment(double lower, double upper, int power) {
  if (!(upper > lower) || upper <= 0) return 0;  // no conditioning mass
  NormalRV& phi = StdNormal();
  double spread = power * Sigma;
  double scale = std::exp(power * Mu + spread * spread / 2);
  // x^k times the lognormal density is scale times the density of a
  // lognormal whose Mu is shifted by k Sigma^2.
  auto shifted = [&](double v) { return (std::log(v) - power * Sigma * Sigma - Mu) / Sigma; };
  auto standard = [&](double v) { return (std::log(v) - Mu) / Sigma; };
  double shiftedMass = phi.CDF(shifted(upper));
  double mass = phi.CDF(standard(upper));
  if (lower > 0) {
    shiftedMass -= phi.CDF(shifted(lower));
    mass -= phi.CDF(standard(lower));
  }
  if (mass == 0 || shiftedMass == 0) return 0;
  return scale * shiftedMass / mass;
}

double LogNormalRV::Mean() { return std::exp(Mu + Sigma * Sigma / 2); }

double LogNormalRV::Variance() {
  double s2 = Sigma * Sigma;
  return std::expm1(s2) * std::exp(2 * Mu + s2);  // expm1 keeps small Sigma accurate
}

double LogNormalRV::SD() { return StandardDeviation(Variance(), UnsquaredSD(Mu, Sigma)); }

double LogNormalRV::RelSkewness() {
  double s2 = Sigma * Sigma;
  return (std::exp(s2) + 2) * std::sqrt(std::expm1(s2));
}

double LogNormalRV::Kurtosis() {
  double s2 = Sigma * Sigma;
  return std::exp(4 * s2) + 2 * std::exp(3 * s2) + 3 * std::exp(2 * s2) - 3;
}

std::optional<std::vector<ParameterSpec>> LogNormalRV::OwnParameters() const {
  return std::vector<ParameterSpec>{{Mu, ParameterRange::kAny}, {Sigma, ParameterRange::kAbove, 0}};
}

void LogNormalRV::Reinit(std::span<const double> parameters) { Init(parameters[0], parameters[1]); }

}  // namespace quorv
