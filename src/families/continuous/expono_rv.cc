#include <cmath>

#include "families/continuous/closed_forms.h"
#include "families/continuous/location_scale_family.h"
#include "framework/messages.h"
#include "framework/normal_rv.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "language/family_table.h"

namespace quorv {
namespace {

constexpr std::array kBounds{ParameterBound::kUnbounded, ParameterBound::kAboveZero};

/// e^v / (1 + e^v) for v = Sigma·y + Mu, written as 1 / (1 + e^-v): the same
/// value, without the infinity over infinity that a large v gives the first form.
double LogisticOf(double mu, double sigma, double y) { return 1 / (1 + std::exp(-(sigma * y + mu))); }

}  // namespace

ExpoNoRV::ExpoNoRV() {
  Continuous = kContinuous;
  SetNative({FunctionCode::CDF, FunctionCode::Random});
}

bool ExpoNoRV::Init(double mu, double sigma) {
  ClearCaches();
  if (!(sigma > 0)) {  // zero and NaN are refused with the same message
    Warn(3, "Trying to initialize ExpoNo distrib. with negative standard deviation.");
    return false;
  }
  double min = LogisticOf(mu, sigma, StdNormal().Min);
  double max = LogisticOf(mu, sigma, StdNormal().Max);
  if (!SupportHasWidth(min, max, "ExpoNo")) return false;  // far from Mu = 0 all round to 0 or 1
  FamilyCode = kExpoNoFamily;
  Mu = mu;
  Sigma = sigma;
  Min = min;
  Max = max;
  BuildName("ExpoNo", {NumberString(mu), NumberString(sigma)});
  Initialized = true;
  return true;
}

double ExpoNoRV::CDF(double x) {
  // Outside (0, 1) the logit has no value; the support lies inside.
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  return StdNormal().CDF((std::log(x / (1 - x)) - Mu) / Sigma);
}

double ExpoNoRV::Random() { return LogisticOf(Mu, Sigma, StdNormal().Random()); }

void ExpoNoRV::ReportParameters(ParameterList& list) { ReportBoundedParameters(list, std::array{Mu, Sigma}, kBounds); }

void ExpoNoRV::SetParameters(ParameterList& list) {
  auto [mu, sigma] = TakeBoundedParameters(list, std::array{Mu, Sigma}, kBounds);
  Init(mu, sigma);
}

}  // namespace quorv
