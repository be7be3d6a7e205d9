#include <cmath>
#include <string>

#include "families/continuous/beta_family.h"
#include "framework/family_registry.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "numeric/incomplete_beta.h"
#include "numeric/ln_gamma.h"

namespace quorv {
namespace {

// The search for Max works within [0, kProvisionalMax]; for F(m, 1) and the
// t(1) built on it the true far quantile lies beyond, and Max stops there.
constexpr double kProvisionalMax = 10000;
// Below one degree of freedom in either place the probability left beyond
// the provisional Max, or below Min, soon passes the 0.7% of F(m,1).
constexpr double kSmallestDf = 1;

/// Both degrees of freedom, each right-aligned in 10 characters with 2 decimals.
std::string BothDf(double dfNumer, double dfDenom) {
  return Fixed(dfNumer, 10, 2) + " " + Fixed(dfDenom, 10, 2);
}

}  // namespace

FRV::FRV() {
  Continuous = kContinuous;
  SetNative({FunctionCode::PDF, FunctionCode::CDF});
}

bool FRV::Init(double numer, double denom) {
  BeginInit();
  if (!(numer > 0 && denom > 0)) {
    return Refuse(WarningLevel::kRefusedParameters, "Non-positive degrees of freedom in F distribution: " + BothDf(numer, denom));
  }
  if (numer < kSmallestDf || denom < kSmallestDf || numer > kLargestDf || denom > kLargestDf) {
    return Refuse(WarningLevel::kRefusedParameters,
                  "Degrees of freedom of F distribution outside 1 .. 2000000: " + BothDf(numer, denom));
  }
  dfNumer = numer;
  dfDenom = denom;
  BetaPart.Init(numer / 2, denom / 2);
  // The x-free terms of ln PDF, summed in the order the density sums them.
  const long double m = numer;
  const long double n = denom;
  LnDensityConstant = static_cast<long double>(LnGamma(static_cast<double>((m + n) / 2))) -
                      LnGamma(static_cast<double>(m / 2)) - LnGamma(static_cast<double>(n / 2)) +
                      (m / 2) * std::log(m) + (n / 2) * std::log(n);
  CdfShapeTerm = BetaShapeTerm(denom / 2, numer / 2);
  CDFNoise = IncompleteBetaNoise(denom / 2, numer / 2);
  // The near quantile is searched first and Max between it and the
  // provisional Max. Min itself is then the framework's lower bound of a
  // positive family, since that search from 0, with the provisional range's
  // coarse tolerance, stops far above the 1e-8 quantile.
  Min = 0;
  Max = kProvisionalMax;
  Min = GenericRV::InverseCDF(LowerTailProb());
  Max = GenericRV::InverseCDF(UpperTailProb());
  Min = LowerTailProb();
  return Accept(kFFamily, {NumberString(numer), NumberString(denom)});
}

long double FRV::PDF(double x) {
  // No density at or below 0, and none left at infinity (where the two
  // logarithms would cancel to NaN).
  if (!(x > 0) || std::isinf(x)) return 0;
  const long double m = dfNumer;
  const long double n = dfDenom;
  return std::exp(LnDensityConstant + ((m - 2) / 2) * std::log(static_cast<long double>(x)) -
                  ((m + n) / 2) * std::log(m * x + n));
}

double FRV::CDF(double x) {
  if (!(x > 0)) return 0;  // no probability at or below 0 (and no ln 0 to take)
  return 1 - BETAI(dfDenom / 2, dfNumer / 2, dfDenom / (dfDenom + dfNumer * x), CdfShapeTerm);
}

double FRV::Random() {
  for (;;) {
    double x = BetaPart.Random();
    // A beta deviate that rounds to 1 leaves no 1 - X to divide by; it is drawn again.
    if (x < 1) return dfDenom * x / dfNumer / (1 - x);
  }
}

// The closed forms where the moments exist: integrating the density loses its
// peak once both degrees of freedom are large (the mean of F(200000,200000)
// came out near 0) and drifts by percents well before that. Where they do
// not exist, the moments of the distribution cut at Max, numerically.
double FRV::Mean() {
  if (dfDenom <= 2) return GenericRV::Mean();
  return dfDenom / (dfDenom - 2);
}

double FRV::Variance() {
  if (dfDenom <= 4) return GenericRV::Variance();
  double n = dfDenom;
  return 2 * n * n * (dfNumer + n - 2) / (dfNumer * (n - 2) * (n - 2) * (n - 4));
}

std::optional<std::vector<ParameterSpec>> FRV::OwnParameters() const {
  return std::vector<ParameterSpec>{// Whole numbers, ties to even; Init refuses what rounds below 1 or beyond its range.
      {dfNumer, ParameterRange::kAbove, 1, 0, nullptr, true},
      {dfDenom, ParameterRange::kAbove, 1, 0, nullptr, true}};
}

void FRV::Reinit(std::span<const double> parameters) { Init(parameters[0], parameters[1]); }

}  // namespace quorv
