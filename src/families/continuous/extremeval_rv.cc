/*
 * Gives the largest-value extreme distribution its density, distribution function, quantiles and
 * moments in closed form. Init places the support with the same quantile formula that InverseCDF
 * uses, so bounds and quantiles agree. The density and distribution function are cut at those
 * bounds, so they depend on a successful Init. Reinit sends exchanged parameters back through Init
 * and its checks.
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

constexpr double kEulerGamma = 0.577216;  // Euler's constant to six figures: the mean's offset in scales
constexpr double kKurtosis = 5.4;

/// Alpha - ln(ln(1/p))·Beta, with ln(1/p) taken as -ln p so that 1/p is not rounded.
double ExtremeValQuantile(double alpha, double beta, double p) { return alpha - std::log(-std::log(p)) * beta; }

}  // namespace

ExtremeValRV::ExtremeValRV() {
  Continuous = kContinuous;
  SetNative({FunctionCode::PDF, FunctionCode::CDF, FunctionCode::InverseCDF, FunctionCode::Variance,
             FunctionCode::Kurtosis});
}

bool ExtremeValRV::Init(double alpha, double beta) {
  BeginInit();
  // A negative Beta turns the CDF into a decreasing function: no distribution.
  if (!(beta > 0)) return Refuse(WarningLevel::kRefusedParameters, "Trying to initialize ExtremeVal distrib. with Beta <= 0.");
  // With tail probabilities of 1e-8 the support runs from about Alpha - 2.91 Beta to Alpha + 18.42
  // Beta. Both ends stay in locals until the spread check passes, so a refusal leaves the fields
  // as they were.
  double min = ExtremeValQuantile(alpha, beta, LowerTailProb());
  double max = ExtremeValQuantile(alpha, beta, UpperTailProb());
  if (auto refusal = SpreadRefusal(min, max, "ExtremeVal")) return Refuse(WarningLevel::kRefusedParameters, *refusal);
  Alpha = alpha;
  Beta = beta;
  Min = min;
  Max = max;
  return Accept(kExtremeValFamily, {NumberString(alpha), NumberString(beta)});
}

long double ExtremeValRV::PDF(double x) {
  if (x < Min || x > Max) return 0;
  long double z = (Alpha - static_cast<long double>(x)) / Beta;
  return std::exp(z - std::exp(z)) / Beta;
}

double ExtremeValRV::CDF(double x) {
  // The formula still gives about 1e-8 at Min; the cut makes the ends exactly 0 and 1.
  if (x <= Min) return 0;
  if (x >= Max) return 1;
  return std::exp(-std::exp((Alpha - x) / Beta));
}

double ExtremeValRV::InverseCDF(double p) {
  return ClosedFormInverse(p, "ExtremeVal", Min, Max, [this](double q) { return ExtremeValQuantile(Alpha, Beta, q); });
}

double ExtremeValRV::Mean() { return kEulerGamma * Beta + Alpha; }

double ExtremeValRV::Variance() {
  double spread = std::numbers::pi * Beta;
  return spread * spread / 6;
}

// The second argument is the same deviation formed without squaring: for Beta = 1e200 the variance
// overflows, but this stays near 1.28e200.
double ExtremeValRV::SD() { return StandardDeviation(Variance(), std::numbers::pi * Beta / std::sqrt(6.0)); }

double ExtremeValRV::Kurtosis() { return kKurtosis; }

std::optional<std::vector<ParameterSpec>> ExtremeValRV::OwnParameters() const {
  return std::vector<ParameterSpec>{{Alpha, ParameterRange::kAny}, {Beta, ParameterRange::kAny}};
}

void ExtremeValRV::Reinit(std::span<const double> parameters) { Init(parameters[0], parameters[1]); }

}  // namespace quorv
