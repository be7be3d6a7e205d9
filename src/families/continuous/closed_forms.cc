/*
 * Handles the edge cases of closed-form distributions: probabilities outside [0, 1], supports that
 * collapse to one number, and powers of zero.
 */
#include "families/continuous/closed_forms.h"

#include <string>

#include "framework/messages.h"

namespace quorv {

double ClampedProbability(double p, std::string_view family) {
  if (p >= 0 && p <= 1) return p;
  Warn(WarningLevel::kOutsideDomain, "Illegal probability requested from " + std::string(family) + ".InverseCDF");
  if (p < 0) return 0;
  if (p > 1) return 1;
  return 0.5;  // NaN
}

std::optional<std::string> SpreadRefusal(double min, double max, std::string_view family) {
  // A NaN end fails this comparison as well, so it is refused like equal or reversed ends.
  if (min < max) return std::nullopt;
  return "Trying to initialize " + std::string(family) +
         " distrib. with a spread too small to show: all values round to one number.";
}

long double SaturatingPower(long double base, long double power) {
  // Testing the power first settles 0^0 as 1 before the zero-base branch can return infinity.
  if (power == 0) return 1;
  if (base == 0) return power > 0 ? 0 : std::numeric_limits<long double>::infinity();
  return std::exp(power * std::log(base));  // exp saturates at 0 and infinity
}

}  // namespace quorv
