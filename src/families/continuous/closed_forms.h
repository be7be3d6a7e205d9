// What the families with closed-form distribution functions share: the
// inverse at and beyond the ends of [0, 1], a power that saturates instead of
// ending the run, and the way they hand their parameters through a list.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string_view>

#include "framework/parameter_list.h"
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

/// Whether a support [min, max] still has room for a distribution. Where a
/// scale is so small beside its location that both ends round to the same
/// double, nothing but that one number is left: warns (level 3) "Trying to
/// initialize <family> distrib. with a spread too small to show: all values
/// round to one number." and gives false.
bool SupportHasWidth(double min, double max, std::string_view family);

/// base^power for base >= 0 in extended precision, where an underflow gives 0
/// and an overflow infinity: for intermediate values, where PowerOf would end
/// the run. 0^0 is 1, 0 to a positive power 0, to a negative power infinity.
long double SaturatingPower(long double base, long double power);

/// How a parameter travels through a parameter list.
enum class ParameterBound { kUnbounded, kAboveZero };

/// Appends each free parameter, in order, in the form its bound asks for.
template <size_t N>
void ReportBoundedParameters(ParameterList& list, const std::array<double, N>& values,
                             const std::array<ParameterBound, N>& bounds) {
  for (size_t i = 0; i < N; ++i) {
    if (!NextIsFree(list)) continue;
    if (bounds[i] == ParameterBound::kAboveZero) AddParameterAbove(list, values[i], 0);
    else AddParameter(list, values[i]);
  }
}

/// The parameters after a set: each free one taken from the list in the form
/// its bound asks for, each fixed one kept. Clears LastWarning first, so that
/// a refusal by the Init that follows shows as LastWarning = 3.
template <size_t N>
std::array<double, N> TakeBoundedParameters(ParameterList& list, std::array<double, N> values,
                                             const std::array<ParameterBound, N>& bounds) {
  Quorv().LastWarning = 0;
  for (size_t i = 0; i < N; ++i) {
    if (!NextIsFree(list)) continue;
    values[i] = bounds[i] == ParameterBound::kAboveZero ? TakeParameterAbove(list, 0) : TakeParameter(list);
  }
  return values;
}

}  // namespace quorv
