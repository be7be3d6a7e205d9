// What the families with closed-form distribution functions share: the
// inverse at and beyond the ends of [0, 1], a power that saturates instead of
// ending the run, and the refusal of a support too narrow to show.
#pragma once

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "framework/quorv_state.h"

namespace quorv {

/// The probability a closed-form InverseCDF works with: a p outside [0, 1]
/// warns (level 4, "Illegal probability requested from <family>.InverseCDF")
/// and is clamped to the nearer end; NaN gives 0.5, so the answer is the median.
double ClampedProbability(double p, std::string_view family);

/// A closed-form InverseCDF whose answers stay within [lowest, highest]: the
/// support's ends Min and Max where the formula is infinite at p = 0 or 1, or
/// the formula's own finite end (Weibull's Origin, Rayleigh's 0). p = 0 gives
/// `lowest` and p = 1 `highest`; a p outside [0, 1] is clamped after its
/// warning. Since Min and Max are themselves quantiles at 1 - UpperTailProb and
/// UpperTailProb, a p beyond those (and an overflow of the formula) gives the
/// end: the answers never decrease as p grows, and p = 0 is never above a
/// small positive p.
template <class Quantile>
double ClosedFormInverse(double p, std::string_view family, double lowest, double highest, Quantile quantile) {
  p = ClampedProbability(p, family);
  if (p == 0) return lowest;
  if (p == 1) return highest;
  double x = static_cast<double>(quantile(p));
  if (!(x > lowest)) return lowest;
  if (!(x < highest)) return highest;
  return x;
}

/// Why a support [min, max] has no room for a distribution, or nothing where
/// it has. Where a scale is so small beside its location that both ends round
/// to the same double, nothing but that one number is left: "Trying to
/// initialize <family> distrib. with a spread too small to show: all values
/// round to one number."
std::optional<std::string> SpreadRefusal(double min, double max, std::string_view family);

/// base^power for base >= 0 in extended precision, where an underflow gives 0
/// and an overflow infinity: for intermediate values, where PowerOf would end
/// the run. 0^0 is 1, 0 to a positive power 0, to a negative power infinity.
long double SaturatingPower(long double base, long double power);

}  // namespace quorv
