#include <limits>

#include "families/continuous/closed_forms.h"
#include "families/continuous/exponential_sum_family.h"
#include "framework/messages.h"
#include "framework/quorv_state.h"
#include "framework/family_registry.h"

namespace quorv {
namespace {

constexpr std::array kBounds{ParameterBound::kUnbounded, ParameterBound::kAboveZero, ParameterBound::kAboveZero};

}  // namespace

bool ExGaussRatRV::Init(double mu, double sigma, double ratio) {
  ClearCaches();
  if (!(sigma >= 0)) {  // NaN is refused with the same message
    Warn(WarningLevel::kRefusedParameters, "Trying to initialize ExGaussRat distrib. with negative standard deviation.");
    return false;
  }
  if (!(ratio >= 0)) {
    Warn(WarningLevel::kRefusedParameters, "Trying to initialize ExGaussRat distrib. with negative ratio.");
    return false;
  }
  if (sigma == 0) {  // every value would be Mu: a point mass, which is Constant's
    Warn(WarningLevel::kRefusedParameters, "Trying to initialize ExGaussRat distrib. with zero standard deviation.");
    return false;
  }
  // Ratio 0 leaves no exponential part: the rate is infinite and the object the normal.
  double rate = ratio > 0 ? 1 / (ratio * sigma) : std::numeric_limits<double>::infinity();
  if (!Accept(kExGaussRatFamily, "ExGaussRat", mu, sigma, rate, ratio)) return false;
  Ratio = ratio;
  return true;
}

void ExGaussRatRV::ReportParameters(ParameterList& list) {
  ReportBoundedParameters(list, std::array{Mu, Sigma, Ratio}, kBounds);
}

void ExGaussRatRV::SetParameters(ParameterList& list) {
  auto [mu, sigma, ratio] = TakeBoundedParameters(list, std::array{Mu, Sigma, Ratio}, kBounds);
  Init(mu, sigma, ratio);
}

}  // namespace quorv
