/*
 * Gives the Laplace distribution its density, distribution function, quantiles and moments in
 * closed form, each half of the distribution mirroring the other about Location. Init checks the
 * scale and the width of the support before it stores anything, then keeps HalfRate for the
 * density. One quantile formula serves both the bounds and InverseCDF.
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
constexpr double kKurtosis = 6;

// L - a·S·ln(1 - a·(2p - 1)) with a the side of the median, written as
// ln(2p) below it and ln(2(1 - p)) above: the same value, but 2p - 1 would
// round a small p away (1 + (2p - 1) is 0 for p below about 1e-17).
double LaplaceQuantile(double location, double scale, double p) {
  if (p > 0.5) return location - scale * std::log(2 * (1 - p));
  // For p = 0.25 this is location - 0.693 scale, and p = 0.75 gives location + 0.693 scale through
  // the branch above.
  return location + scale * std::log(2 * p);
}

}  // namespace

LaplaceRV::LaplaceRV() {
  Continuous = kContinuous;
  SetNative({FunctionCode::PDF, FunctionCode::CDF, FunctionCode::InverseCDF, FunctionCode::Mean,
             FunctionCode::Variance, FunctionCode::RelSkewness, FunctionCode::Kurtosis});
}

bool LaplaceRV::Init(double location, double scale) {
  BeginInit();
  if (!(scale > 0)) return Refuse(WarningLevel::kRefusedParameters, "Trying to initialize Laplace distrib. with negative/zero scale.");
  // Taking the lower tail as 1 - UpperTailProb() hands both branches the same logarithm, so the
  // bounds lie equally far from location.
  double min = LaplaceQuantile(location, scale, 1 - UpperTailProb());
  double max = LaplaceQuantile(location, scale, UpperTailProb());
  if (auto refusal = SpreadRefusal(min, max, "Laplace")) return Refuse(WarningLevel::kRefusedParameters, *refusal);
  Location = location;
  Scale = scale;
  HalfRate = 0.5 / scale;
  Min = min;
  Max = max;
  return Accept(kLaplaceFamily, {NumberString(location), NumberString(scale)});
}

long double LaplaceRV::PDF(double x) {
  return HalfRate * std::exp(-std::fabs(static_cast<long double>(x) - Location) / Scale);
}

double LaplaceRV::CDF(double x) {
  double z = (x - Location) / Scale;
  // Each side takes the exponential of a value that is not positive, so it cannot overflow. Both
  // forms meet at 0.5 for z = 0; z = 1 gives 1 - 0.368 / 2 = 0.816.
  if (z > 0) return 1 - std::exp(-z) / 2;
  return std::exp(z) / 2;
}

double LaplaceRV::InverseCDF(double p) {
  return ClosedFormInverse(p, "Laplace", Min, Max, [this](double q) { return LaplaceQuantile(Location, Scale, q); });
}

double LaplaceRV::Mean() { return Location; }
double LaplaceRV::Variance() { return 2 * Scale * Scale; }
// The unsquared form sqrt(2)·Scale covers scales whose square leaves the double range.
double LaplaceRV::SD() { return StandardDeviation(Variance(), std::numbers::sqrt2 * Scale); }
double LaplaceRV::RelSkewness() { return kRelSkewness; }
double LaplaceRV::Kurtosis() { return kKurtosis; }

std::optional<std::vector<ParameterSpec>> LaplaceRV::OwnParameters() const {
  return std::vector<ParameterSpec>{{Location, ParameterRange::kAny}, {Scale, ParameterRange::kAbove, 0}};
}

void LaplaceRV::Reinit(std::span<const double> parameters) { Init(parameters[0], parameters[1]); }

}  // namespace quorv
