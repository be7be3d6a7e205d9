/*
 * Evaluates a logistic distribution from closed formulas. Init must accept the parameters first,
 * since it sets the location, scale, sign factor and cut-off bounds that the other methods read.
 * Beta keeps the sign it was given, so formulas needing a positive scale multiply by BetaSign or
 * square it away.
 */
#include <cmath>
#include <numbers>

#include "families/continuous/closed_forms.h"
#include "families/continuous/location_scale_family.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "framework/spread.h"
#include "framework/family_registry.h"

namespace quorv {
namespace {

constexpr double kRelSkewness = 0;
// Not the excess: the normal's 3 plus 1.2, whatever Mu and Beta are.
constexpr double kKurtosis = 4.2;

/// Mu - ln(1 - p)·scale + ln(p)·scale, scale = |Beta|.
double LogisticQuantile(double mu, double scale, double p) {
  // log1p keeps the digits of a small p. With mu 10, scale 2, p 0.75: 10 + 2.773 - 0.575 = 12.197.
  return mu - std::log1p(-p) * scale + std::log(p) * scale;
}

}  // namespace

LogisticRV::LogisticRV() {
  Continuous = kContinuous;
  SetNative({FunctionCode::PDF, FunctionCode::CDF, FunctionCode::InverseCDF, FunctionCode::Mean,
             FunctionCode::Variance, FunctionCode::RelSkewness, FunctionCode::Kurtosis});
}

bool LogisticRV::Init(double mu, double beta) {
  BeginInit();
  // The sign of Beta does not matter; zero leaves nothing to divide by.
  if (beta == 0 || std::isnan(beta)) {
    return Refuse(WarningLevel::kRefusedParameters, "Trying to initialize Logistic distrib. with zero Beta.");
  }
  // Held in locals so that a refused spread returns before Mu, Beta or the bounds are assigned.
  double min = LogisticQuantile(mu, std::fabs(beta), 1 - UpperTailProb());
  double max = LogisticQuantile(mu, std::fabs(beta), UpperTailProb());
  if (auto refusal = SpreadRefusal(min, max, "Logistic")) return Refuse(WarningLevel::kRefusedParameters, *refusal);
  Mu = mu;
  Beta = beta;
  BetaSign = beta >= 0 ? 1 : -1;
  Min = min;
  Max = max;
  return Accept(kLogisticFamily, {NumberString(mu), NumberString(beta)});
}

long double LogisticRV::PDF(double x) {
  if (x < Min || x > Max) return 0;
  // A negative Beta turns b into 1/b, which leaves b / (b + 1)^2 unchanged; only the outer factor
  // needs BetaSign.
  long double b = std::exp((static_cast<long double>(x) - Mu) / Beta);
  return b / ((b + 1) * (b + 1) * Beta * BetaSign);
}

// Here the sign matters: without BetaSign a negative Beta would give the upper tail.
double LogisticRV::CDF(double x) { return 1 / (1 + std::exp((Mu - x) * BetaSign / Beta)); }

double LogisticRV::InverseCDF(double p) {
  return ClosedFormInverse(p, "Logistic", Min, Max, [this](double q) { return LogisticQuantile(Mu, Beta * BetaSign, q); });
}

double LogisticRV::Mean() { return Mu; }

double LogisticRV::Variance() {
  double spread = std::numbers::pi * Beta;
  return spread * spread / 3;
}

double LogisticRV::SD() {
  // The second argument avoids squaring: at Beta = 1e200 the variance overflows, this does not.
  return StandardDeviation(Variance(), std::numbers::pi * (Beta * BetaSign) * std::numbers::inv_sqrt3);
}

double LogisticRV::RelSkewness() { return kRelSkewness; }
double LogisticRV::Kurtosis() { return kKurtosis; }

std::optional<std::vector<ParameterSpec>> LogisticRV::OwnParameters() const {
  return std::vector<ParameterSpec>{{Mu, ParameterRange::kAny}, {Beta, ParameterRange::kAny}};
}

// Takes the values in OwnParameters' order, Mu then Beta.
void LogisticRV::Reinit(std::span<const double> parameters) { Init(parameters[0], parameters[1]); }

}  // namespace quorv
