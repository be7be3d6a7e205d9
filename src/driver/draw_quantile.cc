#include "driver/draw_quantile.h"

#include <algorithm>
#include <cmath>

#include "families/derived/basis_values.h"
#include "framework/quorv_state.h"
#include "framework/uniform_rv.h"

namespace duxel {
namespace {

/// How far below x a mixed object's CDF is read, relative to |x| (absolutely
/// below 1): far enough that no derived family snaps the point back onto
/// the value x, near enough that the continuous part adds only its density
/// times this step.
constexpr double kLeftLimitStep = 100 * quorv::kSameValueTolerance;

/// A mixed object's step at x. The CDF is read at one and two steps below
/// x: a continuous part alone doubles the difference from F(x), an atom
/// keeps it. The linear extrapolation of the two differences to a step of
/// 0 removes the continuous part's share from the atom's mass.
CdfStep MixedStepAt(quorv::GenericRV& rv, double x) {
  const double at = rv.CDF(x);
  const double step = kLeftLimitStep * std::max(std::fabs(x), 1.0);
  const double one = at - rv.CDF(x - step);
  const double two = at - rv.CDF(x - 2 * step);
  if (!(one > 0) || !(two < 1.5 * one)) return CdfStep{at, 0};
  const double mass = std::clamp(2 * one - two, 0.0, one);
  return CdfStep{std::max(at - mass, 0.0), mass};
}

}  // namespace

CdfStep CdfStepAt(quorv::GenericRV& rv, double x) {
  if (rv.Continuous == quorv::kContinuous) return CdfStep{rv.CDF(x), 0};
  if (rv.Continuous == quorv::kMixed) return MixedStepAt(rv, x);
  const double at = rv.CDF(x);
  const double mass = std::clamp(static_cast<double>(rv.PDF(x)), 0.0, at);
  return CdfStep{at - mass, mass};
}

double QuantileOfDraw(quorv::GenericRV& rv, double x) {
  // A continuous X takes exactly the draws and calls it always took.
  if (rv.Continuous == quorv::kContinuous) return rv.CDF(x);
  const CdfStep step = CdfStepAt(rv, x);
  if (!(step.Mass > 0)) return step.Below;
  return step.Below + quorv::StdUniform().Random() * step.Mass;
}

}  // namespace duxel
