#include <limits>

#include "families/continuous/closed_forms.h"
#include "families/continuous/exponential_sum_family.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "framework/family_registry.h"

namespace quorv {

bool ExGaussRatRV::Init(double mu, double sigma, double ratio) {
  BeginInit();
  if (!(sigma >= 0)) {  // NaN is refused with the same message
    return Refuse(WarningLevel::kRefusedParameters, "Trying to initialize ExGaussRat distrib. with negative standard deviation.");
  }
  if (!(ratio >= 0)) return Refuse(WarningLevel::kRefusedParameters, "Trying to initialize ExGaussRat distrib. with negative ratio.");
  if (sigma == 0) {  // every value would be Mu: a point mass, which is Constant's
    return Refuse(WarningLevel::kRefusedParameters, "Trying to initialize ExGaussRat distrib. with zero standard deviation.");
  }
  // Ratio 0 leaves no exponential part: the rate is infinite and the object the normal.
  double rate = ratio > 0 ? 1 / (ratio * sigma) : std::numeric_limits<double>::infinity();
  if (!StoreWithBounds(kExGaussRatFamily, mu, sigma, rate)) return false;
  Ratio = ratio;
  return Accept(kExGaussRatFamily, {NumberString(mu), NumberString(sigma), NumberString(ratio)});
}

std::optional<std::vector<ParameterSpec>> ExGaussRatRV::OwnParameters() const {
  return std::vector<ParameterSpec>{{Mu, ParameterRange::kAny}, {Sigma, ParameterRange::kAbove, 0}, {Ratio, ParameterRange::kAbove, 0}};
}

void ExGaussRatRV::Reinit(std::span<const double> parameters) { Init(parameters[0], parameters[1], parameters[2]); }

}  // namespace quorv
